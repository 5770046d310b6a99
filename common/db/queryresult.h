#pragma once

#include "db/gridmodel.h"
#include "db/query.h"
#include "db/schema.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <vector>

namespace lx {

class Connection;

/// The rows of one SELECT held in memory, for models and reports: read by query::rows (values
/// by position, every row read, the statement released at once).
class QueryResult : public QObject
{
    Q_OBJECT
public:
    QueryResult(Connection *connection, const QString &sql, QObject *parent = nullptr);

    QString sql() const { return m_sql; }
    Connection *connection() const { return m_conn; }

    /// Runs the query (connecting when needed) with values bound by position and reads every
    /// row. Throws DbError; the result is then closed and empty.
    void open(const QVariantList &values = {});
    /// Drops the rows.
    void close();
    bool isOpen() const { return m_open; }

    int rowCount() const { return m_data.count(); }
    int columnCount() const { return int(m_data.names.size()); }
    QString columnName(int column) const { return m_data.names.value(column); }
    /// -1 when there is no such column (names compare case-insensitively).
    int columnIndex(const QString &name) const { return m_data.columnIndex(name); }
    FieldType columnType(int column) const
    {
        return m_data.types.value(column, FieldType::Text);
    }

    QVariant value(int row, int column) const { return m_data.value(row, column); }
    /// Throws DbError naming the column when there is none.
    QVariant value(int row, const QString &column) const { return m_data.value(row, column); }

signals:
    void aboutToReset();
    void reset();

private:
    void replace(Rows rows, bool open);

    Connection *m_conn;
    QString m_sql;
    bool m_open = false;
    Rows m_data;
};

/// A read-only table model over a query result, with chosen columns and titles; a column
/// whose field the result lacks shows empty.
class QueryModel : public GridModel
{
    Q_OBJECT
public:
    QueryModel(QueryResult *result, const QList<Column> &columns, QObject *parent = nullptr);

    QueryResult *result() const { return m_result; }
    int rowCount(const QModelIndex &parent = {}) const override;

protected:
    QVariant fieldValue(int row, int field) const override;
    FieldType fieldType(int field) const override;

private:
    void resolve();
    QueryResult *m_result;
};

} // namespace lx
