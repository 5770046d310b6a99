/*
 * Holds a table's rows column by column: each Column keeps its values in one typed vector (ints
 * for integer, date and time, reals for money and float, texts for text) beside a null flag per
 * row, while text marks null with a null string instead. ColumnStore keeps its columns in step
 * with one deleted flag per row, and the length of that flag vector is the row count, so values
 * pushed while reading become rows only at rowsRead(). Every change through the store bumps a
 * revision counter, and find() rebuilds its key-to-row hash only when that revision or the
 * searched column differs from the last build.
 */
#include "db/cachecolumns.h"

#include "db/cachevalues.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <limits>

namespace lx::cache {

using detail::nullOf;

QString cutToSize(QString text, int size)
{
    // A size of 0 or below means no limit; "abcdef" with size 4 gives "abcd".
    if (size > 0 && text.size() > size)
        text.truncate(size);
    return text;
}

qint32 Column::encode(FieldType type, const QVariant &v)
{
    switch (type) {
    case FieldType::Date:
        // A date is kept as its julian day and a time as milliseconds since midnight, so 13:30
        // becomes 48600000; get() decodes each the same way.
        return qint32(v.toDate().toJulianDay());
    case FieldType::Time:
        return v.toTime().msecsSinceStartOfDay();
    default:
        return v.toInt();
    }
}

size_t Column::size() const
{
    if (type == FieldType::Text)
        return texts.size();
    return isIntegral() ? ints.size() : reals.size();
}

QVariant Column::get(size_t r) const
{
    switch (type) {
    case FieldType::Text: {
        const QString &s = texts[r];
        // Only a null string is SQL null; an empty but non-null string stays a value.
        return s.isNull() ? nullOf(type) : QVariant(s);
    }
    case FieldType::Money:
    case FieldType::Float:
        return nulls[r] ? nullOf(type) : QVariant(reals[r]);
    case FieldType::Integer:
        return nulls[r] ? nullOf(type) : QVariant(ints[r]);
    case FieldType::Date:
        return nulls[r] ? nullOf(type) : QVariant(QDate::fromJulianDay(ints[r]));
    case FieldType::Time:
        return nulls[r] ? nullOf(type) : QVariant(QTime::fromMSecsSinceStartOfDay(ints[r]));
    }
    return {};
}

void Column::set(size_t r, const QVariant &v)
{
    if (type == FieldType::Text) {
        texts[r] = v.isNull() ? QString() : v.toString();
        return;
    }
    nulls[r] = v.isNull();
    // A null slot still holds 0 in its vector, so every vector keeps one entry per row.
    if (isIntegral())
        ints[r] = v.isNull() ? 0 : encode(type, v);
    else
        reals[r] = v.isNull() ? 0.0 : v.toDouble();
}

void Column::push(const QVariant &v)
{
    if (type == FieldType::Text) {
        texts.emplace_back();
    } else {
        if (isIntegral())
            ints.push_back(0);
        else
            reals.push_back(0.0);
        // The new slot starts null and set() runs only for a non-null value, so a pushed null
        // needs no further step.
        nulls.push_back(true);
    }
    if (!v.isNull())
        set(size() - 1, v);
}

void Column::pop()
{
    if (type == FieldType::Text) {
        texts.pop_back();
        return;
    }
    if (isIntegral())
        ints.pop_back();
    else
        reals.pop_back();
    nulls.pop_back();
}

void Column::clear()
{
    // Swapping with an empty vector gives the capacity back, which clear() on the vector alone
    // would keep.
    std::vector<qint32>().swap(ints);
    std::vector<double>().swap(reals);
    std::vector<QString>().swap(texts);
    std::vector<bool>().swap(nulls);
}

ColumnStore::ColumnStore(const QList<ColumnDef> &columns)
{
    for (const ColumnDef &c : columns) {
        Column col;
        col.type = c.type;
        m_cols.push_back(std::move(col));
    }
}

void ColumnStore::setValue(int row, int c, const QVariant &v)
{
    m_cols[size_t(c)].set(size_t(row), v);
    changed();
}

std::vector<QVariant> ColumnStore::row(int row) const
{
    std::vector<QVariant> out;
    out.reserve(m_cols.size());
    for (const Column &c : m_cols)
        out.push_back(c.get(size_t(row)));
    return out;
}

void ColumnStore::setRow(int row, const std::vector<QVariant> &values)
{
    for (size_t c = 0; c < m_cols.size(); ++c)
        m_cols[c].set(size_t(row), values[c]);
    changed();
}

void ColumnStore::setDeleted(int row, bool deleted)
{
    m_deleted[size_t(row)] = deleted;
    changed();
}

void ColumnStore::clear()
{
    for (Column &c : m_cols)
        c.clear();
    std::vector<bool>().swap(m_deleted);
    changed();
}

void ColumnStore::rowsRead()
{
    // The row count is the first column's length; with no columns the store has no rows.
    m_deleted.assign(m_cols.empty() ? 0 : m_cols[0].size(), false);
    changed();
}

int ColumnStore::appendRow()
{
    for (Column &c : m_cols)
        c.push(QVariant());
    m_deleted.push_back(false);
    changed();
    return rowCount() - 1;
}

void ColumnStore::dropLastRow()
{
    for (Column &c : m_cols)
        c.pop();
    m_deleted.pop_back();
    changed();
}

std::optional<qint32> ColumnStore::highest(int c, bool deletedToo) const
{
    const Column &col = m_cols[size_t(c)];
    bool any = false;
    // Starting at the lowest qint32 lets any non-null value replace it; the flag any tells an
    // all-null column from one holding that value. Reads ints, so only integral columns give a
    // meaning here.
    qint32 top = std::numeric_limits<qint32>::min();
    for (size_t p = 0; p < m_deleted.size(); ++p) {
        if ((deletedToo || !m_deleted[p]) && !col.nulls[p]) {
            any = true;
            top = std::max(top, col.ints[p]);
        }
    }
    return any ? std::optional<qint32>(top) : std::nullopt;
}

bool ColumnStore::anotherRowHolds(int c, int row) const
{
    const Column &col = m_cols[size_t(c)];
    // A null value is never counted as held by another row.
    if (col.nulls[size_t(row)])
        return false;
    const qint32 value = col.ints[size_t(row)];
    for (size_t p = 0; p < m_deleted.size(); ++p)
        if (int(p) != row && !m_deleted[p] && !col.nulls[p] && col.ints[p] == value)
            return true;
    return false;
}

int ColumnStore::find(int c, qint32 key) const
{
    // The index members are mutable so this const search can cache it; a push() alone does not
    // bump the revision, but rowsRead() after it does.
    if (m_indexRevision != m_revision || m_indexColumn != c) {
        m_index.clear();
        // QHash::insert replaces an existing key, so rows 5 and 2 both holding 7 are inserted as 5
        // then 2, and find(c, 7) gives 2; deleted and null rows never enter.
        const Column &col = m_cols[size_t(c)];
        // From the last row back, so that the first row holding a key is the one kept.
        for (int p = rowCount() - 1; p >= 0; --p)
            if (!m_deleted[size_t(p)] && !col.nulls[size_t(p)])
                m_index.insert(col.ints[size_t(p)], p);
        m_indexRevision = m_revision;
        m_indexColumn = c;
    }
    // A key no row holds gives -1.
    return m_index.value(key, -1);
}

} // namespace lx::cache
