/*
 * Runs transactions that nest by joining: only the first Transaction on a connection opens a
 * database transaction and registers itself as the connection's open one; later ones only become
 * active. A joined one's commit ends just itself, while its rollback marks the outer one failed,
 * so the outer commit rolls back and throws. When the outer one ends it clears the connection's
 * registration, then tells each enlisted participant the outcome.
 */
#include "db/transaction.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/transactionparticipant.h"

#include <QSqlError>

#include <algorithm>

namespace lx {

Transaction *Transaction::current(const Connection &connection)
{
    return connection.openTransaction();
}

Transaction::Transaction(Connection &connection) : m_conn(connection)
{
    // A transaction already open on the connection is joined without touching the database.
    if (m_conn.openTransaction()) {
        m_active = true;
        return;
    }
    m_conn.ensureOpen();
    QSqlDatabase db = m_conn.database();
    // Failing here throws before m_active is set, so the destructor does nothing.
    if (!db.transaction())
        throw sqlError(db.lastError(), m_conn.databasePath());
    m_outer = true;
    m_active = true;
    m_conn.setOpenTransaction(this);
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("A transação já terminou."));
    if (!m_outer) {
        m_active = false;
        return;
    }
    // Rolling back before throwing lets participants restore their state.
    if (m_failed) {
        rollback();
        throw DbError(QStringLiteral("Uma parte da operação falhou; nada foi gravado."));
    }
    QSqlDatabase db = m_conn.database();
    if (!db.commit()) {
        // The error is kept before rollback, which may replace lastError.
        const QSqlError err = db.lastError();
        rollback();
        throw sqlError(err, m_conn.databasePath());
    }
    end(true);
}

void Transaction::rollback()
{
    // Rolling back an ended transaction does nothing, so commit followed by the destructor is
    // fine.
    if (!m_active)
        return;
    if (!m_outer) {
        m_active = false;
        if (Transaction *outer = current(m_conn))
            outer->markFailed();
        return;
    }
    // The server's rollback result is not checked; participants are told either way.
    m_conn.database().rollback();
    end(false);
}

void Transaction::enlist(TransactionParticipant *participant)
{
    // Enlisting twice keeps one entry, so a participant is told once.
    if (std::find(m_participants.begin(), m_participants.end(), participant) ==
        m_participants.end())
        m_participants.push_back(participant);
}

void Transaction::withdraw(TransactionParticipant *participant)
{
    m_participants.erase(
        std::remove(m_participants.begin(), m_participants.end(), participant),
        m_participants.end());
}

void Transaction::end(bool committed)
{
    m_active = false;
    m_failed = false;
    // Cleared before telling participants, so one that starts a Transaction in its handler opens a
    // fresh outer one.
    m_conn.setOpenTransaction(nullptr);
    // One at a time from the list: a participant told may make another one withdraw.
    while (!m_participants.empty()) {
        TransactionParticipant *p = m_participants.front();
        m_participants.erase(m_participants.begin());
        if (committed)
            p->transactionCommitted();
        else
            p->transactionRolledBack();
    }
}

} // namespace lx
