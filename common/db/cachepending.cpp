/*
 * Records a cache's unsaved row changes in a list in first-change order, with m_of mapping each
 * store row to its index in the list. A row's first change decides what later ones do: modified
 * keeps the first values read, deleting a changed row turns it into a delete by those values, and
 * deleting a new row drops its entry.
 */
#include "db/cachepending.h"

namespace lx::cache {

const PendingChange *PendingChanges::find(int row) const
{
    const auto it = m_of.constFind(row);
    // Null when the row has no change.
    return it == m_of.constEnd() ? nullptr : &m_list[size_t(*it)];
}

bool PendingChanges::isInserted(int row) const
{
    const PendingChange *c = find(row);
    return c && c->kind == ChangeKind::Inserted;
}

void PendingChanges::inserted(int row)
{
    m_of.insert(row, int(m_list.size()));
    m_list.push_back(PendingChange{row, ChangeKind::Inserted, {}});
}

void PendingChanges::modified(int row, std::vector<QVariant> old)
{
    if (contains(row))
        return; // a new row stays new; a changed row keeps the values it was read with
    m_of.insert(row, int(m_list.size()));
    m_list.push_back(PendingChange{row, ChangeKind::Modified, std::move(old)});
}

void PendingChanges::deleted(int row, std::vector<QVariant> current)
{
    const auto it = m_of.constFind(row);
    if (it == m_of.constEnd()) {
        m_of.insert(row, int(m_list.size()));
        m_list.push_back(PendingChange{row, ChangeKind::Deleted, std::move(current)});
        return;
    }
    PendingChange &change = m_list[size_t(*it)];
    // A modified row becomes a delete but keeps its first old values, not current, so the server's
    // row is still found by what was read.
    if (change.kind != ChangeKind::Inserted) {
        change.kind = ChangeKind::Deleted;
        return;
    }
    // Erasing shifts every later entry down one, so the whole index is rebuilt. For example, with
    // rows [5,8,9], erasing 5 puts 8 at index 0 and 9 at index 1.
    m_list.erase(m_list.begin() + *it);
    reindex();
}

void PendingChanges::assign(std::vector<PendingChange> list)
{
    m_list = std::move(list);
    reindex();
}

void PendingChanges::clear()
{
    m_list.clear();
    m_of.clear();
}

void PendingChanges::reindex()
{
    m_of.clear();
    for (size_t i = 0; i < m_list.size(); ++i)
        m_of.insert(m_list[i].row, int(i));
}

} // namespace lx::cache
