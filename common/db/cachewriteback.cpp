#include "db/tablecache.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/latestread.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

namespace lx {

namespace {
/// The server refused a new row because its code, the table's key, is taken: -803 is a
/// duplicate in a unique index, and the key it names is the code column alone.
bool codeTaken(const QSqlError &error, const QString &codeField)
{
    return error.nativeErrorCode() == QLatin1String("-803") &&
           error.databaseText().contains(QStringLiteral("(\"%1\" = ").arg(codeField));
}
} // namespace

QString TableCache::describe(const cache::PendingChange &p) const
{
    static const char *const kinds[] = {"inclusão", "alteração", "exclusão"};
    const bool inserted = p.kind == cache::ChangeKind::Inserted;
    const QVariant key = inserted ? m_store.value(p.row, m_key) : p.old[size_t(m_key)];
    return QStringLiteral("%1 do registro %2 = %3 em %4")
        .arg(QString::fromUtf8(kinds[int(p.kind)]), m_fields[size_t(m_key)].name, key.toString(),
             m_table);
}

DbError TableCache::refused(const cache::PendingChange &p, const DbError &reason) const
{
    return DbError(QStringLiteral("O servidor recusou a gravação. %1\nNenhuma alteração foi "
                                  "gravada.")
                       .arg(reason.message()),
                   QStringLiteral("%1: %2").arg(describe(p), reason.details()), reason.kind());
}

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

void TableCache::sendPending()
{
    QSqlDatabase db = m_conn->database();
    QStringList cols, where, sets, marks;
    for (int f = 0; f < m_store.columnCount(); ++f) {
        const QString &n = m_fields[size_t(f)].name;
        cols << n;
        marks << QStringLiteral("?");
        sets << n + QStringLiteral(" = ?");
        // The key is required, so never null: plain equality lets its index find the row; the
        // other columns may be null on either side.
        where << n +
                     (f == m_key ? QStringLiteral(" = ?") : QStringLiteral(" IS NOT DISTINCT FROM ?"));
    }
    const QString whereSql = where.join(QStringLiteral(" AND "));
    const QString insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const QString updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(m_table, sets.join(QLatin1Char(',')), whereSql);
    const QString deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, whereSql);

    noteChange();
    Transaction *tx = Transaction::current(*m_conn);
    std::vector<std::pair<int, int>> reassigned; ///< (taken code, code stored)
    {
        QSqlQuery ins(db), upd(db), del(db);
        bool insReady = false, updReady = false, delReady = false;
        auto fail = [&](const DbError &error) {
            ins.finish();
            upd.finish();
            del.finish();
            // Statements before this one ran: the whole transaction must not commit.
            tx->markFailed();
            throw error;
        };
        auto prepare = [&](QSqlQuery &q, bool &ready, const QString &sql) {
            if (!ready && !q.prepare(sql))
                fail(sqlError(q.lastError(), m_conn->databasePath()));
            ready = true;
        };
        const bool integerCode = m_fields[size_t(m_key)].type == FieldType::Integer;
        for (const cache::PendingChange &p : m_pending) {
            for (int attempt = 1;; ++attempt) {
                QSqlQuery *q = nullptr;
                if (p.kind == cache::ChangeKind::Inserted) {
                    prepare(ins, insReady, insertSql);
                    q = &ins;
                    for (const QVariant &v : m_store.row(p.row))
                        q->addBindValue(v);
                } else if (p.kind == cache::ChangeKind::Modified) {
                    prepare(upd, updReady, updateSql);
                    q = &upd;
                    for (const QVariant &v : m_store.row(p.row))
                        q->addBindValue(v);
                    for (const QVariant &v : p.old)
                        q->addBindValue(v);
                } else {
                    prepare(del, delReady, deleteSql);
                    q = &del;
                    for (const QVariant &v : p.old)
                        q->addBindValue(v);
                }
                if (!q->exec()) {
                    const QSqlError error = q->lastError();
                    if (p.kind == cache::ChangeKind::Inserted && integerCode && codeTaken(error, m_fields[size_t(m_key)].name) &&
                        mayMoveCode(p.row)) {
                        // Another program saved a row under this code since the cache was
                        // read: the failed statement changed nothing, so the row takes a free
                        // code and goes again.
                        if (attempt >= kCodeAttempts)
                            fail(DbError(QStringLiteral(
                                "Outro programa está gravando registros novos ao mesmo tempo e "
                                "não foi possível obter um código livre para o novo registro. "
                                "Nada foi gravado; o que foi digitado foi mantido. Tente "
                                "salvar novamente."), describe(p), DbError::DuplicateKey));
                        const int taken = m_store.value(p.row, m_key).toInt();
                        int fresh = 0;
                        try {
                            fresh = codeAbove(taken);
                        } catch (const DbError &e) {
                            fail(e);
                        }
                        reassignCode(p.row, fresh);
                        reassigned.emplace_back(taken, fresh);
                        continue;
                    }
                    fail(refused(p, sqlError(error, m_conn->databasePath())));
                } else if (q->numRowsAffected() != 1) {
                    fail(refused(p, DbError(QStringLiteral("O registro foi alterado ou excluído "
                                                           "por outro programa desde a última "
                                                           "leitura."),
                                            QStringLiteral("nenhuma linha com os valores lidos"),
                                            DbError::RowConflict)));
                }
                break;
            }
        }
    }
    m_pending.clear();
    // In order: a row moved twice reports both moves.
    for (const auto &[taken, fresh] : reassigned)
        emit codeReassigned(taken, fresh);
}

bool TableCache::mayMoveCode(int physRow) const
{
    return m_chosenCodes.contains(physRow) && !m_store.anotherRowHolds(m_key, physRow);
}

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
