/*
 * Saves and restores a cache's store rows and pending changes around a transaction. take records
 * the pending list and the row count, keepRow saves each row once before its first change, and
 * restore undoes both, then empties the snapshot.
 */
#include "db/cachesnapshot.h"

#include "db/cachecolumns.h"

#include <algorithm>

namespace lx::cache {

void RollbackSnapshot::take(const PendingChanges &pending, const ColumnStore &rows)
{
    m_taken = true;
    m_pending = pending.list();
    m_rows = rows.rowCount();
    m_images.clear();
    m_shownBefore.clear();
}

void RollbackSnapshot::keepRow(const ColumnStore &rows, int row)
{
    // Rows at or past m_rows were added after take and are deleted by restore, so there is nothing
    // to keep for them.
    if (!m_taken || row < 0 || row >= m_rows)
        return;
    const bool kept = std::any_of(m_images.begin(), m_images.end(),
                                  [row](const auto &image) { return image.first == row; });
    if (kept)
        return;
    m_images.emplace_back(row, rows.row(row));
    // Only rows shown at take are undeleted by restore; a row deleted then stays deleted.
    if (!rows.isDeleted(row))
        m_shownBefore.push_back(row);
}

void RollbackSnapshot::restore(ColumnStore &rows, PendingChanges &pending)
{
    if (!m_taken)
        return;
    // New rows are deleted first, then saved images are written back, then rows shown before are
    // undeleted.
    for (int p = m_rows; p < rows.rowCount(); ++p)
        rows.setDeleted(p, true); // made since: never on the server
    for (const auto &[p, values] : m_images)
        rows.setRow(p, values);
    for (int p : m_shownBefore)
        rows.setDeleted(p, false);
    pending.assign(std::move(m_pending));
    clear();
}

} // namespace lx::cache
