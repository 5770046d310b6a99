#pragma once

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
    /// Text only: the order its values compare and sort in, through a domain of the column's
    /// own (D<table>_<column>); empty for the character set's byte order.
    QString collation;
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

/// The collation TCONTATO.NOME compares and sorts in: Brazilian Portuguese dictionary order,
/// where an accented letter stands with its letter ("Élio" between "Elias" and "Elza") and case
/// and accents decide only between names otherwise equal ("ana" before "Ana").
inline const QString namesCollation = QStringLiteral("WIN_PTBR_CS_AS");

/// Brings a database made by an earlier version to the schema's orders of text: each column
/// declared with a collation that the file's column lacks is given it (with the collation and
/// the column's domain, where missing), in one transaction. Returns the columns changed
/// ("TCONTATO.NOME"); throws DbError, having changed nothing, when the server refuses (an
/// account without the right to change the table, the table in use by another program).
QStringList upgrade(Connection &connection);
/// The collation a column of the database compares in ("WIN1252" for the byte order); throws
/// DbError.
QString columnCollation(Connection &connection, const QString &table, const QString &column);

/// Creates a fresh database file at path with the whole schema and the default account.
/// Refuses (DbError) to touch an existing file. user/password are those of the engine or
/// server that creates it.
void createDatabase(const QString &path, const QString &user = QStringLiteral("SYSDBA"),
                    const QString &password = QStringLiteral("vorpaldex"));

} // namespace schema
} // namespace lx
