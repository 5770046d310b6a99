/*
 * Reads a table into the column store and serves navigation and values over it. open builds one
 * SELECT of the schema's stored columns, with the optional condition and order, and fills the
 * store row by row. It then rebuilds the shown view and resets the cursor. Every navigation method
 * settles a row being edited before moving, then positions through moveTo, while the bof/eof flags
 * are set apart from the position. Values come from the edit buffer for the current row while
 * editing, otherwise from the store; lookup fields are resolved on every read through the other
 * cache's lookup.
 */
#include "db/tablecache.h"

#include "db/cachevalues.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/filterexpr.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace lx {

using detail::metaTypeOf;
using detail::nullOf;
using detail::sameValue;

// Copies the column's attributes; only date and time columns get an edit mask, and the column's
// collation and key flag are not carried over.
FieldDef FieldDef::fromColumn(const ColumnDef &c)
{
    FieldDef f;
    f.name = c.name;
    f.type = c.type;
    f.size = c.size;
    f.required = c.required;
    f.label = c.label;
    if (c.type == FieldType::Date)
        f.editMask = masks::date;
    else if (c.type == FieldType::Time)
        f.editMask = masks::time;
    return f;
}

// The fields are built in schema order, one per stored column, so field index c is store column c;
// columnOf relies on this, and lookup fields added later sit after them.
TableCache::TableCache(Connection *connection, const QString &table, QObject *parent)
    : QObject(parent), m_conn(connection), m_table(table),
      m_key(schema::table(table).keyColumn()), m_store(schema::table(table).columns),
      m_writeBack(schema::table(table))
{
    if (m_key < 0)
        throw DbError(QStringLiteral("%1: a tabela não declara sua chave.").arg(table));
    for (const ColumnDef &c : schema::table(table).columns)
        m_fields.push_back(FieldDef::fromColumn(c));
}

// Without withdrawing, the transaction's end would call back into a destroyed participant.
TableCache::~TableCache()
{
    if (m_transaction)
        m_transaction->withdraw(this);
}

int TableCache::fieldIndex(const QString &name) const
{
    // Linear scan; the first field whose name matches case-insensitively wins.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TableCache::requireField(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não encontrado.").arg(m_table, name));
    return f;
}

void TableCache::addLookup(const QString &name, const QString &keyField, TableCache *lookupCache,
                           const QString &lookupKeyField, const QString &lookupResultField,
                           int size, const QString &label)
{
    // All three names are checked before the field is appended, so a bad name throws and adds
    // nothing.
    requireField(keyField);
    lookupCache->requireField(lookupKeyField);
    lookupCache->requireField(lookupResultField);
    FieldDef f;
    f.name = name;
    f.type = FieldType::Text;
    f.size = size;
    f.label = label;
    f.lookupCache = lookupCache;
    f.keyField = keyField;
    f.lookupKeyField = lookupKeyField;
    f.lookupResultField = lookupResultField;
    m_fields.push_back(f);
    // Views repaint the lookup column when the other cache changes.
    connect(lookupCache, &TableCache::reset, this, [this] {
        // Signalled with row -1 rather than a row number, and only when some row is shown.
        if (!m_view.empty())
            emit rowChanged(-1);
    });
}

void TableCache::setCondition(const QString &sqlCondition, const QVariantList &values)
{
    m_condition = sqlCondition;
    m_conditionValues = values;
}

void TableCache::setOrder(const QString &sqlOrder)
{
    m_order = sqlOrder;
}

void TableCache::open()
{
    // Opening an open cache does nothing, so a new condition or order needs refresh.
    if (isOpen())
        return;
    m_conn->ensureOpen();

    QStringList names;
    // Only the stored fields, the first columnCount of m_fields, are selected; lookups are not
    // columns of the table.
    for (int c = 0; c < m_store.columnCount(); ++c)
        names << m_fields[size_t(c)].name;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), m_table);
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_condition;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;

    QSqlQuery q(m_conn->database());
    // The rows are read once, in order, so a forward-only query is enough.
    q.setForwardOnly(true);
    bool ok = false;
    // Values are bound positionally in list order; a failed prepare leaves ok false and the error
    // is thrown below.
    if (m_conditionValues.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant &v : m_conditionValues)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw sqlError(q.lastError());

    // The reset begins only after the query ran, so a refused query leaves the rows held before
    // untouched.
    emit aboutToReset();
    m_store.clear();
    const int ncols = m_store.columnCount();
    while (q.next()) {
        for (int c = 0; c < ncols; ++c) {
            const FieldType type = m_store.column(c).type;
            const QVariant v = q.value(c);
            // The driver hands back the declared types; convert only what differs.
            if (v.isNull() || v.metaType() == metaTypeOf(type) || type == FieldType::Text)
                m_store.push(c, v);
            else
                m_store.push(c, convert(c, v));
        }
    }
    // An error while fetching leaves an empty store; reset is emitted to pair the aboutToReset
    // already sent.
    const bool failed = q.lastError().isValid();
    const QSqlError err = q.lastError();
    q.finish();
    if (failed) {
        m_store.clear();
        emit reset();
        throw sqlError(err);
    }
    m_store.rowsRead();
    // A fresh read replaces unapplied changes and chosen codes.
    m_chosenCodes.clear();
    m_pending.clear();
    m_state = Browse;
    m_modified = false;
    m_editPhys = -1;
    rebuildView();
    // The first shown row becomes current (-1 when none); bof is set, eof only when nothing is
    // shown.
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    // Rows read inside a transaction may hold its changes: they go if it rolls back.
    if (Transaction *tx = Transaction::current(*m_conn)) {
        // m_readInside marks that the rows may hold the transaction's changes; the header says
        // such a cache is closed on rollback.
        join(tx);
        m_readInside = true;
    }
    emit reset();
    emit stateChanged(m_state);
    emit currentRowChanged(m_cur);
}

// Drops the pending changes, the snapshot and the edit buffer without writing anything.
void TableCache::close()
{
    if (!isOpen())
        return;
    emit aboutToReset();
    m_store.clear();
    m_chosenCodes.clear();
    m_view.clear();
    m_pending.clear();
    m_snapshot.clear();
    m_buf.clear();
    m_state = Inactive;
    m_cur = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_editPhys = -1;
    emit reset();
    emit stateChanged(m_state);
    emit currentRowChanged(m_cur);
}

void TableCache::refresh()
{
    // close is needed first because open does nothing on an open cache.
    close();
    open();
}

void TableCache::requireOpen() const
{
    if (!isOpen())
        throw DbError(QStringLiteral("A tabela não está aberta."), m_table);
}

void TableCache::requireEditing() const
{
    if (!isEditing())
        throw DbError(QStringLiteral("O registro não está em edição."), m_table);
}

// Clamps to the shown rows: with 5 rows, 9 becomes 4 and -3 becomes 0; an empty view gives -1.
// Emits only when the row changes and leaves bof/eof to callers.
void TableCache::moveTo(int row)
{
    if (m_view.empty())
        row = -1;
    else
        row = std::clamp(row, 0, int(m_view.size()) - 1);
    if (row == m_cur)
        return;
    m_cur = row;
    emit currentRowChanged(m_cur);
}

void TableCache::setCurrentRow(int row)
{
    requireOpen();
    settle();
    // Both flags clear even when the row was clamped to an end.
    m_bof = m_eof = false;
    moveTo(row);
}

void TableCache::first()
{
    requireOpen();
    settle();
    moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void TableCache::last()
{
    requireOpen();
    settle();
    moveTo(int(m_view.size()) - 1);
    m_bof = m_view.empty();
    m_eof = true;
}

void TableCache::next()
{
    requireOpen();
    settle();
    m_bof = false;
    // At the last row next does not move but sets eof; prior mirrors this with bof.
    if (m_cur + 1 < int(m_view.size()))
        moveTo(m_cur + 1);
    else
        m_eof = true;
}

void TableCache::prior()
{
    requireOpen();
    settle();
    m_eof = false;
    if (m_cur > 0)
        moveTo(m_cur - 1);
    else
        m_bof = true;
}

bool TableCache::locate(const QString &fields, const QVariantList &values)
{
    requireOpen();
    settle();
    // Names are split on ';' and trimmed; a count differing from the values throws rather than
    // returning false.
    const QStringList names = fields.split(QLatin1Char(';'));
    if (names.size() != values.size())
        throw DbError(QStringLiteral("%1: locate com %2 campos e %3 valores.")
                          .arg(m_table)
                          .arg(names.size())
                          .arg(values.size()));
    std::vector<int> fs;
    std::vector<QVariant> vs;
    // Integer, date and time columns compare as the stored integers, without variants.
    std::vector<std::pair<const cache::Column *, qint32>> ints;
    for (int i = 0; i < names.size(); ++i) {
        const int f = requireField(names[i].trimmed());
        QVariant v;
        try {
            v = convert(f, values[i]);
        } catch (const DbError &) {
            return false; // a value that cannot be of the field's type matches no row
        }
        const int c = columnOf(f);
        // A null value, a lookup field or a text or float column takes the variant comparison
        // below.
        if (c >= 0 && !v.isNull() && m_store.column(c).isIntegral()) {
            const cache::Column &col = m_store.column(c);
            ints.emplace_back(&col, cache::Column::encode(col.type, v));
            continue;
        }
        fs.push_back(f);
        vs.push_back(v);
    }
    // Scans shown rows in view order, so the first match under the current filter wins.
    for (int row = 0; row < int(m_view.size()); ++row) {
        const int p = phys(row);
        bool all = true;
        for (size_t i = 0; i < ints.size() && all; ++i)
            all = !ints[i].first->nulls[size_t(p)] &&
                  ints[i].first->ints[size_t(p)] == ints[i].second;
        for (size_t i = 0; i < fs.size() && all; ++i)
            all = sameValue(stored(p, fs[i]), vs[i]);
        if (all) {
            m_bof = m_eof = false;
            moveTo(row);
            return true;
        }
    }
    return false;
}

QVariant TableCache::stored(int physRow, int field) const
{
    const int c = columnOf(field);
    if (c >= 0)
        return m_store.value(physRow, c);
    const FieldDef &f = m_fields[size_t(field)];
    // The key field is looked up in this cache by name; addLookup has checked it exists.
    return lookupFor(field, stored(physRow, fieldIndex(f.keyField)));
}

QVariant TableCache::lookupFor(int field, const QVariant &key) const
{
    const FieldDef &f = m_fields[size_t(field)];
    QVariant v = f.lookupCache->lookup(f.lookupKeyField, key, f.lookupResultField);
    // A missing result gives a typed text null; otherwise text cut to the lookup field's size.
    if (v.isNull())
        return nullOf(FieldType::Text);
    return cache::cutToSize(v.toString(), f.size);
}

QVariant TableCache::lookup(const QString &keyField, const QVariant &key,
                            const QString &resultField) const
{
    // Returns an invalid variant, which lookupFor treats as null, when closed or given a null key.
    if (!isOpen() || key.isNull())
        return {};
    const int kf = requireField(keyField);
    const int rf = requireField(resultField);
    const int kc = columnOf(kf);
    // The indexed path and the scan below both search every held row, filtered or not.
    if (kc >= 0 && m_store.column(kc).type == FieldType::Integer) {
        // Integer keys (every code) go through the store's index.
        bool ok = false;
        const int k = key.toInt(&ok);
        // A key that is not an integer (such as "abc") matches no row; "12" finds code 12.
        if (!ok)
            return {};
        const int p = m_store.find(kc, k);
        return p < 0 ? QVariant() : stored(p, rf);
    }
    for (int p = 0; p < m_store.rowCount(); ++p)
        if (!m_store.isDeleted(p) && sameValue(stored(p, kf), key))
            return stored(p, rf);
    return {};
}

QVariant TableCache::value(int field) const
{
    // With no current row, a null of the field's own type rather than an invalid variant.
    if (m_cur < 0)
        return nullOf(m_fields[size_t(field)].type);
    return value(m_cur, field);
}

QVariant TableCache::value(int row, int field) const
{
    // Out-of-range rows or fields give an invalid variant.
    if (row < 0 || row >= int(m_view.size()) || field < 0 || field >= fieldCount())
        return {};
    if (isEditing() && row == m_cur) {
        const int c = columnOf(field);
        if (c >= 0)
            return m_buf[size_t(c)];
        // A lookup on the row being edited follows the key in the edit buffer, so it shows the
        // typed key before post.
        return lookupFor(field,
                         m_buf[size_t(columnOf(fieldIndex(m_fields[size_t(field)].keyField)))]);
    }
    return stored(phys(row), field);
}

} // namespace lx
