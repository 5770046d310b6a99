/*
 * Tests Appointments and AppointmentsReportQuery against a live test server. Each test function
 * gets a fresh CacheFixture over TCOMPROMISSO, and the whole run is skipped when no server is
 * configured. add() inserts rows straight into the database, bypassing the cache. That lets a test
 * write rows the cache has not read and then check whether an operation read the table again. The
 * report tests bind four masked texts, two dates and two times, to the query's placeholders, and
 * check both the rows listed and the errors raised for text that does not convert.
 */
#include "agenda/core/appointments.h"
#include "agenda/core/appointmentsreport.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/queryresult.h"
#include "db/tablecache.h"
#include "support/agendadb.h"
#include "support/testdb.h"
#include "support/testmain.h"

#include <QtTest>

using namespace lx;
using namespace lx::agenda;

namespace {
// One appointment as add() inserts it. The code field becomes the row's CODIGO key.
struct Row
{
    int code;
    QString title;
    QDate day;
    QTime time;
};

} // namespace

class TstAppointments : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newCodeFromServer_data();
    void newCodeFromServer();
    void saveKeepsCacheAndWrites();
    void removeAppliesAtOnce();
    void reloadReadsAfreshUnfiltered();
    void titleSearch_data();
    void titleSearch();
    void dateSearch_data();
    void dateSearch();
    void showAllAndLocate();

    void reportQueryText();
    void reportPeriod_data();
    void reportPeriod();
    void reportPeriodBadText_data();
    void reportPeriodBadText();

private:
    void add(const QList<Row> &rows);
    std::unique_ptr<agendatest::CacheFixture> m_f;
};

void TstAppointments::init()
{
    // QSKIP inside init() skips only the test function about to run, so every function is skipped
    // in turn.
    if (test::TestDb::serverUnavailable())
        QSKIP("no test server configured");
    // A new fixture per test function, so rows written by one test never reach the next.
    m_f = std::make_unique<agendatest::CacheFixture>("TCOMPROMISSO");
}

void TstAppointments::cleanup()
{
    // Releases the fixture before the next init() builds another.
    m_f.reset();
}

void TstAppointments::add(const QList<Row> &rows)
{
    // Each row goes through the fixture's database connection, not the cache. A cache that has
    // already been read does not show these rows until it is reloaded.
    for (const Row &r : rows)
        agendatest::insertAppointment(m_f->db, r.code, r.title, r.day, r.time);
}

void TstAppointments::newCodeFromServer_data()
{
    // "before" rows exist when the cache is read, "addedLater" rows only on the server, and
    // "expected" is the code insertNew() must return.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("addedLater");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << QList<int>{} << 1;
    // With the codes 3, 41 and 7 the highest is 41, so the next code is 42 and not the row count
    // plus one, which would be 4.
    QTest::newRow("highest plus one, not count") << QList<int>{3, 41, 7} << QList<int>{} << 42;
    // Another program wrote after the cache was read: the server knows, the cache does not.
    QTest::newRow("row written behind the cache") << QList<int>{2} << QList<int>{9} << 10;
}

void TstAppointments::newCodeFromServer()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, addedLater);
    QFETCH(int, expected);
    for (int code : before)
        add({{code, "A", QDate(2024, 1, 1), QTime(8, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // These are written after reload(), so a correct code must come from the server, not from the
    // rows the cache holds.
    for (int code : addedLater)
        add({{code, "B", QDate(2024, 1, 1), QTime(8, 0)}});
    QCOMPARE(a.insertNew(), expected);
    // insertNew() also leaves the cache inserting, with CODIGO already filled in with the code it
    // returned.
    QCOMPARE(m_f->cache->state(), TableCache::Insert);
    QCOMPARE(m_f->cache->value("CODIGO").toInt(), expected);
}

void TstAppointments::saveKeepsCacheAndWrites()
{
    add({{1, "Dentista", QDate(2024, 3, 10), QTime(9, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // Written behind the cache: a save that read the table again would show it.
    add({{5, "Outro", QDate(2024, 3, 10), QTime(9, 0)}});
    // Row 5 exists only on the server, so the highest code is 5 and the new one is 6.
    QCOMPARE(a.insertNew(), 6);
    m_f->cache->setValue("TITULO", "Reunião");
    m_f->cache->setValue("DATA", QDate(2024, 3, 11));
    m_f->cache->setValue("HORA", QTime(14, 30));
    m_f->cache->setValue("DESCRICAO", "Sala 2");
    a.save();
    QCOMPARE(m_f->cache->state(), TableCache::Browse);
    // Only rows 1 and 6 are in the cache. Row 5 is missing, which shows that save() posted the row
    // without reading the table again.
    QCOMPARE(m_f->cache->recordCount(), 2);
    QCOMPARE(m_f->cache->value("CODIGO").toInt(), 6);
    // The SQL || joins both columns, so one scalar checks the title and the description together.
    QCOMPARE(m_f->db.scalar("select TITULO || '|' || DESCRICAO from TCOMPROMISSO where CODIGO = 6")
                 .toString(),
             QString("Reunião|Sala 2"));
    QCOMPARE(m_f->db.scalar("select HORA from TCOMPROMISSO where CODIGO = 6").toTime(),
             QTime(14, 30));
}

void TstAppointments::removeAppliesAtOnce()
{
    add({{1, "Dentista", QDate(2024, 3, 10), QTime(9, 0)},
         {2, "Feira", QDate(2024, 3, 11), QTime(7, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // locate() returns true when the code is found and makes that row current. Here that is
    // "Feira".
    QVERIFY(a.locate(2));
    // No save follows: the deletion must already be on the server, leaving one row.
    a.remove();
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "TITULO"), QStringList{"Dentista"});
    QCOMPARE(m_f->db.scalar("select count(*) from TCOMPROMISSO").toInt(), 1);
}

void TstAppointments::reloadReadsAfreshUnfiltered()
{
    add({{1, "Dentista", QDate(2024, 3, 10), QTime(9, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // "nada" matches no title, so the cache shows zero rows until the reload.
    a.searchTitle("nada");
    QCOMPARE(m_f->cache->recordCount(), 0);
    // This row is written behind the filtered cache. reload() must both drop the filter and read
    // it.
    add({{2, "Feira", QDate(2024, 3, 11), QTime(7, 0)}});
    a.reload();
    QVERIFY(!m_f->cache->isFiltered());
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "TITULO"), (QStringList{"Dentista", "Feira"}));
}

void TstAppointments::titleSearch_data()
{
    // "filter" is the exact filter text searchTitle() is expected to set on the cache.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // UPPER on both sides makes the match case-blind, and the % on each side matches anywhere. So
    // "REU" finds "Reunião" and "Sem reuso", in code order.
    QTest::newRow("any case, anywhere")
        << "REU"
        << "UPPER(TITULO) like UPPER('%REU%')" << QStringList{"Reunião", "Sem reuso"};
    // Even an empty text sets a filter, '%%', which matches every title, so the cache still
    // reports itself filtered.
    QTest::newRow("empty text lists all")
        << ""
        << "UPPER(TITULO) like UPPER('%%')"
        << QStringList{"Reunião", "Sem reuso", "D'Ávila", "Dentista"};
    // The quote is doubled inside the SQL literal, so "d'á" becomes 'd''á' and matches "D'Ávila"
    // as plain text.
    QTest::newRow("a quote is text")
        << "d'á"
        << "UPPER(TITULO) like UPPER('%d''á%')" << QStringList{"D'Ávila"};
    QTest::newRow("nothing matches") << "xyz"
                                     << "UPPER(TITULO) like UPPER('%xyz%')" << QStringList{};
}

void TstAppointments::titleSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    add({{1, "Reunião", QDate(2024, 3, 10), QTime(9, 0)},
         {2, "Sem reuso", QDate(2024, 3, 10), QTime(10, 0)},
         {3, "D'Ávila", QDate(2024, 3, 11), QTime(9, 0)},
         {4, "Dentista", QDate(2024, 3, 12), QTime(9, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // Moving to the last row first lets the final check show that the search itself makes the
    // first match current.
    m_f->cache->last();
    a.searchTitle(text);
    QCOMPARE(m_f->cache->filter(), filter);
    QVERIFY(m_f->cache->isFiltered());
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "TITULO"), expected);
    // The first appointment shown becomes current.
    QCOMPARE(m_f->cache->currentRow(), expected.isEmpty() ? -1 : 0);
}

void TstAppointments::dateSearch_data()
{
    // "text" is the masked dd/MM/yyyy text; an empty "error" means the search must succeed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("that day only") << "10/03/2024" << QStringList{"Reunião", "Dentista"} << "";
    QTest::newRow("a day without any") << "01/01/2024" << QStringList{} << "";
    // What does not convert says so as the date boxes do and leaves the last search in force.
    QTest::newRow("no such day") << "31/02/2024" << QStringList{"Reunião"}
                                 << "'31/02/2024' não é uma data válida.";
    // The blank mask, with its separators only, is reported as the text shown, not as an empty
    // string.
    QTest::newRow("box left empty")
        << "  /  /    " << QStringList{"Reunião"} << "'  /  /    ' não é uma data válida.";
    QTest::newRow("year left out")
        << "10/03/    " << QStringList{"Reunião"} << "'10/03/    ' não é uma data válida.";
}

void TstAppointments::dateSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    add({{1, "Reunião", QDate(2024, 3, 10), QTime(9, 0)},
         {2, "Feira", QDate(2024, 3, 11), QTime(7, 0)},
         {3, "Dentista", QDate(2024, 3, 10), QTime(15, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // A title search runs first, so a failed date search can be seen to leave its filter and rows
    // in place.
    a.searchTitle("reu");
    const QString before = m_f->cache->filter();
    if (error.isEmpty()) {
        a.searchDate(text);
        // The typed text goes into the filter as it stands, for example DATA='10/03/2024'.
        QCOMPARE(m_f->cache->filter(), "DATA='" + text + "'");
    } else {
        try {
            // A text that is not a real date throws DbError before any filter is set.
            a.searchDate(text);
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), error);
        }
        // The "reu" filter is still on, so only "Reunião" is listed.
        QCOMPARE(m_f->cache->filter(), before);
        QVERIFY(m_f->cache->isFiltered());
    }
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "TITULO"), expected);
}

void TstAppointments::showAllAndLocate()
{
    add({{1, "Reunião", QDate(2024, 3, 10), QTime(9, 0)},
         {2, "Feira", QDate(2024, 3, 11), QTime(7, 0)},
         {3, "Revisão", QDate(2024, 3, 12), QTime(15, 0)}});
    Appointments a(*m_f->cache);
    a.reload();
    // "re" matches "Reunião" and "Revisão" but not "Feira", so next() reaches code 3.
    a.searchTitle("re");
    m_f->cache->next();
    QCOMPARE(a.currentCode(), 3);
    a.showAll();
    QVERIFY(!m_f->cache->isFiltered());
    // showAll() drops the filter and makes the first row current again, which is code 1.
    QCOMPARE(a.currentCode(), 1);
    QVERIFY(a.locate(3));
    // Code 3 is the third row of the unfiltered list, row 2 counting from zero.
    QCOMPARE(m_f->cache->currentRow(), 2);
    QVERIFY(!a.locate(99));
    // A code that is not found returns false and leaves the current row where locate(3) put it.
    QCOMPARE(a.currentCode(), 3);
}

void TstAppointments::reportQueryText()
{
    // The stored lines use :data1 twice, once for each end of the date range.
    QCOMPARE(AppointmentsReportQuery::lines,
             (QStringList{"select titulo, data, hora", "from TCOMPROMISSO",
                          "where data >= :data1 and", "data <= :data1 and", "hora >= :hora1 and",
                          "hora <= :hora2", "order by (data + hora)"}));
    // sql() turns each named placeholder occurrence into ?, the repeated :data1 included, so four
    // are left and no colon remains.
    QCOMPARE(AppointmentsReportQuery::sql().count('?'), 4);
    QVERIFY(!AppointmentsReportQuery::sql().contains(':'));
}

void TstAppointments::reportPeriod_data()
{
    // "period" holds the first day, last day, first time and last time as masked text.
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QStringList>("expected");
    // The first two placeholders share a name; each must get its own day.
    QTest::newRow("three days, all three listed")
        << QStringList{"10/03/2024", "12/03/2024", "00:00", "23:59"}
        << QStringList{"Dentista", "Cinema", "Feira", "Missa", "Tarde"};
    QTest::newRow("one day, time order")
        << QStringList{"10/03/2024", "10/03/2024", "00:00", "23:59"}
        << QStringList{"Dentista", "Cinema"};
    QTest::newRow("the last time listed, a minute later not")
        << QStringList{"10/03/2024", "12/03/2024", "00:00", "23:58"}
        << QStringList{"Dentista", "Cinema", "Feira", "Missa"};
    QTest::newRow("time range on each day")
        << QStringList{"10/03/2024", "12/03/2024", "08:00", "12:00"}
        << QStringList{"Dentista", "Missa"};
    QTest::newRow("first day after the last")
        << QStringList{"12/03/2024", "10/03/2024", "00:00", "23:59"} << QStringList{};
    QTest::newRow("short hour as the mask gives it")
        << QStringList{"11/03/2024", "11/03/2024", " 7:00", " 7:00"} << QStringList{"Feira"};
}

void TstAppointments::reportPeriod()
{
    QFETCH(QStringList, period);
    QFETCH(QStringList, expected);
    add({{1, "Cinema", QDate(2024, 3, 10), QTime(14, 0)},
         {2, "Dentista", QDate(2024, 3, 10), QTime(9, 30)},
         {3, "Feira", QDate(2024, 3, 11), QTime(7, 0)},
         {4, "Tarde", QDate(2024, 3, 12), QTime(23, 59)},
         {5, "Missa", QDate(2024, 3, 12), QTime(8, 0)},
         {6, "Fora", QDate(2024, 3, 13), QTime(8, 0)},
         {7, "Antes", QDate(2024, 3, 9), QTime(8, 0)}});
    QueryResult q(m_f->conn.get(), AppointmentsReportQuery::sql());
    // open() converts the four texts and binds them in order, first day, last day, first time,
    // last time, to the four ? in sql().
    AppointmentsReportQuery::open(q, {period[0], period[1], period[2], period[3]});
    QVERIFY(q.isOpen());
    QCOMPARE(agendatest::columnTexts(q, "TITULO"), expected);
    // The lower-case column comes back as DATA, and hora is typed as a time.
    QCOMPARE(q.columnName(1), QString("DATA"));
    QCOMPARE(q.columnType(2), FieldType::Time);
}

void TstAppointments::reportPeriodBadText_data()
{
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QString>("message");
    // Each message quotes the offending text exactly as it was given, blank mask included. A bad
    // time gets its own wording.
    QTest::newRow("cleared first day") << QStringList{"  /  /    ", "10/03/2024", "00:00", "23:59"}
                                       << "'  /  /    ' não é uma data válida.";
    QTest::newRow("no such day") << QStringList{"10/03/2024", "31/02/2024", "00:00", "23:59"}
                                 << "'31/02/2024' não é uma data válida.";
    QTest::newRow("no such time") << QStringList{"10/03/2024", "10/03/2024", "25:00", "23:59"}
                                  << "'25:00' não é um horário válido.";
    QTest::newRow("cleared last time") << QStringList{"10/03/2024", "10/03/2024", "00:00", "  :  "}
                                       << "'  :  ' não é um horário válido.";
}

void TstAppointments::reportPeriodBadText()
{
    QFETCH(QStringList, period);
    QFETCH(QString, message);
    QueryResult q(m_f->conn.get(), AppointmentsReportQuery::sql());
    try {
        AppointmentsReportQuery::open(q, {period[0], period[1], period[2], period[3]});
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
    }
    // The conversion fails before the query opens, so no result set is left open.
    QVERIFY(!q.isOpen());
}

int main(int argc, char **argv)
{
    // A QCoreApplication is enough here, since these tests create no widgets.
    QCoreApplication app(argc, argv);
    TstAppointments tests;
    return test::runTests(tests, argc, argv);
}

#include "tst_appointments.moc"
