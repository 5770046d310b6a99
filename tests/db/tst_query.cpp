/*
 * Tests the query helpers rows, scalar and command against a test Firebird database provided by
 * test::TestDb. init skips every case when no server is configured, then opens a Connection and
 * inserts three TGASTO rows whose codes, months and years the expected counts depend on. Besides
 * m_conn, m_db runs its own queries as a second connection, which shows what an uncommitted
 * transaction on m_conn hides. cleanup releases the connection before the database.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/testdb.h"

#include <QtTest>

#include <memory>

using namespace lx;

class TstQuery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsByPosition();
    void scalarOfNoRowIsNull();
    void commandCountsRowsAndJoinsTransaction();
    void failureThrowsAndConnectionGoesOn();
    void noStatementLeftOpen();

private:
    // The test database, also used as a second connection to check what others can see.
    std::unique_ptr<test::TestDb> m_db;
    // The connection under test, opened from m_db in init.
    std::unique_ptr<Connection> m_conn;
};

void TstQuery::init()
{
    if (test::TestDb::serverUnavailable())
        QSKIP("no test server configured");
    m_db = std::make_unique<test::TestDb>();
    m_conn = m_db->connect();
    // Two rows in December 2024, one of them with a null GASVALOR, and one in January 2025.
    const QList<QVariantList> rows{{1, 10.5, QDate(2024, 12, 31), "Luz", 12, 2024},
                                   {2, QVariant(), QDate(2024, 12, 1), "Água", 12, 2024},
                                   {3, 7.0, QDate(2025, 1, 1), "Gás", 1, 2025}};
    for (const QVariantList &r : rows)
        m_db->exec("insert into TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASMES, "
                   "GASANO) values (?, ?, ?, ?, ?, ?)",
                   r);
}

void TstQuery::cleanup()
{
    // Released in reverse order of creation, so the connection goes before the database it was
    // opened on.
    m_conn.reset();
    m_db.reset();
}

// :M appears twice and takes 12 and then 1, while :A takes 2024, so the condition matches all
// three rows. Column lookup by name ignores case, a row past the end reads as null and an unknown
// column name throws DbError.
void TstQuery::rowsByPosition()
{
    // The same name twice takes a value at each place.
    const Rows r = query::rows(*m_conn,
                               "select GASCODIGO, GASVALOR, GASDATA from TGASTO where GASMES = "
                               ":M and GASANO = :A or GASMES = :M order by GASCODIGO",
                               {12, 2024, 1});
    QCOMPARE(r.count(), 3);
    QCOMPARE(r.names, (QStringList{"GASCODIGO", "GASVALOR", "GASDATA"}));
    QCOMPARE(r.types.value(2), FieldType::Date);
    QCOMPARE(r.value(0, "gasvalor").toDouble(), 10.5);
    QVERIFY(r.value(1, 1).isNull());
    QCOMPARE(r.value(2, "GASDATA").toDate(), QDate(2025, 1, 1));
    QVERIFY(r.value(3, 0).isNull());
    QVERIFY_THROWS_EXCEPTION(DbError, r.value(0, "GASTIPO"));
}

// A count gives 2 for 2024, a query with no row gives a null value, and a query with several rows
// gives its first value, here "Gás" from code 3 in descending order.
void TstQuery::scalarOfNoRowIsNull()
{
    QCOMPARE(query::scalar(*m_conn, "select count(*) from TGASTO where GASANO = ?", {2024}).toInt(),
             2);
    QVERIFY(query::scalar(*m_conn, "select GASCODIGO from TGASTO where GASCODIGO = ?", {99})
                .isNull());
    QCOMPARE(query::scalar(*m_conn, "select GASDESCRICAO from TGASTO order by GASCODIGO desc")
                 .toString(),
             QString("Gás"));
}

// Inside the Transaction scope the delete removes the two December rows for m_conn only. Leaving
// the scope without a commit brings all three back. A command outside any transaction is visible
// to m_db at once.
void TstQuery::commandCountsRowsAndJoinsTransaction()
{
    const QString count = "select count(*) from TGASTO";
    {
        Transaction tx(*m_conn);
        QCOMPARE(query::command(*m_conn, "delete from TGASTO where GASMES = ?", {12}), 2);
        QCOMPARE(query::scalar(*m_conn, count).toInt(), 1);
        // Not committed: the other connection still sees every row.
        QCOMPARE(m_db->scalar(count).toInt(), 3);
    }
    QCOMPARE(m_db->scalar(count).toInt(), 3);
    QCOMPARE(query::command(*m_conn, "update TGASTO set GASVALOR = ? where GASCODIGO = ?",
                            {8.25, 3}),
             1);
    QCOMPARE(m_db->scalar("select GASVALOR from TGASTO where GASCODIGO = 3").toDouble(), 8.25);
    QCOMPARE(query::command(*m_conn, "delete from TGASTO where GASCODIGO = ?", {99}), 0);
}

// A failed statement throws DbError whose details name the missing table, and an insert of the
// already used code 1 throws too. Even after an explicit close the connection still answers the
// next query, and the count of 3 shows that the failed insert added nothing.
void TstQuery::failureThrowsAndConnectionGoesOn()
{
    try {
        query::rows(*m_conn, "select X from TNAOEXISTE");
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY(!e.message().isEmpty());
        QVERIFY(e.details().contains("TNAOEXISTE"));
    }
    QVERIFY_THROWS_EXCEPTION(
        DbError, query::command(*m_conn, "insert into TGASTO (GASCODIGO) values (?)", {1}));
    m_conn->close();
    QCOMPARE(query::scalar(*m_conn, "select count(*) from TGASTO").toInt(), 3);
}

// Counts transactions that belong to attachments other than m_db's own through the
// MON$TRANSACTIONS monitoring table. An unchanged count after rows and scalar means neither left a
// transaction open on m_conn.
void TstQuery::noStatementLeftOpen()
{
    const QString others = "select count(*) from MON$TRANSACTIONS t where t.MON$ATTACHMENT_ID "
                           "<> CURRENT_CONNECTION";
    const int before = m_db->scalar(others).toInt();
    QCOMPARE(query::rows(*m_conn, "select * from TGASTO").count(), 3);
    QCOMPARE(query::scalar(*m_conn, "select GASCODIGO from TGASTO").toInt() > 0, true);
    QCOMPARE(m_db->scalar(others).toInt(), before);
}

QTEST_GUILESS_MAIN(TstQuery)
#include "tst_query.moc"
