/*
 * Exercises TableCache against a live Firebird server. The cache holds one table's rows and keeps
 * inserts, edits and deletes as pending changes until applyUpdates sends them. init gives each
 * test a fresh TestDb and connection. m_db->exec and scalar act as another program writing behind
 * the cache's back. The tests cover choosing codes for new rows and moving a code that was taken
 * meanwhile, conflicts and their messages, rollback through Transaction, validation, navigation
 * and its signals, filters, lookups into another cache, and CacheModel following the cache. main
 * sets a Brazilian Portuguese locale so the formatted values the model test expects match.
 */
#include "db/cachemodel.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "support/testdb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lx;

using test::addType;

class TstTableCache : public QObject
{
    Q_OBJECT
private slots:
    // Skips every test of the class at once when no server is configured, instead of each test
    // failing on connect.
    void initTestCase();
    void init();
    void cleanup();

    void newCodeByWalk_data();
    void newCodeByWalk();
    void newCodeByServer();
    void insertUpdateDeleteRoundTrip();
    void changedOnServerIsRefusedAndKept();
    void refusedSecondChangeLeavesNothing();
    void newRowCodeTakenMeanwhile_data();
    void newRowCodeTakenMeanwhile();
    void newRowCodeTakenAtEveryAttemptGivesUp();
    void movedCodeComesBackOnRollback();
    void typedCodeTakenMeanwhileIsRefused_data();
    void typedCodeTakenMeanwhileIsRefused();
    void nullOldValuesFindTheirRow();
    void deletingUnappliedInsertSendsNothing();
    void textIsCutToSize();
    void requiredFieldNamesTheColumn();
    void editOnEmptyCacheInserts();
    void deleteOnEmptyCacheFails();
    void setValueOutsideEditFails();
    void locate_data();
    void locate();
    void settleOnMove_data();
    void settleOnMove();
    void navigationAndEnd();
    void currentRowAnnouncedOnce_data();
    void currentRowAnnouncedOnce();
    void filterKeepsAcrossReopenAndHidesPostedRow();
    void lookupFieldCutTo20();
    void modelFollowsCache();

private:
    std::unique_ptr<test::TestDb> m_db;
    std::unique_ptr<Connection> m_conn;
};

void TstTableCache::initTestCase()
{
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstTableCache::init()
{
    m_db = std::make_unique<test::TestDb>();
    m_conn = m_db->connect();
}

void TstTableCache::cleanup()
{
    // The connection is released before the TestDb that produced it, so it is never left pointing
    // at a database that is already gone.
    m_conn.reset();
    m_db.reset();
}

// The next code is one above the highest code in the cache, or 1 when there is none above zero.
// {1,2,7} gives 8 and {3,1,2} gives 4, so order does not matter. {0,-5} gives 1.
void TstTableCache::newCodeByWalk_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QList<int>{} << QString() << 1;
    QTest::newRow("1 2 7") << QList<int>{1, 2, 7} << QString() << 8;
    QTest::newRow("3 1 2") << QList<int>{3, 1, 2} << QString() << 4;
    QTest::newRow("0 and -5") << QList<int>{0, -5} << QString() << 1;
    // The filter shows only code 1, yet the result is 10, one above the hidden 9, so the walk
    // covers every cached row and not just the visible ones.
    QTest::newRow("filter hides the highest")
        << QList<int>{1, 2, 9} << QString("(TGACODIGO = '1')") << 10;
}

void TstTableCache::newCodeByWalk()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, filter);
    QFETCH(int, expected);
    for (int c : codes)
        m_db->exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, 'x')", {c});
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    if (!filter.isEmpty()) {
        cache.setFilter(filter);
        cache.setFiltered(true);
        QCOMPARE(cache.recordCount(), 1);
    }
    // insertWithNextCode enters Insert state, writes the code into the key column and returns it.
    QCOMPARE(cache.insertWithNextCode("TGACODIGO"), expected);
    QCOMPARE(cache.state(), TableCache::Insert);
    QCOMPARE(cache.value("TGACODIGO").toInt(), expected);
}

// insertWithServerCode takes the query's result plus one. On an empty table max is NULL and the
// code is 1. After code 41 is stored behind the cache, the result is 42, so the server is asked
// and the cached rows are not used.
void TstTableCache::newCodeByServer()
{
    TableCache cache(m_conn.get(), "TCONTATO");
    cache.open();
    QCOMPARE(cache.insertWithServerCode("select max(TCONTATO.CODIGO) from TCONTATO", "CODIGO"), 1);
    cache.cancel();
    m_db->exec("INSERT INTO TCONTATO (CODIGO, NOME) VALUES (41, 'Ana')");
    QCOMPARE(cache.insertWithServerCode("select max(TCONTATO.CODIGO) from TCONTATO", "CODIGO"), 42);
}

void TstTableCache::insertUpdateDeleteRoundTrip()
{
    TableCache cache(m_conn.get(), "TGASTO");
    cache.open();
    cache.insert();
    cache.setValue("GASCODIGO", 1);
    cache.setValue("GASVALOR", 12.5);
    cache.setValue("GASDATA", QDate(2024, 3, 15));
    cache.setValue("GASDESCRICAO", QString("Pão de queijo"));
    cache.setValue("GASMES", 3);
    cache.setValue("GASANO", 2024);
    cache.post();
    // post only moves the change into the pending list; the server sees nothing until
    // applyUpdates, which empties the list.
    QCOMPARE(cache.pendingCount(), 1);
    cache.applyUpdates();
    QCOMPARE(cache.pendingCount(), 0);
    QCOMPARE(m_db->scalar("SELECT GASDESCRICAO FROM TGASTO WHERE GASCODIGO = 1").toString(),
             QString("Pão de queijo"));
    QCOMPARE(m_db->scalar("SELECT GASDATA FROM TGASTO").toDate(), QDate(2024, 3, 15));

    cache.edit();
    cache.setValue("GASVALOR", 99.75);
    cache.post();
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT GASVALOR FROM TGASTO WHERE GASCODIGO = 1").toDouble(), 99.75);

    cache.refresh();
    QCOMPARE(cache.recordCount(), 1);
    QCOMPARE(cache.value("GASVALOR").toDouble(), 99.75);
    // remove drops the row from the cache's rows at once, but the DELETE reaches the server only
    // at the next applyUpdates.
    cache.remove();
    QCOMPARE(cache.recordCount(), 0);
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TGASTO").toInt(), 0);
}

void TstTableCache::changedOnServerIsRefusedAndKept()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    // The row changes on the server after the read, so the cache's old values no longer match when
    // the edit is sent.
    m_db->exec("UPDATE TTIPOGASTO SET TGADESCRICAO = 'Energia' WHERE TGACODIGO = 1");

    cache.edit();
    cache.setValue("TGADESCRICAO", QString("Luz elétrica"));
    cache.post();
    try {
        cache.applyUpdates();
        QFAIL("a change to a row changed elsewhere must be refused");
    } catch (const DbError &e) {
        // The user reads what happened; the details say which change it was.
        QCOMPARE(e.kind(), DbError::RowConflict);
        QVERIFY2(e.message().contains("alterado ou excluído por outro programa"),
                 qPrintable(e.message()));
        QVERIFY2(e.details().contains("alteração do registro TGACODIGO = 1 em TTIPOGASTO"),
                 qPrintable(e.details()));
    }
    // Nothing typed is lost; the server keeps its own value.
    QCOMPARE(cache.pendingCount(), 1);
    // A refused apply keeps both the typed value and the pending change, so the user can see the
    // conflict and decide what to do.
    QCOMPARE(cache.value("TGADESCRICAO").toString(), QString("Luz elétrica"));
    QCOMPARE(m_db->scalar("SELECT TGADESCRICAO FROM TTIPOGASTO").toString(), QString("Energia"));
    // refresh rereads the row, and the cache then shows the server's value.
    cache.refresh();
    QCOMPARE(cache.value("TGADESCRICAO").toString(), QString("Energia"));
}

void TstTableCache::refusedSecondChangeLeavesNothing()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'Água')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    m_db->exec("DELETE FROM TTIPOGASTO WHERE TGACODIGO = 2");

    // The insert of code 3 would succeed alone. Its absence after the failed apply shows that the
    // pending changes go to the server all together or not at all, and both stay pending.
    addType(cache, 3, "Gás"); // first change: fine on its own
    QVERIFY(cache.locate("TGACODIGO", {2}));
    cache.remove(); // second change: its row is gone on the server
    QVERIFY_THROWS_EXCEPTION(DbError, cache.applyUpdates());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO WHERE TGACODIGO = 3").toInt(), 0);
    QCOMPARE(cache.pendingCount(), 2);

    // A code the cache itself shows, typed again, is refused the same way, with the server's
    // reason: only a code another program took since the read is replaced.
    cache.refresh();
    // Code 1 is already in the cache's own rows. The server refuses it as DuplicateKey and the
    // cache does not move it to a free code.
    addType(cache, 1, "Outra luz");
    try {
        cache.applyUpdates();
        QFAIL("a duplicate code must be refused");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::DuplicateKey);
        QVERIFY2(e.details().contains("inclusão"), qPrintable(e.details()));
    }
}

void TstTableCache::newRowCodeTakenMeanwhile_data()
{
    QTest::addColumn<QList<int>>("read");   // codes on the server when the cache reads
    QTest::addColumn<QList<int>>("behind"); // codes another program stores after that
    QTest::addColumn<bool>("askServer");    // the code from select max, as the agenda does
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stored");
    // Read {1,2} gives code 3. Another program then stores 3, so the row is saved as 4.
    QTest::newRow("next code taken") << QList<int>{1, 2} << QList<int>{3} << false << 3 << 4;
    // Read {1} gives code 2. Later rows {2,3,4,9} push the stored code to 10, one above the
    // server's highest, not into the gap at 5.
    QTest::newRow("several taken, with gaps")
        << QList<int>{1} << QList<int>{2, 3, 4, 9} << false << 2 << 10;
    QTest::newRow("empty table") << QList<int>{} << QList<int>{1} << false << 1 << 2;
    // select max over {1,5} gives 6. Another program then takes 6, so the row is saved as 7.
    QTest::newRow("server code taken before the save")
        << QList<int>{1, 5} << QList<int>{6} << true << 6 << 7;
}

void TstTableCache::newRowCodeTakenMeanwhile()
{
    QFETCH(QList<int>, read);
    QFETCH(QList<int>, behind);
    QFETCH(bool, askServer);
    QFETCH(int, chosen);
    QFETCH(int, stored);
    for (int code : read)
        m_db->exec("INSERT INTO TTIPOGASTO VALUES (?, 'lido')", {code});
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    // codeReassigned reports the chosen code and the code actually stored; it must fire exactly
    // once per moved row.
    QSignalSpy moved(&cache, &TableCache::codeReassigned);
    const int code =
        askServer ? cache.insertWithServerCode("select max(TGACODIGO) from TTIPOGASTO", "TGACODIGO")
                  : cache.insertWithNextCode("TGACODIGO");
    QCOMPARE(code, chosen);
    cache.setValue("TGADESCRICAO", QString("digitado"));
    cache.post();
    for (int c : behind)
        m_db->exec("INSERT INTO TTIPOGASTO VALUES (?, 'do outro programa')", {c});

    cache.applyUpdates();

    QCOMPARE(cache.pendingCount(), 0);
    QCOMPARE(cache.value("TGACODIGO").toInt(), stored);
    QCOMPARE(cache.value("TGADESCRICAO").toString(), QString("digitado"));
    QCOMPARE(m_db->scalar("SELECT TGADESCRICAO FROM TTIPOGASTO WHERE TGACODIGO = ?", {stored})
                 .toString(),
             QString("digitado"));
    for (int c : behind)
        QCOMPARE(
            m_db->scalar("SELECT TGADESCRICAO FROM TTIPOGASTO WHERE TGACODIGO = ?", {c}).toString(),
            QString("do outro programa"));
    // The total is every earlier row plus the one new row, so nothing written by the other program
    // was overwritten or dropped.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO").toInt(),
             int(read.size() + behind.size() + 1));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved[0][0].toInt(), chosen);
    QCOMPARE(moved[0][1].toInt(), stored);
}

// Another program takes each code just before this one stores its row under it: the save
// gives up after the last attempt, keeps nothing on the server and keeps the row as typed.
void TstTableCache::newRowCodeTakenAtEveryAttemptGivesUp()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    // Before each insert of the typed row, the trigger commits a row with the same code in an
    // autonomous transaction. That row survives even though the cache's own insert then fails on
    // the duplicate, so every attempt collides.
    m_db->exec("CREATE TRIGGER TTIPOGASTO_TAKE FOR TTIPOGASTO BEFORE INSERT AS "
               "BEGIN IF (NEW.TGADESCRICAO = 'digitado') THEN "
               "IN AUTONOMOUS TRANSACTION DO "
               "INSERT INTO TTIPOGASTO VALUES (NEW.TGACODIGO, 'do outro programa'); END");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    QSignalSpy moved(&cache, &TableCache::codeReassigned);
    QCOMPARE(cache.insertWithNextCode("TGACODIGO"), 2);
    cache.setValue("TGADESCRICAO", QString("digitado"));
    cache.post();
    // Attempts start at 2 and each one moves up by one. With three attempts, for example, the
    // codes tried are 2, 3 and 4, so the last is 2 + 3 - 1.
    const int lastTried = 2 + TableCache::kCodeAttempts - 1;
    try {
        cache.applyUpdates();
        QFAIL("a code taken at every attempt must stop the save");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::DuplicateKey);
        QVERIFY2(e.message().startsWith("Outro programa está gravando registros novos"),
                 qPrintable(e.message()));
        QVERIFY2(e.details().contains(
                     QString("inclusão do registro TGACODIGO = %1 em TTIPOGASTO").arg(lastTried)),
                 qPrintable(e.details()));
    }
    // Each attempt went to the server, and none stored the row.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO WHERE TGADESCRICAO = 'do outro "
                          "programa'")
                 .toInt(),
             TableCache::kCodeAttempts);
    QCOMPARE(m_db->scalar("SELECT MAX(TGACODIGO) FROM TTIPOGASTO").toInt(), lastTried);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO WHERE TGADESCRICAO = 'digitado'")
                 .toInt(),
             0);
    // No signal fires because no code was stored. The row stays pending with its first code, 2,
    // not the last code tried.
    QCOMPARE(moved.size(), 0);
    QCOMPARE(cache.pendingCount(), 1);
    QVERIFY(cache.locate("TGADESCRICAO", {"digitado"}));
    QCOMPARE(cache.value("TGACODIGO").toInt(), 2);

    // Saved again once the other program stops, it takes the next free code.
    m_db->exec("ALTER TRIGGER TTIPOGASTO_TAKE INACTIVE");
    // With the trigger inactive, the next apply moves the code past every code the other program
    // took and fires codeReassigned once.
    cache.applyUpdates();
    QCOMPARE(cache.value("TGACODIGO").toInt(), lastTried + 1);
    QCOMPARE(m_db->scalar("SELECT TGADESCRICAO FROM TTIPOGASTO WHERE TGACODIGO = ?",
                          {lastTried + 1})
                 .toString(),
             QString("digitado"));
    QCOMPARE(moved.size(), 1);
}

void TstTableCache::movedCodeComesBackOnRollback()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    QCOMPARE(cache.insertWithNextCode("TGACODIGO"), 2);
    cache.setValue("TGADESCRICAO", QString("Gás"));
    cache.post();
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'do outro programa')");
    {
        // The Transaction is destroyed without a commit. The count of 2 afterwards shows that the
        // apply inside it was rolled back.
        Transaction tx(*m_conn);
        cache.applyUpdates();
        QCOMPARE(cache.value("TGACODIGO").toInt(), 3);
        // Not committed: the action this apply was part of failed.
    }
    QCOMPARE(cache.pendingCount(), 1);
    // After the rollback the cache puts back the code it chose and keeps the change pending, so
    // the moved code 3 is not left recorded as stored.
    QCOMPARE(cache.value("TGACODIGO").toInt(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO").toInt(), 2);

    // Applying again outside a transaction moves the code to 3 once more and stores the row for
    // good.
    cache.applyUpdates();
    QCOMPARE(cache.value("TGACODIGO").toInt(), 3);
    QCOMPARE(m_db->scalar("SELECT TGADESCRICAO FROM TTIPOGASTO WHERE TGACODIGO = 3").toString(),
             QString("Gás"));
}

void TstTableCache::typedCodeTakenMeanwhileIsRefused_data()
{
    QTest::addColumn<bool>("typedOver"); // the user typed over the code the cache chose
    QTest::newRow("code typed in a new row") << false;
    QTest::newRow("chosen code typed over") << true;
}

void TstTableCache::typedCodeTakenMeanwhileIsRefused()
{
    QFETCH(bool, typedOver);
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    if (typedOver)
        cache.insertWithNextCode("TGACODIGO");
    else
        cache.insert();
    // A code set through setValue counts as the user's own choice, even when it overwrites one
    // chosen by insertWithNextCode.
    cache.setValue("TGACODIGO", 7);
    cache.setValue("TGADESCRICAO", QString("digitado"));
    cache.post();
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (7, 'do outro programa')");

    // The user chose that code: it is not replaced behind their back.
    QVERIFY_THROWS_EXCEPTION(DbError, cache.applyUpdates());
    QCOMPARE(cache.pendingCount(), 1);
    QCOMPARE(cache.value("TGACODIGO").toInt(), 7);
    // Only the other program's row is on the server; the refused row stays pending with code 7.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO").toInt(), 1);
}

void TstTableCache::nullOldValuesFindTheirRow()
{
    // The row has NULL columns, which an SQL equality never matches, yet the update and the delete
    // below must still reach it.
    m_db->exec("INSERT INTO TGASTO (GASCODIGO, GASVALOR) VALUES (5, NULL)");
    TableCache cache(m_conn.get(), "TGASTO");
    cache.open();
    QVERIFY(cache.value("GASDESCRICAO").isNull());
    cache.edit();
    cache.setValue("GASDESCRICAO", QString("Feira"));
    cache.post();
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT GASDESCRICAO FROM TGASTO WHERE GASCODIGO = 5").toString(),
             QString("Feira"));
    cache.remove();
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TGASTO").toInt(), 0);
}

void TstTableCache::deletingUnappliedInsertSendsNothing()
{
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    addType(cache, 1, "Luz");
    // Removing an insert that was posted but never applied drops it from the pending list, so
    // there is nothing to send.
    cache.remove();
    QCOMPARE(cache.pendingCount(), 0);
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TTIPOGASTO").toInt(), 0);
}

void TstTableCache::textIsCutToSize()
{
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    const QString longText = QString(45, QChar('x'));
    addType(cache, 1, longText);
    // The column holds 40 characters; setValue cuts the 45 to 40 before the post, and the server
    // then stores 40.
    QCOMPARE(cache.value("TGADESCRICAO").toString(), QString(40, QChar('x')));
    cache.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT CHAR_LENGTH(TGADESCRICAO) FROM TTIPOGASTO").toInt(), 40);
}

void TstTableCache::requiredFieldNamesTheColumn()
{
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    cache.insert();
    cache.setValue("TGADESCRICAO", QString("Sem código"));
    try {
        // The message names the column by its display label and the details by its field name.
        // State stays Insert with nothing pending, so the user can fill in the code and post
        // again.
        cache.post();
        QFAIL("posting without the code must fail");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("O campo 'Código' precisa ter um valor."));
        QVERIFY2(e.details().contains("TGACODIGO"), qPrintable(e.details()));
    }
    QCOMPARE(cache.state(), TableCache::Insert);
    QCOMPARE(cache.pendingCount(), 0);
}

void TstTableCache::editOnEmptyCacheInserts()
{
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    // edit on an empty cache starts an insert instead of failing; cancel removes that row and
    // leaves no current row (-1).
    cache.edit();
    QCOMPARE(cache.state(), TableCache::Insert);
    QCOMPARE(cache.recordCount(), 1);
    cache.cancel();
    QCOMPARE(cache.recordCount(), 0);
    QCOMPARE(cache.currentRow(), -1);
}

void TstTableCache::deleteOnEmptyCacheFails()
{
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    QVERIFY_THROWS_EXCEPTION(DbError, cache.remove());
    QCOMPARE(cache.pendingCount(), 0);
}

void TstTableCache::setValueOutsideEditFails()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    // setValue needs Edit or Insert state. Inside an edit, text that is not a valid integer and an
    // unknown column also throw.
    QVERIFY_THROWS_EXCEPTION(DbError, cache.setValue("TGADESCRICAO", QString("x")));
    cache.edit();
    QVERIFY_THROWS_EXCEPTION(DbError, cache.setValue("TGACODIGO", QString("abc")));
    QVERIFY_THROWS_EXCEPTION(DbError, cache.setValue("NAOEXISTE", 1));
}

void TstTableCache::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("expectedCode"); // 0: not found, current row unchanged
    // Fields are split on ';' and matched to the values in order. Rows are code 1 (3, 2023), code
    // 2 (3, 2024) and code 3 (5, 2024).
    QTest::newRow("two columns") << "CAIMES;CAIANO" << QVariantList{3, 2024} << 2;
    QTest::newRow("same month other year") << "CAIMES;CAIANO" << QVariantList{3, 2023} << 1;
    QTest::newRow("missing pair") << "CAIMES;CAIANO" << QVariantList{4, 2024} << 0;
    QTest::newRow("text exact") << "CAINOMEMES" << QVariantList{"Março"} << 1;
    QTest::newRow("text is case-sensitive") << "CAINOMEMES" << QVariantList{"março"} << 0;
    // A value that cannot match the column's type makes locate return false; it does not throw.
    QTest::newRow("value of the wrong type") << "CAIMES" << QVariantList{"abc"} << 0;
}

void TstTableCache::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, expectedCode);
    m_db->exec("INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO) "
               "VALUES (1, 3, 'Março', 2023)");
    m_db->exec("INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO) "
               "VALUES (2, 3, 'Março', 2024)");
    m_db->exec("INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO) "
               "VALUES (3, 5, 'Maio', 2024)");
    TableCache cache(m_conn.get(), "TCAIXAMES");
    cache.open();
    // last() puts the cursor on code 3, so a failed locate is seen as the cursor staying on code
    // 3.
    cache.last();
    QCOMPARE(cache.locate(fields, values), expectedCode != 0);
    QCOMPARE(cache.value("CAICODIGO").toInt(), expectedCode ? expectedCode : 3);
}

void TstTableCache::settleOnMove_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("pendingAfter");
    // Moving away while editing settles the row. A changed edit is posted, an untouched one is
    // cancelled, an insert with a value is posted (3 rows, 1 pending), and an empty insert is
    // dropped.
    QTest::newRow("changed edit is posted") << false << true << 2 << 1;
    QTest::newRow("untouched edit is cancelled") << false << false << 2 << 0;
    QTest::newRow("filled insert is posted") << true << true << 3 << 1;
    QTest::newRow("empty insert is dropped") << true << false << 2 << 0;
}

void TstTableCache::settleOnMove()
{
    QFETCH(bool, inserting);
    QFETCH(bool, changed);
    QFETCH(int, rowsAfter);
    QFETCH(int, pendingAfter);
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'Água')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    if (inserting) {
        cache.insert();
        if (changed)
            cache.setValue("TGACODIGO", 3);
    } else {
        cache.edit();
        if (changed)
            cache.setValue("TGADESCRICAO", QString("Energia"));
    }
    cache.last();
    QCOMPARE(cache.state(), TableCache::Browse);
    QCOMPARE(cache.recordCount(), rowsAfter);
    QCOMPARE(cache.pendingCount(), pendingAfter);
}

void TstTableCache::navigationAndEnd()
{
    for (int i = 1; i <= 3; ++i)
        m_db->exec("INSERT INTO TTIPOGASTO VALUES (?, 'x')", {i});
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    QList<int> seen;
    // The loop stops with eof true while the current row stays on the last row, index 2.
    for (cache.first(); !cache.eof(); cache.next())
        seen << cache.value("TGACODIGO").toInt();
    QCOMPARE(seen, (QList<int>{1, 2, 3}));
    QCOMPARE(cache.currentRow(), 2);
    cache.close();
    QVERIFY(!cache.isOpen());
    // Navigating a closed cache throws.
    QVERIFY_THROWS_EXCEPTION(DbError, cache.next());
}

void TstTableCache::currentRowAnnouncedOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("cancelInsert"); // else delete the row at `at`
    QTest::addColumn<int>("currentAfter");
    // Deleting index 1 of 3 leaves the current row at 1, now the next row. Deleting the last,
    // index 2, moves it back to 1. Deleting the only row gives -1.
    QTest::newRow("delete in the middle") << 3 << 1 << false << 1;
    QTest::newRow("delete the last") << 3 << 2 << false << 1;
    QTest::newRow("delete the only row") << 1 << 0 << false << -1;
    // The insert goes in at the current row, so cancelling it at 1 returns to index 1; in an empty
    // table it returns to -1.
    QTest::newRow("cancel an insert") << 2 << 1 << true << 1;
    QTest::newRow("cancel an insert in an empty table") << 0 << 0 << true << -1;
}

void TstTableCache::currentRowAnnouncedOnce()
{
    QFETCH(int, rows);
    QFETCH(int, at);
    QFETCH(bool, cancelInsert);
    QFETCH(int, currentAfter);
    for (int i = 1; i <= rows; ++i)
        m_db->exec("INSERT INTO TTIPOGASTO VALUES (?, 'x')", {i});
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    if (rows > 0)
        cache.setCurrentRow(at);
    if (cancelInsert)
        cache.insert();
    // The spy starts after the insert, so it counts only the notifications from the removal or
    // cancel: exactly one, carrying the new current row.
    QSignalSpy spy(&cache, &TableCache::currentRowChanged);
    if (cancelInsert)
        cache.cancel();
    else
        cache.remove();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), currentAfter);
    QCOMPARE(cache.currentRow(), currentAfter);
}

void TstTableCache::filterKeepsAcrossReopenAndHidesPostedRow()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Luz')");
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'Lazer')");
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (3, 'Água')");
    TableCache cache(m_conn.get(), "TTIPOGASTO");
    cache.open();
    // The filter text is an SQL condition. It survives refresh, and it also applies to rows posted
    // later.
    cache.setFilter("(UPPER(TGADESCRICAO) LIKE UPPER('l%'))");
    cache.setFiltered(true);
    QCOMPARE(cache.recordCount(), 2);
    cache.refresh();
    QCOMPARE(cache.recordCount(), 2);

    // The posted row does not match the filter, so it is hidden although it is still pending.
    addType(cache, 4, "Mercado"); // does not match: hidden once posted
    QCOMPARE(cache.recordCount(), 2);
    QCOMPARE(cache.pendingCount(), 1);
    // A filter the server cannot parse throws, and the previous filter stays in force.
    QVERIFY_THROWS_EXCEPTION(DbError, cache.setFilter("UPPER(TGADESCRICAO) LIKE"));
    QCOMPARE(cache.recordCount(), 2); // the previous filter stays
    cache.setFiltered(false);
    // Without the filter the three read rows and the pending insert all show.
    QCOMPARE(cache.recordCount(), 4);
}

void TstTableCache::lookupFieldCutTo20()
{
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Despesas domésticas gerais')"); // 26 chars
    m_db->exec("INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (1, 1)");
    m_db->exec("INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (2, 9)");
    TableCache types(m_conn.get(), "TTIPOGASTO");
    TableCache spent(m_conn.get(), "TGASTO");
    // The lookup is added before either cache opens. The field "tipo" shows TGADESCRICAO of the
    // row in types whose TGACODIGO equals GASTIPO.
    spent.addLookup("tipo", "GASTIPO", &types, "TGACODIGO", "TGADESCRICAO");
    types.open();
    spent.open();
    QCOMPARE(spent.value("tipo").toString(),
             QString("Despesas domésticas ")); // cut at 20, space kept
    // The 26-character text is cut to 20, and the trailing space at the cut is kept, not trimmed.
    QCOMPARE(spent.value("tipo").toString().size(), 20);
    spent.next();
    // Code 9 has no row in types, so the lookup value is null.
    QVERIFY(spent.value("tipo").isNull()); // no such type
    // Lookups follow edits of the row and of the other cache.
    spent.edit();
    spent.setValue("GASTIPO", 1);
    QCOMPARE(spent.value("tipo").toString().size(), 20);
    spent.cancel();
    types.insert();
    types.setValue("TGACODIGO", 9);
    types.setValue("TGADESCRICAO", QString("Lazer"));
    types.post();
    // Posting code 9 in types updates the lookup on spent's current row at once, with no refresh
    // of spent.
    QCOMPARE(spent.value("tipo").toString(), QString("Lazer"));
}

void TstTableCache::modelFollowsCache()
{
    for (int i = 1; i <= 5; ++i)
        m_db->exec("INSERT INTO TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO) "
                   "VALUES (?, 1234.5, '2024-03-15', 'Item')",
                   {i});
    TableCache cache(m_conn.get(), "TGASTO");
    CacheModel model(&cache,
                     {{"GASDESCRICAO", "Descrição"}, {"GASVALOR", "Valor"}, {"GASDATA", "Data"}});
    // The tester checks every signal and index the model emits, from open through insert, remove,
    // filter and close.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    cache.open();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Valor"));
    // Currency and date text follow the default locale that main sets before the tests run.
    QCOMPARE(model.index(0, 1).data().toString(), QLocale().toCurrencyString(1234.5));
    QCOMPARE(model.index(0, 2).data().toString(), QString("15/03/2024"));

    cache.setCurrentRow(2);
    // The insert goes in at current row 2, which is why the model shows the new row at index 2
    // before it is posted.
    cache.insert();
    QCOMPARE(model.rowCount(), 6);
    cache.setValue("GASCODIGO", 6);
    cache.setValue("GASDESCRICAO", QString("Novo"));
    QCOMPARE(model.index(2, 0).data().toString(), QString("Novo"));
    cache.post();
    // remove deletes the just-posted new row, which is still the current row, so the count goes
    // back to 5.
    cache.remove();
    QCOMPARE(model.rowCount(), 5);
    cache.setFilter("GASCODIGO = 1");
    cache.setFiltered(true);
    QCOMPARE(model.rowCount(), 1);
    cache.close();
    // Closing the cache empties the model.
    QCOMPARE(model.rowCount(), 0);
}

// A hand-written main instead of the Qt test macro, so the default locale is set before any test
// builds a QLocale.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TstTableCache t;
    const int rc = QTest::qExec(&t, argc, argv);
    return rc;
}
#include "tst_tablecache.moc"
