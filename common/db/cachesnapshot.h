#pragma once

#include "db/cachepending.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace lx::cache {

class ColumnStore;

/// What a cache held when a transaction first touched it: its pending changes, how many rows
/// it had, and each of those rows as it was before the transaction changed it. A rollback puts
/// that back; a commit forgets it.
class RollbackSnapshot
{
public:
    bool isTaken() const { return m_taken; }
    /// Keeps the pending changes and the number of rows (the rows themselves are kept as they
    /// are about to change, by keepRow).
    void take(const PendingChanges &pending, const ColumnStore &rows);
    /// Keeps row as it stands, the first time it is about to change since take(). Rows added
    /// since then need nothing kept: a rollback deletes them.
    void keepRow(const ColumnStore &rows, int row);
    /// Puts rows and pending changes back as they were at take(); the snapshot is then empty.
    void restore(ColumnStore &rows, PendingChanges &pending);
    void clear() { *this = RollbackSnapshot(); }

private:
    bool m_taken = false;
    std::vector<PendingChange> m_pending;
    int m_rows = 0;
    std::vector<std::pair<int, std::vector<QVariant>>> m_images; ///< rows changed since
    std::vector<int> m_shownBefore; ///< of those, the rows not deleted at take()
};

} // namespace lx::cache
