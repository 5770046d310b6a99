#pragma once

#include "db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace lx {

class Connection;

/// The rows one SELECT gave: the names and client types of its columns, and the values row by
/// row.
struct Rows
{
    QStringList names;
    QList<FieldType> types;
    std::vector<QVariantList> values;

    int count() const { return int(values.size()); }
    bool isEmpty() const { return values.empty(); }
    /// -1 when there is no such column (names compare case-insensitively).
    int columnIndex(const QString &name) const;
    /// Null outside the rows or columns.
    QVariant value(int row, int column) const;
    /// Throws DbError naming the column when there is none.
    QVariant value(int row, const QString &column) const;
};

/// sql with every :name placeholder outside quoted text replaced by ?, in the order they
/// stand: a name that stands twice takes a value at each place.
QString positionalPlaceholders(const QString &sql);

/// The cores' one way to run SQL of their own. Each call prepares the statement, binds the
/// values by position (a placeholder each, in the order they stand), runs it on the connection
/// (connecting when needed) and releases it before it returns, so no statement keeps a
/// transaction open behind it. Inside a Transaction open on the connection the statement is
/// part of it. A failure throws DbError with the server's words in Portuguese.
namespace query {

/// Every row of a SELECT.
Rows rows(Connection &connection, const QString &sql, const QVariantList &values = {});
/// The first column of the first row of a SELECT; null when there is no row.
QVariant scalar(Connection &connection, const QString &sql, const QVariantList &values = {});
/// Runs a statement that gives no rows (INSERT, UPDATE, DELETE); returns how many rows it
/// touched.
int command(Connection &connection, const QString &sql, const QVariantList &values = {});

} // namespace query
} // namespace lx
