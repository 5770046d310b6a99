#pragma once

#include <QString>

namespace lx {

class TableCache;

/// Where a search takes its rows from.
enum class SearchRows {
    Held,  ///< the rows the cache holds
    Reread ///< the table as the server holds it now (the cache is closed and opened)
};

/// The search boxes' one step: switches the cache's filter off, sets filter (an expression of
/// the filter grammar) and switches it on, with rows as given; the first row shown becomes
/// current. The filter stays on the cache until another search or showAll replaces it. A
/// malformed filter throws DbError and leaves the cache unfiltered.
void search(TableCache &cache, const QString &filter, SearchRows rows);

/// search() with containsFilter(column, text): the rows whose column holds text anywhere, in
/// any case (% and _ typed stay wildcards).
void searchContaining(TableCache &cache, const QString &column, const QString &text,
                      SearchRows rows);

/// Every row again: the filter off, with rows as given; the first row becomes current.
void showAll(TableCache &cache, SearchRows rows);

} // namespace lx
