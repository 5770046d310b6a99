#include "db/tablecache.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/latestread.h"
#include "db/transaction.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace lx {

void TableCache::applyUpdates()
{
    requireOpen();
    settle();
    if (m_pending.empty())
        return;
    Transaction tx(*m_conn);
    sendPending();
    tx.commit();
}

// Runs the pending changes in the open transaction.
void TableCache::sendPending()
{
    noteChange();
    std::vector<std::pair<int, int>> moves; ///< (taken code, code stored)
    try {
        cache::WriteBack::Sender sender(m_writeBack, m_conn->database(), m_conn->databasePath());
        for (const cache::PendingChange &p : m_pending) {
            const QSqlError error = sender.send(p, m_store);
            if (!error.isValid())
                continue;
            if (!codeTakenMeanwhile(p, error))
                throw m_writeBack.refused(p, m_store, sqlError(error, m_conn->databasePath()));
            sendUnderFreeCode(sender, p, &moves);
        }
    } catch (const DbError &) {
        // Statements before this one ran: the whole transaction must not commit.
        Transaction::current(*m_conn)->markFailed();
        throw;
    }
    m_pending.clear();
    // In order: a row moved twice reports both moves.
    for (const auto &[taken, fresh] : moves)
        emit codeReassigned(taken, fresh);
}

// Whether the server refused p, a new row, because another program took its code since the
// table was read: the cache chose the code, and no other row of the cache has it.
bool TableCache::codeTakenMeanwhile(const cache::PendingChange &p, const QSqlError &error) const
{
    return p.kind == cache::ChangeKind::Inserted &&
           m_fields[size_t(m_key)].type == FieldType::Integer && m_writeBack.keyTaken(error) &&
           m_chosenCodes.contains(p.row) && !m_store.anotherRowHolds(m_key, p.row);
}

// Sends p again under free codes, up to kCodeAttempts sends in all, noting each move.
void TableCache::sendUnderFreeCode(cache::WriteBack::Sender &sender, const cache::PendingChange &p,
                                   std::vector<std::pair<int, int>> *moves)
{
    // Another program saved a row under this code since the cache was read: the failed
    // statement changed nothing, so the row takes a free code and goes again.
    for (int attempt = 1; attempt < kCodeAttempts; ++attempt) {
        const int taken = m_store.value(p.row, m_key).toInt();
        const int fresh = codeAbove(taken);
        reassignCode(p.row, fresh);
        moves->emplace_back(taken, fresh);
        const QSqlError error = sender.send(p, m_store);
        if (!error.isValid())
            return;
        if (!codeTakenMeanwhile(p, error))
            throw m_writeBack.refused(p, m_store, sqlError(error, m_conn->databasePath()));
    }
    throw DbError(QStringLiteral("Outro programa está gravando registros novos ao mesmo tempo e "
                                 "não foi possível obter um código livre para o novo registro. "
                                 "Nada foi gravado; o que foi digitado foi mantido. Tente "
                                 "salvar novamente."),
                  m_writeBack.describe(p, m_store), DbError::DuplicateKey);
}

// A code above every code the server has committed, the cache holds and taken.
int TableCache::codeAbove(int taken)
{
    const QVariant latest = readLatestInteger(
        *m_conn, QStringLiteral("SELECT MAX(%1) FROM %2").arg(m_fields[size_t(m_key)].name, m_table));
    qint64 highest = std::max<qint64>(taken, latest.isNull() ? 0 : latest.toLongLong());
    if (const std::optional<qint32> held = m_store.highest(m_key, true))
        highest = std::max<qint64>(highest, *held);
    if (highest >= std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("Não há mais códigos livres para novos registros."));
    return int(highest + 1);
}

// Gives the new row physRow another code.
void TableCache::reassignCode(int physRow, int code)
{
    // Kept first, so that a rollback gives the row its old code back.
    noteChange(physRow);
    m_store.setValue(physRow, m_key, code);
    const auto it = std::find(m_view.begin(), m_view.end(), physRow);
    if (it != m_view.end()) {
        const int row = int(it - m_view.begin());
        emit rowChanged(row);
        if (row == m_cur)
            emit fieldChanged(m_key);
    }
}

// Remembers, at the first change or apply inside an open transaction, the pending changes
// and rows as they are, and the row physRow (>= 0) before it changes.
void TableCache::noteChange(int physRow)
{
    Transaction *tx = Transaction::current(*m_conn);
    if (!tx)
        return;
    if (!m_snapshot.isTaken()) {
        m_snapshot.take(m_pending, m_store);
        join(tx);
    }
    m_snapshot.keepRow(m_store, physRow);
}

void TableCache::join(Transaction *tx)
{
    tx->enlist(this);
    m_transaction = tx;
}

void TableCache::transactionCommitted()
{
    m_transaction = nullptr;
    m_readInside = false;
    m_snapshot.clear();
}

// Back to what the snapshot kept; closed when read inside (it may show undone changes).
void TableCache::transactionRolledBack()
{
    m_transaction = nullptr;
    const bool readInside = std::exchange(m_readInside, false);
    if (m_snapshot.isTaken() && isOpen()) {
        // Undone on the server: the cache goes back to what it held before the transaction.
        const int keep = m_cur >= 0 && !isEditing() ? phys(m_cur) : -1;
        emit aboutToReset();
        m_state = Browse;
        m_modified = false;
        m_editPhys = -1;
        m_snapshot.restore(m_store, m_pending);
        rebuildView();
        const auto it = std::find(m_view.begin(), m_view.end(), keep);
        m_cur = it != m_view.end() ? int(it - m_view.begin()) : (m_view.empty() ? -1 : 0);
        m_bof = m_eof = m_view.empty();
        emit reset();
        emit stateChanged(m_state);
        emit currentRowChanged(m_cur);
    }
    m_snapshot.clear();
    if (readInside)
        close();
}

} // namespace lx
