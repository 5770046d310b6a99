#pragma once

#include "db/credentials.h"

#include <QList>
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
};

/// One table of the shared database, with its columns in declaration order.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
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

/// Creates a fresh database file at path with the whole schema and the default account.
/// Refuses (DbError) to touch an existing file. user/password are those of the engine or
/// server that creates it.
void createDatabase(const QString &path, const QString &user = builtInCredentials().user,
                    const QString &password = builtInCredentials().password);

} // namespace schema
} // namespace lx
