/*
 * Keeps the cache's view (the list of store rows it shows) in step with its filter. setFilter
 * compiles an expression, and setFiltered switches it on or off, rebuilding the view when the
 * cache is open and keeping the current row where it is still shown. The CacheAccess functions let
 * a compiled filter read stored values and text columns.
 */
#include "db/tablecache.h"

#include "db/cacheaccess.h"
#include "db/cachevalues.h"
#include "db/filterexpr.h"

#include <algorithm>

namespace lx {

using detail::nullOf;

// A row passes when filtering is off or no expression is compiled, so an empty filter text shows
// every row even with filtering on.
bool TableCache::rowMatches(int physRow) const
{
    return !m_filtered || !m_filterExpr || m_filterExpr->matches(*this, physRow);
}

void TableCache::rebuildView()
{
    // m_view holds physical store rows, in store order, and deleted rows never enter it; view
    // positions index into it.
    m_view.clear();
    m_view.reserve(size_t(m_store.rowCount()));
    for (int p = 0; p < m_store.rowCount(); ++p)
        if (!m_store.isDeleted(p) && rowMatches(p))
            m_view.push_back(p);
}

void TableCache::setFilter(const QString &expression)
{
    // Compiling before anything is assigned means that, should compile throw, the old text and
    // expression stay in place.
    std::unique_ptr<FilterExpr> expr;
    if (!expression.trimmed().isEmpty())
        expr = FilterExpr::compile(expression, *this);
    m_filterText = expression;
    m_filterExpr = std::move(expr);
    if (m_filtered && isOpen()) {
        m_filtered = false; // force the rebuild below
        setFiltered(true);
    }
}

void TableCache::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (isOpen())
        settle();
    m_filtered = on;
    if (!isOpen())
        return;
    // The current row is kept by its store row. For example, view 3 is store row 10; if row 10
    // lands at view 1 after the rebuild, m_cur becomes 1. If it is filtered out, m_cur falls to 0,
    // or to -1 on an empty view.
    const int keep = m_cur >= 0 ? phys(m_cur) : -1;
    emit aboutToReset();
    rebuildView();
    const auto it = std::find(m_view.begin(), m_view.end(), keep);
    m_cur = it != m_view.end() ? int(it - m_view.begin()) : (m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
    emit reset();
    emit currentRowChanged(m_cur);
}

QVariant detail::CacheAccess::stored(const TableCache &c, int physRow, int field)
{
    return c.stored(physRow, field);
}

const std::vector<QString> *detail::CacheAccess::texts(const TableCache &c, int field)
{
    return &c.m_store.column(c.columnOf(field)).texts;
}

} // namespace lx
