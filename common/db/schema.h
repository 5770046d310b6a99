#pragma once

#include "db/credentials.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace lx {

class Connection;

/// Client types of the columns.
enum class FieldType { Integer, Money, Float, Date, Time, Text };

/// One stored column of a table.
struct ColumnDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; ///< characters, text only
    bool required = false;
    QString label; ///< what the windows call it ("Valor", "Descrição")
    /// Text only: the order its values compare and sort in, through a domain of the column's
    /// own (D<table>_<column>); empty for the character set's byte order.
    QString collation;
    bool key = false; ///< the table's key (its primary key): the code that names one row
};

/// One table of the shared database, with its columns in declaration order.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns;

    /// The column declared the key; -1 when none is.
    int keyColumn() const;
};

namespace schema {

/// Every table of FINANCEIRO.GDB.
const QList<TableDef> &tables();
/// The table called name; throws DbError when there is none.
const TableDef &table(const QString &name);

/// The DDL that builds the schema on an empty database, one statement per entry.
QStringList ddl();
/// The DDL of one table: its CREATE TABLE, then its indexes.
QStringList tableDdl(const QString &name);

/// Creates the table called name, with its indexes, on the connection's database when the
/// database lacks it (a database made before the table was added to the schema). Call it
/// outside any Transaction: the table is committed at once, all of it or nothing. Another
/// program creating it at the same time is no failure. Throws DbError.
void ensureTable(Connection &connection, const QString &name);

/// The collation TCONTATO.NOME compares and sorts in: Brazilian Portuguese dictionary order,
/// where an accented letter stands with its letter ("Élio" between "Elias" and "Elza") and case
/// and accents decide only between names otherwise equal ("ana" before "Ana").
inline const QString namesCollation = QStringLiteral("WIN_PTBR_CS_AS");

/// Brings a database made by an earlier version to the schema's orders of text: each column
/// declared with a collation that the file's column lacks is given it (with the collation and
/// the column's domain, where missing), in one transaction on the open database db. Call it
/// outside any Transaction. Returns the columns changed ("TCONTATO.NOME"); throws DbError,
/// having changed nothing, when the server refuses (an account without the right to change
/// the table, such as the limited account of a server).
QStringList upgrade(QSqlDatabase db);
/// The same on a program's connection, connecting first.
QStringList upgrade(Connection &connection);
/// The collation a column of the open database compares in ("WIN1252" for the byte order);
/// null when there is no such column. Throws DbError.
QString columnCollation(const QSqlDatabase &db, const QString &table, const QString &column);

/// Creates a fresh database file at path with the whole schema and the default account.
/// Refuses (DbError) to touch an existing file. user/password are those of the engine or
/// server that creates it.
void createDatabase(const QString &path, const QString &user = builtInCredentials().user,
                    const QString &password = builtInCredentials().password);

} // namespace schema
} // namespace lx
