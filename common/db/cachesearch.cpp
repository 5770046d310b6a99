/*
 * Runs the search boxes' steps on a cache: it closes and reopens the cache when rows are reread,
 * and otherwise moves to the first row held.
 */
#include "db/cachesearch.h"

#include "db/filterexpr.h"
#include "db/tablecache.h"

namespace lx {

void search(TableCache &cache, const QString &filter, SearchRows rows)
{
    if (rows == SearchRows::Reread)
        cache.close();
    // With filtering off, setFilter only stores the expression, and the setFiltered(true) after it
    // is a real change, so the view is rebuilt once.
    cache.setFiltered(false);
    cache.setFilter(filter);
    cache.setFiltered(true);
    if (rows == SearchRows::Reread)
        cache.open();
    else
        cache.first();
}

void searchContaining(TableCache &cache, const QString &column, const QString &text,
                      SearchRows rows)
{
    search(cache, containsFilter(column, text), rows);
}

void showAll(TableCache &cache, SearchRows rows)
{
    if (rows == SearchRows::Reread)
        cache.close();
    cache.setFiltered(false);
    if (rows == SearchRows::Reread)
        cache.open();
    else
        cache.first();
}

} // namespace lx
