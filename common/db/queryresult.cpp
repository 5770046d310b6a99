/*
 * Keeps the rows of one SELECT in memory and feeds them to a table model. QueryResult::open reads
 * every row through query::rows, and replace swaps the data between the aboutToReset and reset
 * signals. QueryModel turns those signals into beginResetModel and endResetModel and resolves its
 * columns' fields by name in between, so a view never pairs the old field positions with the new
 * rows.
 */
#include "db/queryresult.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"

namespace lx {

QueryResult::QueryResult(Connection *connection, const QString &sql, QObject *parent)
    : QObject(parent), m_conn(connection), m_sql(sql)
{}

void QueryResult::open(const QVariantList &values)
{
    Rows rows;
    try {
        rows = query::rows(*m_conn, m_sql, values);
    } catch (const DbError &) {
        // A failed open drops the old rows and still emits the reset pair, so models attached to
        // this result show empty.
        replace({}, false);
        throw;
    }
    replace(std::move(rows), true);
}

void QueryResult::close()
{
    Rows none;
    // The names and types are kept, so a model's columns still resolve to the same fields while
    // there are no rows.
    none.names = m_data.names;
    none.types = m_data.types;
    replace(std::move(none), false);
}

void QueryResult::replace(Rows rows, bool open)
{
    emit aboutToReset();
    m_data = std::move(rows);
    m_open = open;
    emit reset();
}

QueryModel::QueryModel(QueryResult *result, const QList<Column> &columns, QObject *parent)
    : GridModel(columns, parent), m_result(result)
{
    resolve();
    connect(result, &QueryResult::aboutToReset, this, [this] { beginResetModel(); });
    connect(result, &QueryResult::reset, this, [this] {
        resolve();
        endResetModel();
    });
}

void QueryModel::resolve()
{
    resolveFields([this](const QString &field) { return m_result->columnIndex(field); });
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_result->rowCount();
}

QVariant QueryModel::fieldValue(int row, int field) const
{
    return m_result->value(row, field);
}

FieldType QueryModel::fieldType(int field) const
{
    return m_result->columnType(field);
}

} // namespace lx
