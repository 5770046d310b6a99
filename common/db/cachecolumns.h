#pragma once

#include "db/schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace lx::cache {

/// The one size rule of text: longer than size characters (size > 0), it is cut to size.
QString cutToSize(QString text, int size);

/// One stored column: its values in a vector of their type, with a null flag each.
struct Column
{
    FieldType type = FieldType::Text;
    std::vector<qint32> ints; ///< integer, date and time (see encode)
    std::vector<double> reals;
    std::vector<QString> texts; ///< a null string is SQL null
    std::vector<bool> nulls;    ///< for ints and reals

    /// Whether the column keeps its values in ints.
    bool isIntegral() const
    {
        return type == FieldType::Integer || type == FieldType::Date || type == FieldType::Time;
    }
    /// The one encoding of an integer, date or time (not null, of the client type) as an int:
    /// the integer, the date's julian day, the time's milliseconds of the day.
    static qint32 encode(FieldType type, const QVariant &v);

    size_t size() const;
    /// The value of row r, a null of the client type when null.
    QVariant get(size_t r) const;
    /// v must be of the column's client type or null (see TableCache::convert).
    void set(size_t r, const QVariant &v);
    void push(const QVariant &v);
    void pop();
    /// Empties the column and gives its memory back.
    void clear();
};

/// A table's rows held column by column. Rows are physical: counted from 0 in the order they
/// were read or added; a deleted row keeps its place, flagged, until the store is cleared.
class ColumnStore
{
public:
    explicit ColumnStore(const QList<ColumnDef> &columns);

    int columnCount() const { return int(m_cols.size()); }
    int rowCount() const { return int(m_deleted.size()); }
    const Column &column(int c) const { return m_cols[size_t(c)]; }

    QVariant value(int row, int c) const { return m_cols[size_t(c)].get(size_t(row)); }
    void setValue(int row, int c, const QVariant &v);
    /// Every column's value of row.
    std::vector<QVariant> row(int row) const;
    void setRow(int row, const std::vector<QVariant> &values);
    bool isDeleted(int row) const { return m_deleted[size_t(row)]; }
    void setDeleted(int row, bool deleted);

    // --- reading a table: clear(), push() each value row by row, then rowsRead() ------------
    void clear();
    /// Appends v to column c; v of the column's client type, or null.
    void push(int c, const QVariant &v) { m_cols[size_t(c)].push(v); }
    /// Every row pushed since clear() is a row of the store, not deleted.
    void rowsRead();

    /// Adds a row of nulls; returns its number.
    int appendRow();
    /// Takes away the last row (a new row given up).
    void dropLastRow();

    // --- integer columns ---------------------------------------------------------------------
    /// The highest value of column c over the rows (deleted ones too, with deletedToo);
    /// nothing when every value is null.
    std::optional<qint32> highest(int c, bool deletedToo) const;
    /// Whether a row other than row, not deleted, holds row's value of column c.
    bool anotherRowHolds(int c, int row) const;
    /// The first row, not deleted, whose column c holds key; -1 when none does. Goes through an
    /// index built at the first search after a change.
    int find(int c, qint32 key) const;

private:
    void changed() { ++m_revision; }

    std::vector<Column> m_cols;
    std::vector<bool> m_deleted;
    quint64 m_revision = 0;
    mutable quint64 m_indexRevision = ~quint64(0);
    mutable int m_indexColumn = -1;
    mutable QHash<qint32, int> m_index;
};

} // namespace lx::cache
