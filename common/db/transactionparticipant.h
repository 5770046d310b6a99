#pragma once

namespace lx {

/// What holds, besides the server, the work of a Transaction: a cache's rows and pending
/// changes. It joins the transaction open on its connection (Transaction::enlist) before it
/// first changes inside it, keeping what it must give back on a rollback, and is told once how
/// the transaction ended. One that goes away first leaves it (Transaction::withdraw).
class TransactionParticipant
{
public:
    /// The transaction committed: what was kept for a rollback may go.
    virtual void transactionCommitted() = 0;
    /// The transaction rolled back: back to what was held before it.
    virtual void transactionRolledBack() = 0;

protected:
    ~TransactionParticipant() = default;
};

} // namespace lx
