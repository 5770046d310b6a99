#pragma once

#include <QHash>
#include <QVariant>

#include <vector>

namespace lx::cache {

enum class ChangeKind : quint8 { Inserted, Modified, Deleted };

/// A change of one row not yet written back.
struct PendingChange
{
    int row; ///< the row of the cache's store
    ChangeKind kind;
    std::vector<QVariant> old; ///< the row as read, which finds it on the server; empty for new rows
};

/// The changes not yet written back, in the order they were first made, at most one per row,
/// with an index from row to change that follows every removal.
class PendingChanges
{
public:
    bool empty() const { return m_list.empty(); }
    int size() const { return int(m_list.size()); }
    auto begin() const { return m_list.cbegin(); }
    auto end() const { return m_list.cend(); }
    const std::vector<PendingChange> &list() const { return m_list; }

    /// The change of row; null when it has none.
    const PendingChange *find(int row) const;
    bool contains(int row) const { return m_of.contains(row); }
    /// Whether row is a new row that has not reached the server.
    bool isInserted(int row) const;

    /// A new row.
    void inserted(int row);
    /// A row changed; old is the row as read, kept from its first change only.
    void modified(int row, std::vector<QVariant> old);
    /// A row deleted; current is the row as it stands. A new row is forgotten (it never reached
    /// the server); a changed row is deleted by the values it was read with.
    void deleted(int row, std::vector<QVariant> current);

    /// Puts list in place (the changes a rollback gives back).
    void assign(std::vector<PendingChange> list);
    void clear();

private:
    void reindex();

    std::vector<PendingChange> m_list;
    QHash<int, int> m_of; ///< row -> index into m_list
};

} // namespace lx::cache
