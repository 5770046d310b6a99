#pragma once

#include "db/dberror.h"
#include "db/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace lx::cache {

class ColumnStore;
struct PendingChange;

/// How a table's pending changes reach the server: its three statements, built once from the
/// table's schema, and the sending of one change. A change finds its row by the values it was
/// read with: the key by plain equality (so that its index finds the row), the other columns
/// null-safely.
class WriteBack
{
public:
    explicit WriteBack(const TableDef &table);

    const QString &insertSql() const { return m_insertSql; }
    const QString &updateSql() const { return m_updateSql; }
    const QString &deleteSql() const { return m_deleteSql; }

    /// The change as the error's details name it: "inclusão do registro TGACODIGO = 3 em
    /// TTIPOGASTO".
    QString describe(const PendingChange &change, const ColumnStore &rows) const;
    /// The error of a change the server refused: the reason for the user, the change and the
    /// server's words in the details.
    DbError refused(const PendingChange &change, const ColumnStore &rows,
                    const DbError &reason) const;
    /// Whether the server refused a new row because its key is taken: -803 is a duplicate in a
    /// unique index, and the value it names is the key column's alone.
    bool keyTaken(const QSqlError &error) const;

    /// One apply's statements on a database, each prepared when first needed.
    class Sender
    {
    public:
        Sender(const WriteBack &writeBack, const QSqlDatabase &db, const QString &databasePath);
        ~Sender();
        Sender(const Sender &) = delete;
        Sender &operator=(const Sender &) = delete;

        /// Sends one change. Returns the server's error when it refuses the statement (invalid
        /// when it ran), and leaves to the caller whether the change may go again; throws
        /// DbError when a statement cannot be prepared or finds no row with the values read.
        QSqlError send(const PendingChange &change, const ColumnStore &rows);

    private:
        QSqlQuery &prepared(QSqlQuery &query, bool &ready, const QString &sql);

        const WriteBack &m_writeBack;
        QString m_databasePath;
        QSqlQuery m_insert, m_update, m_delete;
        bool m_insertReady = false, m_updateReady = false, m_deleteReady = false;
    };

private:
    QString m_table;
    int m_key;
    QString m_keyName;
    QString m_insertSql, m_updateSql, m_deleteSql;
};

} // namespace lx::cache
