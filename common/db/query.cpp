/*
 * Runs SQL for the cores and hands back what it gave. positionalPlaceholders turns each :name
 * outside quotes into ?, and the local run prepares the statement, binds values by position,
 * executes it and either copies a SELECT's column names, client types and rows into Rows or takes
 * the affected count. query::rows, scalar and command differ only in how many rows they ask run to
 * read and which part of its Outcome they return. The statement is finished inside its own scope
 * before any error is thrown, so a failed call leaves nothing open on the connection.
 */
#include "db/query.h"

#include "db/connection.h"
#include "db/dberror.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>
#include <optional>

namespace lx {

namespace {

// Maps the driver's value type to the client FieldType by its id. Any id not listed (unsigned
// integers, booleans and date-times among them) falls back to Text.
FieldType typeOf(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    default:
        return FieldType::Text;
    }
}

/// What one run of a statement gave.
struct Outcome
{
    Rows rows;
    int affected = 0;
};

/// Prepares, binds by position, runs and reads up to maxRows rows; the statement is released
/// before the error, if any, is raised.
Outcome run(Connection &connection, const QString &sql, const QVariantList &values, int maxRows)
{
    connection.ensureOpen();
    Outcome out;
    // Kept outside the statement's scope so the error can be thrown only after q has been finished
    // and destroyed.
    std::optional<QSqlError> error;
    {
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        // The driver sees only ? markers, so a :name that stands twice needs its value twice in
        // values, in the order the markers stand.
        bool ok = q.prepare(positionalPlaceholders(sql));
        if (ok) {
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = q.exec();
        }
        if (ok && q.isSelect()) {
            const QSqlRecord rec = q.record();
            for (int c = 0; c < rec.count(); ++c) {
                out.rows.names << rec.fieldName(c);
                out.rows.types << typeOf(rec.field(c).metaType());
            }
            // maxRows caps the read: scalar passes 1, so only the first row is fetched; rows
            // passes the largest int, so every row is read.
            while (out.rows.count() < maxRows && q.next()) {
                QVariantList row;
                row.reserve(rec.count());
                for (int c = 0; c < rec.count(); ++c)
                    row << q.value(c);
                out.rows.values.push_back(std::move(row));
            }
            // next() returns false both at the end of the rows and when a fetch fails; lastError
            // tells the two apart.
            ok = !q.lastError().isValid();
        } else if (ok) {
            // Taken only for a statement that is not a SELECT. A SELECT run through command reads
            // no rows (maxRows 0), and affected stays 0.
            out.affected = q.numRowsAffected();
        }
        if (!ok)
            error = q.lastError();
        // Releasing the statement ends its read.
        q.finish();
    }
    if (error)
        throw sqlError(*error);
    return out;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

// Copies sql while remembering the one quote character that is open; inside quotes every character
// is copied, so a colon in a literal stays. A doubled quote ('') closes and reopens the quote,
// which keeps the state right. A colon starts a placeholder only when a name character follows it
// and none precedes it: "A = :code AND B = :code" becomes "A = ? AND B = ?", while "x:y" is kept.
QString positionalPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameChar(sql[i + 1]) &&
                   (i == 0 || !isNameChar(sql[i - 1]))) {
            out += QLatin1Char('?');
            while (i + 1 < sql.size() && isNameChar(sql[i + 1]))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

int Rows::columnIndex(const QString &name) const
{
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant Rows::value(int row, int column) const
{
    // An out-of-range row or column gives a null QVariant rather than failing. scalar relies on
    // this when value(0, 0) is asked of a result with no rows.
    if (row < 0 || row >= count() || column < 0 || column >= names.size())
        return {};
    return values[size_t(row)].value(column);
}

QVariant Rows::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    return value(row, c);
}

namespace query {

Rows rows(Connection &connection, const QString &sql, const QVariantList &values)
{
    // The largest int as maxRows means the loop in run stops only when the rows run out.
    return run(connection, sql, values, std::numeric_limits<int>::max()).rows;
}

QVariant scalar(Connection &connection, const QString &sql, const QVariantList &values)
{
    return run(connection, sql, values, 1).rows.value(0, 0);
}

int command(Connection &connection, const QString &sql, const QVariantList &values)
{
    return run(connection, sql, values, 0).affected;
}

} // namespace query
} // namespace lx
