/*
 * Exercises Transaction together with TableCache on one test database. Each slot fills one or two
 * caches, applies their pending changes inside a Transaction scope, then checks both the server's
 * rows and what the caches still hold. A commit stores every cache's work at once. A scope left
 * without commit, an explicit rollback or a refused apply undoes the server side and gives each
 * cache back its pending changes, open state and rows. A Transaction opened while another is live
 * on the same connection joins it, and saveRow and deleteRow put the cache back when their effects
 * callback throws.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowactions.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "support/testdb.h"

#include <QtTest>

#include <memory>

using namespace lx;

using test::addType;

/// Two caches on one connection, as a user action touches them: expense types and receipt
/// types stand for any pair of tables.
class TstTransaction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commitStoresEveryCacheTogether();
    void rollbackKeepsEveryChangePending();
    void refusalInSecondCacheUndoesFirst();
    void changesInsideAreUndoneOnRollback_data();
    void changesInsideAreUndoneOnRollback();
    void rowBeingInsertedInsideGoesOnRollback();
    void joinedTransactionFollowsTheOuter_data();
    void joinedTransactionFollowsTheOuter();
    void cacheReadInsideIsClosedOnRollback();
    void cacheGoneBeforeTheEndIsLeftOut();
    void saveRowKeepsTypingWhenEffectsFail();
    void saveRowKeepsAChosenCodeMovable_data();
    void saveRowKeepsAChosenCodeMovable();
    void saveRowDropClosesTheCache();
    void deleteRowBringsTheRowBackWhenEffectsFail();

private:
    // Reads the server through the test database rather than through a cache; inside an open
    // Transaction it still reports rows applied but not committed as absent, as
    // joinedTransactionFollowsTheOuter checks.
    int count(const QString &table) const
    {
        return m_db->scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    // Description stored on the server for one code; when no row has that code the null result
    // turns into an empty string.
    QString typeName(int code) const
    {
        return m_db->scalar("select TGADESCRICAO from TTIPOGASTO where TGACODIGO = ?", {code})
            .toString();
    }

    // Created before the connection it hands out, and released after it in cleanup.
    std::unique_ptr<test::TestDb> m_db;
    std::unique_ptr<Connection> m_conn;
    // Both caches share m_conn, so one Transaction on it covers the work of both.
    std::unique_ptr<TableCache> m_types;
    std::unique_ptr<TableCache> m_receiptTypes;
};

void TstTransaction::initTestCase()
{
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstTransaction::init()
{
    // A fresh database per test function, so no rows or pending changes leak between cases.
    m_db = std::make_unique<test::TestDb>();
    m_conn = m_db->connect();
    m_types = std::make_unique<TableCache>(m_conn.get(), "TTIPOGASTO");
    m_receiptTypes = std::make_unique<TableCache>(m_conn.get(), "TTIPORECEB");
    // Opened before any test body runs, so these caches count as read before every Transaction;
    // cacheReadInsideIsClosedOnRollback tells them apart from caches read inside.
    m_types->open();
    m_receiptTypes->open();
}

void TstTransaction::cleanup()
{
    // The caches were built on the raw pointer from m_conn, so they are released before the
    // connection, and the connection before the database that made it.
    m_types.reset();
    m_receiptTypes.reset();
    m_conn.reset();
    m_db.reset();
}

void TstTransaction::commitStoresEveryCacheTogether()
{
    addType(*m_types, 1, "Mercado");
    m_receiptTypes->insert();
    m_receiptTypes->setValue("TRECODIGO", 1);
    m_receiptTypes->setValue("TREDESCRICAO", "Salário");
    m_receiptTypes->post();
    {
        // Both applies run under one scope; the counts below show both tables stored only once
        // commit is reached.
        Transaction tx(*m_conn);
        m_types->applyUpdates();
        m_receiptTypes->applyUpdates();
        tx.commit();
    }
    QCOMPARE(count("TTIPOGASTO"), 1);
    QCOMPARE(count("TTIPORECEB"), 1);
    // A commit clears the pending lists for good, unlike a rollback.
    QCOMPARE(m_types->pendingCount(), 0);
    QCOMPARE(m_receiptTypes->pendingCount(), 0);
}

void TstTransaction::rollbackKeepsEveryChangePending()
{
    // Written directly, bypassing the cache, then reread so the cache holds it as a stored row.
    m_db->exec("insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (1, 'Luz')");
    m_types->refresh();
    addType(*m_types, 2, "Água");
    QVERIFY(m_types->locate("TGACODIGO", {1}));
    m_types->edit();
    m_types->setValue("TGADESCRICAO", "Energia");
    m_types->post();
    // Two pending: the insert of code 2 and the edit of code 1.
    QCOMPARE(m_types->pendingCount(), 2);
    {
        Transaction tx(*m_conn);
        m_types->applyUpdates();
        // Inside the scope an apply empties the pending list, but only until the scope ends.
        QCOMPARE(m_types->pendingCount(), 0);
        // No commit: the scope ends as an error would end it.
    }
    // After the rollback the server keeps only the original row with its old name, and both
    // changes are pending again.
    QCOMPARE(count("TTIPOGASTO"), 1);
    QCOMPARE(typeName(1), QString("Luz"));
    QCOMPARE(m_types->pendingCount(), 2);
    // The changes given back reach the server as they were meant to.
    m_types->applyUpdates();
    QCOMPARE(count("TTIPOGASTO"), 2);
    QCOMPARE(typeName(1), QString("Energia"));
    QCOMPARE(typeName(2), QString("Água"));
}

void TstTransaction::refusalInSecondCacheUndoesFirst()
{
    m_db->exec("insert into TTIPORECEB (TRECODIGO, TREDESCRICAO) values (1, 'Aluguel')");
    m_receiptTypes->refresh();
    // Changed elsewhere after it was read: the cache's update no longer finds it.
    m_db->exec("update TTIPORECEB set TREDESCRICAO = 'Outro' where TRECODIGO = 1");
    // Applied first, and stored only if the second cache's apply also goes through.
    addType(*m_types, 1, "Mercado");
    m_receiptTypes->edit();
    m_receiptTypes->setValue("TREDESCRICAO", "Aluguéis");
    m_receiptTypes->post();
    // Set only in the catch, so the test fails if the stale edit goes through.
    bool refused = false;
    try {
        Transaction tx(*m_conn);
        m_types->applyUpdates();
        m_receiptTypes->applyUpdates();
        tx.commit();
    } catch (const DbError &e) {
        refused = true;
        // The error's details name the refusing table, so a caller can tell which cache failed.
        QVERIFY2(e.details().contains("TTIPORECEB"), qPrintable(e.details()));
    }
    QVERIFY(refused);
    QCOMPARE(count("TTIPOGASTO"), 0);
    QCOMPARE(m_types->pendingCount(), 1);
    QCOMPARE(m_receiptTypes->pendingCount(), 1);
    // A caller that swallows the refusal still cannot commit half of the work.
    {
        Transaction tx(*m_conn);
        m_types->applyUpdates();
        // Once an apply inside the scope has been refused, commit throws even though the exception
        // was caught and the first cache's apply succeeded.
        try {
            m_receiptTypes->applyUpdates();
        } catch (const DbError &) {
        }
        QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
    }
    // Still nothing stored, and the first cache's row is pending again after the second rollback.
    QCOMPARE(count("TTIPOGASTO"), 0);
    QCOMPARE(m_types->pendingCount(), 1);
}

// Five cases: the starting pending change is either a new row 7 or a renamed stored row 7; the
// action inside then edits, deletes or adds rows, and nameAtEnd is always the name from before the
// action, since the inside change must vanish.
void TstTransaction::changesInsideAreUndoneOnRollback_data()
{
    QTest::addColumn<bool>("onServer");     // the row exists on the server before the action
    QTest::addColumn<QString>("inside");    // what the action does after its first apply
    QTest::addColumn<QString>("nameAtEnd"); // on the server once the cache applies again
    // Before the action the cache holds one pending change: the new row, or a changed name.
    QTest::newRow("new row, changed inside") << false << "edit"
                                             << "Gás";
    QTest::newRow("new row, deleted inside") << false << "delete"
                                             << "Gás";
    QTest::newRow("changed row, changed inside") << true << "edit"
                                                 << "Gás de botijão";
    QTest::newRow("changed row, deleted inside") << true << "delete"
                                                 << "Gás de botijão";
    QTest::newRow("new rows added inside") << false << "insert"
                                           << "Gás";
}

void TstTransaction::changesInsideAreUndoneOnRollback()
{
    QFETCH(bool, onServer);
    QFETCH(QString, inside);
    QFETCH(QString, nameAtEnd);
    if (onServer) {
        m_db->exec("insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (7, 'Gás')");
        m_types->refresh();
        m_types->edit();
        m_types->setValue("TGADESCRICAO", "Gás de botijão");
        m_types->post();
    } else {
        addType(*m_types, 7, "Gás");
    }
    // Taken after the starting change, so it counts row 7 whichever way it was made.
    const int rowsBefore = m_types->recordCount();
    {
        Transaction tx(*m_conn);
        // This first apply sends the starting change; the second apply below sends the inside
        // change in the same scope.
        m_types->applyUpdates();
        QVERIFY(m_types->locate("TGACODIGO", {7}));
        if (inside == "edit") {
            m_types->edit();
            m_types->setValue("TGADESCRICAO", "Gás encanado");
            m_types->post();
        } else if (inside == "delete") {
            m_types->remove();
        } else {
            addType(*m_types, 8, "Luz");
            addType(*m_types, 9, "Água");
        }
        // The scope then ends without commit, rolling back both applies.
        m_types->applyUpdates();
    }
    // Back to what it held before the action: the same rows, the one change pending.
    QCOMPARE(count("TTIPOGASTO"), onServer ? 1 : 0);
    QCOMPARE(m_types->state(), TableCache::Browse);
    QCOMPARE(m_types->recordCount(), rowsBefore);
    QCOMPARE(m_types->pendingCount(), 1);
    QVERIFY(m_types->locate("TGACODIGO", {7}));
    QCOMPARE(m_types->value("TGADESCRICAO").toString(), nameAtEnd);
    QVERIFY(!m_types->locate("TGACODIGO", {8}));
    // 8, not 10: codes 8 and 9 added inside went with the rollback, leaving 7 as the highest code.
    QCOMPARE(m_types->nextCode("TGACODIGO"), 8);
    // Applying again stores exactly the starting change, once.
    m_types->applyUpdates();
    QCOMPARE(count("TTIPOGASTO"), 1);
    QCOMPARE(typeName(7), nameAtEnd);
}

void TstTransaction::rowBeingInsertedInsideGoesOnRollback()
{
    {
        Transaction tx(*m_conn);
        addType(*m_types, 1, "Mercado");
        m_types->applyUpdates();
        m_types->insert(); // the action fails before this row is posted
        m_types->setValue("TGACODIGO", 2);
    }
    // The unposted insert is cancelled and applied row 1 leaves the cache, since the rollback
    // returns it to its state before the scope: empty, nothing pending.
    QCOMPARE(m_types->state(), TableCache::Browse);
    QCOMPARE(m_types->recordCount(), 0);
    QCOMPARE(m_types->pendingCount(), 0);
    QCOMPARE(count("TTIPOGASTO"), 0);
}

void TstTransaction::joinedTransactionFollowsTheOuter_data()
{
    // In both rows stored equals innerCommits, since an inner scope that ends without commit
    // spoils the outer one.
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("stored");
    QTest::newRow("inner commits: the outer stores") << true << true;
    QTest::newRow("inner rolls back: the outer cannot commit") << false << false;
}

void TstTransaction::joinedTransactionFollowsTheOuter()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, stored);
    addType(*m_types, 1, "Mercado");
    addType(*m_types, 2, "Farmácia");
    {
        Transaction outer(*m_conn);
        {
            Transaction inner(*m_conn);
            // A second Transaction on a connection that already has one joins it instead of
            // starting its own.
            QVERIFY(inner.isJoined());
            m_types->applyUpdates();
            if (innerCommits)
                inner.commit();
        }
        // Only the outer one ends the server's transaction.
        QCOMPARE(count("TTIPOGASTO"), 0);
        // When the inner scope ended without commit, the outer commit throws DbError and the outer
        // scope then rolls back.
        if (stored)
            outer.commit();
        else
            QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    }
    QCOMPARE(count("TTIPOGASTO"), stored ? 2 : 0);
    // Pending changes come back to the cache only when the whole transaction fails.
    QCOMPARE(m_types->pendingCount(), stored ? 0 : 2);
}

void TstTransaction::cacheReadInsideIsClosedOnRollback()
{
    // Made outside the scope but opened inside it, so the rollback closes it as well: what counts
    // is when a cache is read, not where it lives.
    TableCache summaries(m_conn.get(), "TCAIXAMES");
    {
        Transaction tx(*m_conn);
        addType(*m_types, 1, "Mercado");
        m_types->applyUpdates();
        // Read inside: it would show what the rollback undoes.
        TableCache again(m_conn.get(), "TTIPOGASTO");
        again.open();
        QCOMPARE(again.recordCount(), 1);
        summaries.open();
        // An explicit rollback before the scope ends; closing the caches read inside keeps them
        // from showing rows the server no longer has.
        tx.rollback();
        QVERIFY(!again.isOpen());
        QVERIFY(!summaries.isOpen());
    }
    // A cache read before the transaction keeps its rows, back as they were.
    QVERIFY(m_types->isOpen());
    // m_types goes back to empty with nothing pending, as before the scope, because its row was
    // both added and applied inside.
    QCOMPARE(m_types->recordCount(), 0);
    QCOMPARE(m_types->pendingCount(), 0);
}

void TstTransaction::cacheGoneBeforeTheEndIsLeftOut()
{
    // Pending before the scope, so the rollback must give it back to m_types.
    addType(*m_types, 2, "Farmácia");
    {
        Transaction tx(*m_conn);
        {
            // Destroyed inside the scope, so the Transaction must not reach it when it rolls back
            // at the end.
            TableCache again(m_conn.get(), "TTIPOGASTO");
            again.open();
            addType(again, 1, "Mercado");
            again.applyUpdates();
        }
        m_types->applyUpdates();
        // Rolled back as the scope ends: only the cache still there is told.
    }
    QCOMPARE(count("TTIPOGASTO"), 0);
    // Row 2 is pending again; row 1, applied through the destroyed cache, is not on the server.
    QCOMPARE(m_types->pendingCount(), 1);
}

void TstTransaction::saveRowKeepsTypingWhenEffectsFail()
{
    addType(*m_types, 1, "Mercado");
    m_types->applyUpdates();
    m_types->insert();
    m_types->setValue("TGACODIGO", 2);
    m_types->setValue("TGADESCRICAO", "Farmácia");
    // The callback stands for effects run with the save; its throw must undo the store and, with
    // Reedit, put the row back into editing with its typed values.
    QVERIFY_THROWS_EXCEPTION(DbError, saveRow(*m_types, OnRefusal::Reedit,
                                              [] { throw DbError("o resumo foi recusado"); }));
    // Only row 1 from before; row 2's store was undone.
    QCOMPARE(count("TTIPOGASTO"), 1);
    QVERIFY(m_types->isEditing());
    QCOMPARE(m_types->value("TGACODIGO").toInt(), 2);
    QCOMPARE(m_types->value("TGADESCRICAO").toString(), QString("Farmácia"));
    // Saved again once nothing fails, the row reaches the server once.
    saveRow(*m_types, OnRefusal::Reedit);
    QCOMPARE(count("TTIPOGASTO"), 2);
    QCOMPARE(m_types->pendingCount(), 0);
}

void TstTransaction::saveRowKeepsAChosenCodeMovable_data()
{
    QTest::addColumn<bool>("hidden"); // a search hides the new row, which is then typed anew
    QTest::newRow("row shown") << false;
    QTest::newRow("row hidden by the search") << true;
}

// A save refused for another reason leaves the new row being edited; when another program
// then takes its code, the next save still stores it under a free one.
void TstTransaction::saveRowKeepsAChosenCodeMovable()
{
    QFETCH(bool, hidden);
    addType(*m_types, 1, "Mercado");
    m_types->applyUpdates();
    if (hidden) {
        // The filter hides row 1 and also the new row, whose name does not match.
        m_types->setFilter("UPPER(TGADESCRICAO) LIKE UPPER('%mercado%')");
        m_types->setFiltered(true);
    }
    // Code 1 is stored, so the next code is 2, even with row 1 filtered out.
    QCOMPARE(m_types->insertWithNextCode("TGACODIGO"), 2);
    m_types->setValue("TGADESCRICAO", "Farmácia");
    QVERIFY_THROWS_EXCEPTION(DbError, saveRow(*m_types, OnRefusal::Reedit,
                                              [] { throw DbError("o resumo foi recusado"); }));
    // The code was picked by insertWithNextCode rather than typed, so the cache may still move it.
    QVERIFY(m_types->isCodeChosen());
    // Another writer takes code 2 after the refused save.
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'do outro programa')");

    saveRow(*m_types, OnRefusal::Reedit);

    // The other writer's row keeps 2, and the new row moves to 3, the next free code.
    QCOMPARE(typeName(2), QString("do outro programa"));
    QCOMPARE(typeName(3), QString("Farmácia"));
    QCOMPARE(count("TTIPOGASTO"), 3);
}

void TstTransaction::saveRowDropClosesTheCache()
{
    m_types->insert();
    m_types->setValue("TGACODIGO", 1);
    QVERIFY_THROWS_EXCEPTION(DbError,
                             saveRow(*m_types, OnRefusal::Drop, [] { throw DbError("recusado"); }));
    QVERIFY(!m_types->isOpen());
    QCOMPARE(count("TTIPOGASTO"), 0);
}

void TstTransaction::deleteRowBringsTheRowBackWhenEffectsFail()
{
    m_db->exec("insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (1, 'Luz')");
    m_types->refresh();
    // The callback's throw must bring row 1 back both on the server and in the cache, with no
    // delete left pending.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             deleteRow(*m_types, [] { throw DbError("o resumo foi recusado"); }));
    QCOMPARE(count("TTIPOGASTO"), 1);
    QCOMPARE(m_types->recordCount(), 1);
    QCOMPARE(m_types->pendingCount(), 0);
}

// Runs the slots with a non-GUI application object.
QTEST_GUILESS_MAIN(TstTransaction)
#include "tst_transaction.moc"
