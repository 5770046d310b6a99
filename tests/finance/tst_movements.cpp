/*
 * Tests the Movements steps that the expense and receipt windows share, against a Firebird test
 * database: parsing the typed date, building the search filter, finding an empty required field,
 * counting a type's uses, and saving or removing a movement together with its month's summary row
 * in TCAIXAMES. Each test run gets a new Fixture from init(), and cleanup() destroys it. Helpers
 * write rows to the server with plain SQL, outside the caches, either to set up a test or to act
 * as another program. Other helpers read server values back to check what Movements stored. Most
 * data-driven slots run once for expenses and once for receipts, choosing the MovementTable by the
 * "kind" column.
 */
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/rowactions.h"
#include "db/tablecache.h"
#include "finance/core/caixa.h"
#include "finance/core/movements.h"
#include "finance/core/registersteps.h"
#include "support/testdb.h"
#include "support/testmain.h"

#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {

/// What makes the server refuse a month's summary.
enum class Obstacle {
    Trigger,       ///< a trigger on TCAIXAMES raises an exception on every insert and update
    ChangedBehind, ///< another program changed the summary row since the cache read it
};

/// A fresh database and the caches the expense and receipt windows share, set up as the data
/// module sets them up.
struct Fixture
{
    // Declared first because members are built in declaration order: the connection below is
    // opened from this database in its initializer, and it is destroyed after everything that uses
    // it.
    test::TestDb db;
    // The fixture owns the connection, and each cache gets a raw pointer to it. Reverse
    // destruction order destroys the caches before the connection closes.
    std::unique_ptr<Connection> conn = db.connect();
    // These are the movement caches. The summaries cache below is shared by both kinds, so an
    // expense save and a receipt save in the same month rewrite the same TCAIXAMES row.
    TableCache expenses{conn.get(), QStringLiteral("TGASTO")};
    TableCache receipts{conn.get(), QStringLiteral("TRECEBIMENTO")};
    TableCache summaries{conn.get(), QStringLiteral("TCAIXAMES")};
    // Type caches act as lookup sources for the movement caches. refusedSummaryUndoesSave expects
    // a type's description ("Casa") to show through the movement's type-name field.
    TableCache expenseTypes{conn.get(), QStringLiteral("TTIPOGASTO")};
    TableCache receiptTypes{conn.get(), QStringLiteral("TTIPORECEB")};

    Fixture()
    {
        // Links each movement cache to its types cache through the movement's type column. This is
        // the same wiring the windows get.
        expenses.addLookup("tipo", "GASTIPO", &expenseTypes, "TGACODIGO", "TGADESCRICAO");
        receipts.addLookup("tiporec", "RECTIPO", &receiptTypes, "TRECODIGO", "TREDESCRICAO");
    }

    // Compares addresses, so it depends on MovementTable::expenses() returning the same object on
    // every call. Any other MovementTable counts as a receipt table, even one with equal contents.
    static bool isExpense(const MovementTable &t) { return &t == &MovementTable::expenses(); }
    TableCache &movementsOf(const MovementTable &t) { return isExpense(t) ? expenses : receipts; }
    TableCache &typesOf(const MovementTable &t)
    {
        return isExpense(t) ? expenseTypes : receiptTypes;
    }
    // Each call builds a new Movements, but every one built for the same kind shares the fixture's
    // caches. searchStaysOnTheCacheUntilShowAll and openDropsRowLeftBeingEdited depend on that
    // sharing.
    Movements movements(const MovementTable &t)
    {
        return Movements(*conn, movementsOf(t), typesOf(t), summaries, t);
    }

    // Creates an exception and a BEFORE INSERT OR UPDATE trigger that raises it, so every write to
    // a summary row fails on the server while the movement tables stay writable.
    void refuseSummaries()
    {
        db.exec("CREATE EXCEPTION SUMMARY_REFUSED 'refused'");
        db.exec("CREATE TRIGGER TCAIXAMES_REFUSE FOR TCAIXAMES BEFORE INSERT OR UPDATE AS "
                "BEGIN EXCEPTION SUMMARY_REFUSED; END");
        // The trigger raises it whichever account the connection logs in with.
        db.exec("GRANT USAGE ON EXCEPTION SUMMARY_REFUSED TO TRIGGER TCAIXAMES_REFUSE");
    }
    // Drops only the trigger and leaves the exception defined. The next test starts from a new
    // database in any case.
    void allowSummaries() { db.exec("DROP TRIGGER TCAIXAMES_REFUSE"); }
};

} // namespace
// Lets QTest data columns hold Obstacle values and QFETCH read them back. The macro has to sit at
// global scope, which is why it comes after the anonymous namespace closes.
Q_DECLARE_METATYPE(Obstacle)

class TstMovements : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase runs once. init and cleanup wrap every run of a test function, including each
    // of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void parseDate_data();
    void parseDate();
    void searchFilter_data();
    void searchFilter();

    void emptyField_data();
    void emptyField();
    void typeUses_data();
    void typeUses();
    void insertAndSave_data();
    void insertAndSave();
    void newMovementTakesTheClocksDay_data();
    void newMovementTakesTheClocksDay();
    void decemberSummaryFollowsSaveAndDelete();
    void invalidDateStoresNothing_data();
    void invalidDateStoresNothing();
    void changeRecomputesTheRowsMonth_data();
    void changeRecomputesTheRowsMonth();
    void removeRecomputesTheMonthReadBefore_data();
    void removeRecomputesTheMonthReadBefore();
    void removeOnEmptyTable();
    void search_data();
    void search();
    void searchStaysOnTheCacheUntilShowAll();
    void newCodeWithSearchActive_data();
    void newCodeWithSearchActive();
    void codeTakenMeanwhileIsStoredUnderNextCode_data();
    void codeTakenMeanwhileIsStoredUnderNextCode();
    void refusedRemoveDoesNotRecompute();
    void refusedSummaryUndoesSave_data();
    void refusedSummaryUndoesSave();
    void refusedSummaryUndoesRemove_data();
    void refusedSummaryUndoesRemove();
    void openDropsRowLeftBeingEdited();

private:
    // Adds the single "kind" column with one expense row and one receipt row. The _data slots that
    // need nothing more share it.
    static void kinds();
    static const MovementTable &table(const QString &kind);
    // These helpers read and write the server directly and never go through Movements. A test that
    // wants a cache to hold such rows adds them before calling open().
    void addMovement(const MovementTable &t, int code, const QString &description, double amount,
                     const QDate &date);
    void addType(const MovementTable &t, int code, const QString &description);
    void addSummary(int code, int month, int year, double spent, double received = 0.0);
    void putObstacle(Obstacle obstacle);
    void removeObstacle(Obstacle obstacle);
    QVariant summaryOnServer(const QString &column, int month, int year) const;
    QVariant onServer(const MovementTable &t, const QString &column, int code) const;
    int count(const QString &table) const;
    int countCode(const MovementTable &t, int code) const;

    // Rebuilt in init() and reset in cleanup(), so triggers, rows and cache state never carry over
    // from one test to the next.
    std::unique_ptr<Fixture> m_f;
};

void TstMovements::initTestCase()
{
    // Skips the whole test case rather than failing it when no server is configured.
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstMovements::init()
{
    // A new Fixture means a new database, connection and set of caches for every test run.
    m_f = std::make_unique<Fixture>();
    QVERIFY(m_f->conn->isOpen());
}

void TstMovements::cleanup()
{
    // Destroys the caches first, then the connection, then the database, in reverse member order.
    m_f.reset();
}

void TstMovements::kinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("expense") << "expense";
    QTest::newRow("receipt") << "receipt";
}

const MovementTable &TstMovements::table(const QString &kind)
{
    // Any kind other than "expense" selects receipts.
    return kind == "expense" ? MovementTable::expenses() : MovementTable::receipts();
}

void TstMovements::addMovement(const MovementTable &t, int code, const QString &description,
                               double amount, const QDate &date)
{
    // Table and column names come from the cache and the MovementTable, so one helper serves both
    // kinds. Month and year are derived from the date, so 2024-03-15 stores month 3 and year 2024,
    // the same way a save through Movements stores them.
    m_f->db.exec(QString("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(m_f->movementsOf(t).tableName(), t.code, t.description, t.amount, t.date,
                          t.month, t.year),
                 {code, description, amount, date, date.month(), date.year()});
}

void TstMovements::addType(const MovementTable &t, int code, const QString &description)
{
    m_f->db.exec(QString("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                     .arg(m_f->typesOf(t).tableName(), t.typeKey, t.typeDescription),
                 {code, description});
}

void TstMovements::addSummary(int code, int month, int year, double spent, double received)
{
    // The available value is received minus spent. For example, spent 10 with received 0 stores
    // -10, matching the -150.75 that insertAndSave expects for a saved expense. monthName supplies
    // the stored name, such as "Março" for 3.
    m_f->db.exec("INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO, CAIVALORGASTO, "
                 "CAIVALORRECEBIDO, CAIVALORDISPONIVEL) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {code, month, monthName(month), year, spent, received, received - spent});
}

void TstMovements::putObstacle(Obstacle obstacle)
{
    // ChangedBehind rewrites CAIUSUARIO on every summary row, so each row on the server no longer
    // matches the copy the summaries cache read earlier. The tests call summaries.open() before
    // this step so that a cached copy exists to go stale.
    if (obstacle == Obstacle::Trigger)
        m_f->refuseSummaries();
    else
        m_f->db.exec("UPDATE TCAIXAMES SET CAIUSUARIO = 3");
}

// Undoes putObstacle, so that retrying the same save or remove succeeds.
void TstMovements::removeObstacle(Obstacle obstacle)
{
    // A summary changed behind the cache's back needs nothing: the refusal dropped the
    // summary cache, so the next save reads the server's rows.
    if (obstacle == Obstacle::Trigger)
        m_f->allowSummaries();
}

// Finds the summary by month and year rather than by code, because Movements assigns the codes
// itself.
QVariant TstMovements::summaryOnServer(const QString &column, int month, int year) const
{
    return m_f->db.scalar(
        QString("SELECT %1 FROM TCAIXAMES WHERE CAIMES = ? AND CAIANO = ?").arg(column),
        {month, year});
}

// The column is spliced in as text, so a caller may pass an expression such as COUNT(*), as
// countCode does.
QVariant TstMovements::onServer(const MovementTable &t, const QString &column, int code) const
{
    return m_f->db.scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(column, m_f->movementsOf(t).tableName(), t.code),
                          {code});
}

int TstMovements::count(const QString &table) const
{
    // The table name is spliced in unquoted, so the caller passes a real table name.
    return m_f->db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

int TstMovements::countCode(const MovementTable &t, int code) const
{
    return onServer(t, "COUNT(*)", code).toInt();
}

// Text is shaped like a masked dd/mm/yyyy box, where untyped positions stay blank. An invalid
// QDate marks a row that must throw. A blank leading day digit is accepted, but a blank year or a
// two-digit year is refused.
void TstMovements::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("complete") << "15/03/2024" << QDate(2024, 3, 15);
    QTest::newRow("leading blank of the mask") << " 1/03/2024" << QDate(2024, 3, 1);
    QTest::newRow("29 February of a leap year") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("untouched box") << "  /  /    " << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("31 February") << "31/02/2024" << QDate();
    QTest::newRow("month 13") << "15/13/2024" << QDate();
    QTest::newRow("year left blank") << "15/03/    " << QDate();
    QTest::newRow("two-digit year") << "15/03/24  " << QDate();
}

void TstMovements::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // Valid rows compare the parsed date. The others must raise a DbError whose message quotes the
    // text in single quotes and says "data válida".
    if (date.isValid()) {
        QCOMPARE(Movements::parseDate(text), date);
        return;
    }
    try {
        Movements::parseDate(text);
        // Reached only if parseDate returned without throwing.
        QFAIL("no conversion error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("'" + text + "'"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("data válida"), qPrintable(e.message()));
    }
}

// The expected filter is a case-insensitive substring LIKE wrapped in parentheses. A single quote
// is doubled, so d'agua becomes d''agua. Empty text gives '%%', which matches everything. A typed
// % is not escaped, so it stays a wildcard.
void TstMovements::searchFilter_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");
    QTest::newRow("luz") << "GASDESCRICAO"
                         << "luz"
                         << "(UPPER(GASDESCRICAO) LIKE UPPER('%luz%'))";
    QTest::newRow("quote doubled") << "RECDESCRICAO"
                                   << "d'agua"
                                   << "(UPPER(RECDESCRICAO) LIKE UPPER('%d''agua%'))";
    QTest::newRow("cleared") << "GASDESCRICAO"
                             << ""
                             << "(UPPER(GASDESCRICAO) LIKE UPPER('%%'))";
    QTest::newRow("percent kept") << "GASDESCRICAO"
                                  << "%1"
                                  << "(UPPER(GASDESCRICAO) LIKE UPPER('%%1%'))";
}

void TstMovements::searchFilter()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, filter);
    QCOMPARE(Movements::searchFilter(column, text), filter);
}

void TstMovements::emptyField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("empty"); // the field named in the refusal; "" when none
    // A zero amount and an empty description count as filled. When both type and amount are
    // missing, the type is named first.
    QTest::newRow("expense, all filled") << "expense" << QVariant(1) << QVariant(2.5) << "Luz"
                                         << "";
    QTest::newRow("receipt, no description") << "receipt" << QVariant(1) << QVariant(0.0) << ""
                                             << "";
    QTest::newRow("expense, no type") << "expense" << QVariant() << QVariant(2.5) << "Luz"
                                      << "GASTIPO";
    QTest::newRow("receipt, no value") << "receipt" << QVariant(1) << QVariant() << "Salário"
                                       << "RECVALOR";
    QTest::newRow("expense, neither: the type first") << "expense" << QVariant() << QVariant() << ""
                                                      << "GASTIPO";
}

void TstMovements::emptyField()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, type);
    QFETCH(QVariant, amount);
    QFETCH(QString, description);
    QFETCH(QString, empty);
    const MovementTable &t = table(kind);
    Movements mov = m_f->movements(t);
    mov.open();
    mov.insertNew();
    TableCache &c = mov.cache();
    c.setValue(t.type, type);
    c.setValue(t.amount, amount);
    c.setValue(t.description, description);
    // emptyField returns the column name, not a label. Checking leaves the row in Insert, so it
    // neither saves nor cancels. fillInText turns the column into the message label, "Tipo" for a
    // column ending in TIPO and "Valor" otherwise.
    QCOMPARE(mov.emptyField(), empty);
    QCOMPARE(c.state(), TableCache::Insert);
    if (!empty.isEmpty())
        QCOMPARE(fillInText(c, empty),
                 "Preencha o campo '" + QString(empty.endsWith("TIPO") ? "Tipo" : "Valor") + "'.");
}

void TstMovements::typeUses_data()
{
    QTest::addColumn<QString>("kind"); // of the type
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("uses");
    QTest::newRow("expense type 1: expenses, an instalment and a bill") << "expense" << 1 << 4;
    QTest::newRow("expense type 2: one expense") << "expense" << 2 << 1;
    QTest::newRow("expense type 3: none") << "expense" << 3 << 0;
    QTest::newRow("receipt type 1: receipts only") << "receipt" << 1 << 2;
    QTest::newRow("receipt type 2: none") << "receipt" << 2 << 0;
}

void TstMovements::typeUses()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, uses);
    // Expense type 1 is used by two TGASTO rows, one TCONTPAG row and one TCONTA row, giving 4.
    // Type 2 is used once, and the NULL-typed row counts for no type. Receipt type 1 gets 2, so
    // the expense tables are not counted for receipt types even where their type code is also 1.
    for (const char *sql : {"INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (1, 1)",
                            "INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (2, 1)",
                            "INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (3, 2)",
                            "INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (4, NULL)",
                            "INSERT INTO TCONTPAG (CPACODIGO, CPATIPO) VALUES (1, 1)",
                            "INSERT INTO TCONTA (CONCODIGO, CONTIPO) VALUES (1, 1)",
                            "INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (1, 1)",
                            "INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (2, 1)"})
        m_f->db.exec(sql);
    // The uses description picks which tables and columns countUses looks at for the given type
    // code.
    QCOMPARE(countUses(*m_f->conn, kind == "expense" ? expenseTypeUses() : receiptTypeUses(), code),
             uses);
}

void TstMovements::insertAndSave_data()
{
    kinds();
}

void TstMovements::insertAndSave()
{
    QFETCH(QString, kind);
    const MovementTable &t = table(kind);
    const bool expense = kind == "expense";
    // Other months' summaries, stale on purpose: only March 2024 may be recomputed.
    addSummary(4, 2, 2024, 11.0);
    addSummary(2, 3, 2023, 22.0);
    addSummary(3, 4, 2024, 33.0);

    Movements mov = m_f->movements(t);
    mov.open();
    TableCache &c = mov.cache();
    // On an empty movement table the first new code is 1, and the new row's date defaults to
    // today.
    QCOMPARE(mov.insertNew(), 1);
    QCOMPARE(c.state(), TableCache::Insert);
    QCOMPARE(c.value(t.date).toDate(), QDate::currentDate());
    c.setValue(t.description, "Conta de luz");
    c.setValue(t.amount, 150.75);
    // save takes the date as text, as typed in the box. It parses that text and stores the date
    // along with its month and year.
    mov.save("15/03/2024");

    QCOMPARE(c.state(), TableCache::Browse);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(onServer(t, t.month, 1).toInt(), 3);
    QCOMPARE(onServer(t, t.year, 1).toInt(), 2024);
    QCOMPARE(onServer(t, t.date, 1).toDate(), QDate(2024, 3, 15));
    QCOMPARE(onServer(t, t.description, 1).toString(), QString("Conta de luz"));

    // The month's first movement creates its row with the next code and the month's name.
    QCOMPARE(summaryOnServer("CAICODIGO", 3, 2024).toInt(), 5);
    QCOMPARE(summaryOnServer("CAINOMEMES", 3, 2024).toString(), QString("Março"));
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 3, 2024).toDouble(), expense ? 150.75 : 0.0);
    QCOMPARE(summaryOnServer("CAIVALORRECEBIDO", 3, 2024).toDouble(), expense ? 0.0 : 150.75);
    QCOMPARE(summaryOnServer("CAIVALORDISPONIVEL", 3, 2024).toDouble(), expense ? -150.75 : 150.75);
    // Three stale rows plus the new March row.
    QCOMPARE(count("TCAIXAMES"), 4);
    // The stale values prove that only the saved row's month was recomputed.
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 2, 2024).toDouble(), 11.0);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 3, 2023).toDouble(), 22.0);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 4, 2024).toDouble(), 33.0);
}

// "Novo" dates the row by the clock, and the window saves the date it shows: on the last second
// of a year the movement counts in December, a second later in January of the next year.
void TstMovements::newMovementTakesTheClocksDay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("now");
    // Moments on either side of a year boundary and a month boundary, including the leap day and
    // the day after it.
    const QList<QPair<const char *, QDateTime>> moments{
        {"New Year's Eve", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))},
        {"New Year's Day", QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
        {"leap day", QDateTime(QDate(2024, 2, 29), QTime(12, 0))},
        {"after a leap February", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"last of a month", QDateTime(QDate(2025, 4, 30), QTime(23, 59))},
    };
    // Ten rows, named like "expense, New Year's Eve".
    for (const char *kind : {"expense", "receipt"})
        for (const auto &m : moments)
            QTest::addRow("%s, %s", kind, m.first) << kind << m.second;
}

void TstMovements::newMovementTakesTheClocksDay()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, now);
    const MovementTable &t = table(kind);
    const QString column = kind == "expense" ? "CAIVALORGASTO" : "CAIVALORRECEBIDO";
    // Stays alive for the whole test, so insertNew dates the new row by this moment instead of the
    // real clock.
    const FixedClock fixed(now);
    Movements mov = m_f->movements(t);
    mov.open();
    mov.insertNew();
    TableCache &c = mov.cache();
    QCOMPARE(c.value(t.date).toDate(), now.date());
    c.setValue(t.amount, 42.5);
    // The text is formatted back from the cache's date, as the window shows it. The round trip
    // must keep the day, so 23:59:59 on 31 December 2024 still lands in December 2024.
    mov.save(formatDate(c.value(t.date).toDate()));

    const QDate day = now.date();
    QCOMPARE(onServer(t, t.month, 1).toInt(), day.month());
    QCOMPARE(onServer(t, t.year, 1).toInt(), day.year());
    QCOMPARE(summaryOnServer(column, day.month(), day.year()).toDouble(), 42.5);
    QCOMPARE(summaryOnServer("CAINOMEMES", day.month(), day.year()).toString(),
             monthName(day.month()));
    // Only the month of the fixed moment gets a summary row.
    QCOMPARE(count("TCAIXAMES"), 1);
}

// An expense and a receipt of December: the month at the year's limit gets its summary on each
// save and each deletion, and the months on either side keep theirs.
void TstMovements::decemberSummaryFollowsSaveAndDelete()
{
    // The neighbouring months, November 2024 and January 2025, are seeded. Their values must
    // survive every step below.
    addSummary(1, 11, 2024, 5.0, 5.0);
    addSummary(2, 1, 2025, 6.0, 6.0);
    Movements expenses = m_f->movements(MovementTable::expenses());
    Movements receipts = m_f->movements(MovementTable::receipts());
    expenses.open();
    receipts.open();
    expenses.insertNew();
    expenses.cache().setValue("GASVALOR", 100.0);
    // The expense falls on the last day and the receipt on the first day of December, so both
    // update one row, with 250 - 100 = 150 available.
    expenses.save("31/12/2024");
    receipts.insertNew();
    receipts.cache().setValue("RECVALOR", 250.0);
    receipts.save("01/12/2024");

    const auto december = [&](const QString &column) {
        return summaryOnServer(column, 12, 2024).toDouble();
    };
    QCOMPARE(summaryOnServer("CAINOMEMES", 12, 2024).toString(), QString("Dezembro"));
    QCOMPARE(december("CAIVALORGASTO"), 100.0);
    QCOMPARE(december("CAIVALORRECEBIDO"), 250.0);
    QCOMPARE(december("CAIVALORDISPONIVEL"), 150.0);

    // Each Movements holds only its own saved row, so remove deletes exactly that row. Spent drops
    // to 0 and available becomes 250 - 0 = 250. The December row stays with zeros rather than
    // being deleted.
    expenses.remove();
    QCOMPARE(december("CAIVALORGASTO"), 0.0);
    QCOMPARE(december("CAIVALORDISPONIVEL"), 250.0);
    receipts.remove();
    QCOMPARE(december("CAIVALORRECEBIDO"), 0.0);
    QCOMPARE(december("CAIVALORDISPONIVEL"), 0.0);

    QCOMPARE(count("TCAIXAMES"), 3);
    // No summary may carry a month outside 1..12, such as a month 13 for the month after December.
    QCOMPARE(
        m_f->db.scalar("SELECT COUNT(*) FROM TCAIXAMES WHERE CAIMES NOT BETWEEN 1 AND 12").toInt(),
        0);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 11, 2024).toDouble(), 5.0);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 1, 2025).toDouble(), 6.0);
}

void TstMovements::invalidDateStoresNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("expense, blank box") << "expense"
                                        << "  /  /    ";
    QTest::newRow("receipt, blank box") << "receipt"
                                        << "  /  /    ";
    QTest::newRow("expense, 31/02") << "expense"
                                    << "31/02/2024";
}

void TstMovements::invalidDateStoresNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const MovementTable &t = table(kind);
    Movements mov = m_f->movements(t);
    mov.open();
    mov.insertNew();
    mov.cache().setValue(t.description, "Mercado");
    // The invalid text is refused before anything is written.
    QVERIFY_THROWS_EXCEPTION(DbError, mov.save(text));

    TableCache &c = mov.cache();
    // After the throw the row is still being inserted with what was typed. Nothing is pending, the
    // month was never filled, and neither table on the server received a row.
    QCOMPARE(c.state(), TableCache::Insert);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(c.value(t.description).toString(), QString("Mercado"));
    QVERIFY(c.value(t.month).isNull());
    QCOMPARE(count(c.tableName()), 0);
    QCOMPARE(count("TCAIXAMES"), 0);
}

void TstMovements::changeRecomputesTheRowsMonth_data()
{
    kinds();
}

void TstMovements::changeRecomputesTheRowsMonth()
{
    QFETCH(QString, kind);
    const MovementTable &t = table(kind);
    const QString column = kind == "expense" ? "CAIVALORGASTO" : "CAIVALORRECEBIDO";
    addMovement(t, 1, "Mercado", 10.0, QDate(2024, 3, 15));
    addMovement(t, 2, "Padaria", 4.0, QDate(2024, 3, 20));
    // The seeded spent value of 0 is stale on purpose. The save recomputes the month from all of
    // its rows, giving 25 + 4 = 29, and reuses this row rather than adding one.
    addSummary(1, 3, 2024, 0.0);

    Movements mov = m_f->movements(t);
    mov.open();
    // locate makes code 1 the current row. edit returns true when it starts editing and false when
    // the row is already being edited.
    QVERIFY(mov.cache().locate(t.code, {1}));
    QVERIFY(mov.edit());
    QVERIFY(!mov.edit()); // already being changed
    mov.cache().setValue(t.amount, 25.0);
    mov.save("15/03/2024");

    QCOMPARE(onServer(t, t.amount, 1).toDouble(), 25.0);
    QCOMPARE(onServer(t, t.month, 1).toInt(), 3);
    QCOMPARE(summaryOnServer(column, 3, 2024).toDouble(), 29.0);
    QCOMPARE(count("TCAIXAMES"), 1);
}

void TstMovements::removeRecomputesTheMonthReadBefore_data()
{
    kinds();
}

void TstMovements::removeRecomputesTheMonthReadBefore()
{
    QFETCH(QString, kind);
    const MovementTable &t = table(kind);
    const QString column = kind == "expense" ? "CAIVALORGASTO" : "CAIVALORRECEBIDO";
    addMovement(t, 1, "Mercado", 80.0, QDate(2024, 7, 10));
    Movements mov = m_f->movements(t);
    mov.open();
    // An edit saved with an unchanged date is enough to create July's summary of 80, since none
    // existed before.
    mov.edit();
    mov.save("10/07/2024");
    QCOMPARE(summaryOnServer(column, 7, 2024).toDouble(), 80.0);

    // The month has to come from the row as read before the delete, because the row is gone from
    // the cache afterwards. The summary is zeroed, not deleted.
    mov.remove();

    QCOMPARE(count(mov.cache().tableName()), 0);
    QCOMPARE(mov.cache().recordCount(), 0);
    QCOMPARE(count("TCAIXAMES"), 1);
    // Both columns are checked, so neither kind leaves a remainder in the other's column.
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 7, 2024).toDouble(), 0.0);
    QCOMPARE(summaryOnServer("CAIVALORRECEBIDO", 7, 2024).toDouble(), 0.0);
    QCOMPARE(summaryOnServer("CAIVALORDISPONIVEL", 7, 2024).toDouble(), 0.0);
}

void TstMovements::removeOnEmptyTable()
{
    Movements mov = m_f->movements(MovementTable::expenses());
    mov.open();
    // With no current row, remove throws, and no summary is written.
    QVERIFY_THROWS_EXCEPTION(DbError, mov.remove());
    QCOMPARE(count("TCAIXAMES"), 0);
}

void TstMovements::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("any case, anywhere") << "LUZ" << QStringList{"Conta de luz", "Luzes de Natal"};
    QTest::newRow("quote matched literally") << "d'agua" << QStringList{"Conta d'agua"};
    // "c%a" matches any description with a c followed later by an a, ignoring case. "Luzes de
    // Natal" and "100% algodão" contain no c, so they are not shown.
    QTest::newRow("percent is a wildcard")
        << "c%a" << QStringList{"Conta d'agua", "Conta de luz", "Mercado"};
    QTest::newRow("cleared box shows all")
        << ""
        << QStringList{"Conta d'agua", "Conta de luz", "Luzes de Natal", "100% algodão", "Mercado"};
    QTest::newRow("no match") << "xyz" << QStringList{};
}

void TstMovements::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    const MovementTable &t = MovementTable::expenses();
    const QStringList all{"Conta d'agua", "Conta de luz", "Luzes de Natal", "100% algodão",
                          "Mercado"};
    // Codes 1 to 5 follow the list order, and every expected list keeps that order.
    for (int i = 0; i < all.size(); ++i)
        addMovement(t, i + 1, all[i], 1.0, QDate(2024, 1, 1));
    Movements mov = m_f->movements(t);
    mov.open();
    mov.search(text);

    TableCache &c = mov.cache();
    // Even an empty search leaves the cache filtered, with the '%%' filter.
    QVERIFY(c.isFiltered());
    QCOMPARE(c.filter(), Movements::searchFilter(t.description, text));
    QStringList descriptions;
    // Reads by row index, so the current row never moves.
    for (int r = 0; r < c.recordCount(); ++r)
        descriptions << c.value(r, c.fieldIndex(t.description)).toString();
    QCOMPARE(descriptions, shown);
}

void TstMovements::searchStaysOnTheCacheUntilShowAll()
{
    const MovementTable &t = MovementTable::expenses();
    addMovement(t, 1, "Conta de luz", 1.0, QDate(2024, 1, 1));
    addMovement(t, 2, "Mercado", 2.0, QDate(2024, 1, 1));
    {
        Movements mov = m_f->movements(t);
        mov.open();
        mov.search("luz");
        mov.insertNew();
        mov.cache().setValue(t.description, "Padaria");
        // "Padaria" does not match "luz", so the grid keeps one row while the server holds three.
        mov.save("02/01/2024");
        // The saved row does not match: the grid keeps showing the search's rows only.
        QCOMPARE(mov.cache().recordCount(), 1);
        QCOMPARE(count("TGASTO"), 3);
    }
    // Another window's steps on the same cache still see the filter.
    Movements other = m_f->movements(t);
    other.open();
    // open() on another Movements keeps the shared filter. Only showAll clears it and brings back
    // all three rows.
    QVERIFY(other.cache().isFiltered());
    QCOMPARE(other.cache().recordCount(), 1);
    other.showAll();
    QVERIFY(!other.cache().isFiltered());
    QCOMPARE(other.cache().recordCount(), 3);
}

void TstMovements::newCodeWithSearchActive_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("newCode");
    // The new code is one above the highest code on the server, even when that row is filtered
    // out. With codes 3 and 41 and only 3 visible, the new code is still 42. The out-of-order row
    // shows it is the maximum, not the last code inserted.
    QTest::newRow("highest code filtered out") << QList<int>{3, 41} << 42;
    QTest::newRow("codes out of order") << QList<int>{41, 3, 17} << 42;
}

void TstMovements::newCodeWithSearchActive()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, newCode);
    const MovementTable &t = MovementTable::expenses();
    // Only the first row matches the search.
    addMovement(t, codes[0], "Conta de luz", 1.0, QDate(2024, 1, 1));
    for (int i = 1; i < codes.size(); ++i)
        addMovement(t, codes[i], "Mercado", 1.0, QDate(2024, 1, 1));
    Movements mov = m_f->movements(t);
    mov.open();
    mov.search("luz");
    QCOMPARE(mov.cache().recordCount(), 1);
    QCOMPARE(mov.insertNew(), newCode);
}

void TstMovements::codeTakenMeanwhileIsStoredUnderNextCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("search");
    QTest::newRow("expense") << "expense" << QString();
    QTest::newRow("receipt") << "receipt" << QString();
    QTest::newRow("expense hidden by the search") << "expense"
                                                  << "luz";
}

void TstMovements::codeTakenMeanwhileIsStoredUnderNextCode()
{
    QFETCH(QString, kind);
    QFETCH(QString, search);
    const MovementTable &t = table(kind);
    addMovement(t, 1, "Conta de luz", 1.0, QDate(2024, 3, 1));
    Movements mov = m_f->movements(t);
    mov.open();
    if (!search.isEmpty())
        mov.search(search);
    TableCache &c = mov.cache();
    // One above the single existing code 1.
    QCOMPARE(mov.insertNew(), 2);
    // Another program takes code 2 meanwhile: the new row is stored under the next free code
    // with what was typed, and the other program's row stays as it was.
    addMovement(t, 2, "de outro programa", 9.0, QDate(2024, 3, 2));
    c.setValue(t.description, "Mercado");
    c.setValue(t.amount, 42.5);

    mov.save("15/03/2024");

    QCOMPARE(c.state(), TableCache::Browse);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(count(c.tableName()), 3);
    QCOMPARE(onServer(t, t.description, 2).toString(), QString("de outro programa"));
    QCOMPARE(onServer(t, t.description, 3).toString(), QString("Mercado"));
    QCOMPARE(onServer(t, t.amount, 3).toDouble(), 42.5);
    QCOMPARE(onServer(t, t.date, 3).toDate(), QDate(2024, 3, 15));
    QCOMPARE(count("TCAIXAMES"), 1);
    const double total =
        summaryOnServer(Fixture::isExpense(t) ? "CAIVALORGASTO" : "CAIVALORRECEBIDO", 3, 2024)
            .toDouble();
    // 1 from code 1, 9 from the other program's row, and 42.5 from the new row: 52.5. The
    // recompute counts every March row, not only the saved one.
    QCOMPARE(total, 52.5);
    // In the search case "Mercado" is hidden by the "luz" filter, so the filter must be cleared
    // before code 3 can be located.
    mov.showAll();
    QVERIFY(c.locate(t.code, {3}));
    QCOMPARE(c.value(t.description).toString(), QString("Mercado"));
}

void TstMovements::refusedRemoveDoesNotRecompute()
{
    const MovementTable &t = MovementTable::expenses();
    addMovement(t, 1, "Mercado", 10.0, QDate(2024, 3, 1));
    addSummary(1, 3, 2024, 99.0);
    Movements mov = m_f->movements(t);
    mov.open();
    // Changed by another program since it was read: the delete is refused.
    m_f->db.exec("UPDATE TGASTO SET GASVALOR = 12 WHERE GASCODIGO = 1");

    QVERIFY_THROWS_EXCEPTION(DbError, mov.remove());
    QCOMPARE(count("TGASTO"), 1);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 3, 2024).toDouble(), 99.0);
    // The row is back, as the server holds it, and nothing is left pending.
    QCOMPARE(mov.cache().recordCount(), 1);
    QCOMPARE(mov.cache().pendingCount(), 0);
    QCOMPARE(mov.cache().value(t.amount).toDouble(), 12.0);
}

void TstMovements::refusedSummaryUndoesSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<bool>("summaryStored");
    QTest::addColumn<QString>("search");

    // With the trigger, summaryStored false refuses the insert of a new summary row, and true
    // refuses an update. ChangedBehind always has summaryStored true, because it needs an existing
    // row to change. The last row saves "Padaria", which the "luz" search hides.
    const auto trigger = Obstacle::Trigger;
    const auto behind = Obstacle::ChangedBehind;
    QTest::newRow("new expense, summary insert refused")
        << "expense" << true << trigger << false << QString();
    QTest::newRow("new receipt, summary insert refused")
        << "receipt" << true << trigger << false << QString();
    QTest::newRow("new expense, summary update refused")
        << "expense" << true << trigger << true << QString();
    QTest::newRow("changed expense, summary update refused")
        << "expense" << false << trigger << true << QString();
    QTest::newRow("changed receipt, summary update refused")
        << "receipt" << false << trigger << true << QString();
    QTest::newRow("new expense, summary changed by another program")
        << "expense" << true << behind << true << QString();
    QTest::newRow("changed receipt, summary changed by another program")
        << "receipt" << false << behind << true << QString();
    QTest::newRow("new expense hidden by the search, summary refused")
        << "expense" << true << trigger << true << QString("luz");
}

void TstMovements::refusedSummaryUndoesSave()
{
    QFETCH(QString, kind);
    QFETCH(bool, isNew);
    QFETCH(Obstacle, obstacle);
    QFETCH(bool, summaryStored);
    QFETCH(QString, search);
    const MovementTable &t = table(kind);
    const bool expense = kind == "expense";
    const QString column = expense ? "CAIVALORGASTO" : "CAIVALORRECEBIDO";
    addType(t, 1, "Casa");
    addMovement(t, 1, "Conta de luz", 10.0, QDate(2024, 3, 15));
    // The seeded summary matches the existing movement of 10, so the server is consistent before
    // the save.
    if (summaryStored)
        addSummary(1, 3, 2024, expense ? 10.0 : 0.0, expense ? 0.0 : 10.0);
    // Reads the summaries before the obstacle is put in place, so ChangedBehind makes this cached
    // copy stale.
    m_f->summaries.open();
    Movements mov = m_f->movements(t);
    mov.open();
    if (!search.isEmpty())
        mov.search(search);
    TableCache &c = mov.cache();

    // A new row gets code 2, dated 20/03. A changed row keeps code 1, moved to 16/03. Both stay in
    // March 2024, so a single summary is involved.
    const int code = isNew ? 2 : 1;
    const double amount = isNew ? 4.5 : 25.0;
    const QString description = isNew ? "Padaria" : "Conta de luz paga";
    const QString dateText = isNew ? "20/03/2024" : "16/03/2024";
    if (isNew) {
        QCOMPARE(mov.insertNew(), code);
    } else {
        QVERIFY(c.locate(t.code, {code}));
        QVERIFY(mov.edit());
    }
    c.setValue(t.description, description);
    c.setValue(t.amount, amount);
    c.setValue(t.type, 1);
    // The obstacle comes after typing and before the save, so only the summary write can fail.
    putObstacle(obstacle);

    try {
        mov.save(dateText);
        QFAIL("the refused summary was not reported");
    } catch (const DbError &e) {
        // The details name TCAIXAMES, showing the refusal came from the summary and not from the
        // movement.
        QVERIFY2(e.details().contains("TCAIXAMES"), qPrintable(e.details()));
    }

    // Neither the movement nor its month's summary reached the server.
    QCOMPARE(countCode(t, 2), 0);
    QCOMPARE(onServer(t, t.amount, 1).toDouble(), 10.0);
    QCOMPARE(onServer(t, t.description, 1).toString(), QString("Conta de luz"));
    QCOMPARE(onServer(t, t.date, 1).toDate(), QDate(2024, 3, 15));
    QCOMPARE(count("TCAIXAMES"), summaryStored ? 1 : 0);
    if (summaryStored)
        QCOMPARE(summaryOnServer(column, 3, 2024).toDouble(), 10.0);

    // The movement is being edited again with what was typed. A visible row keeps its change
    // pending; one the search hides is read again and typed anew, and the second save must
    // still store it only once.
    QVERIFY(c.isEditing());
    if (search.isEmpty())
        QCOMPARE(c.pendingCount(), 1);
    QCOMPARE(c.value(t.code).toInt(), code);
    QCOMPARE(c.value(t.description).toString(), description);
    QCOMPARE(c.value(t.amount).toDouble(), amount);
    QCOMPARE(c.value(t.type).toInt(), 1);
    QCOMPARE(c.value(t.typeName).toString(), QString("Casa"));
    QCOMPARE(c.value(t.date).toDate(), Movements::parseDate(dateText));

    removeObstacle(obstacle);
    // Retrying with the same text succeeds. A row count of 2 for a new movement and 1 for a
    // changed one proves the row was stored once.
    mov.save(dateText);

    QCOMPARE(c.state(), TableCache::Browse);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(count(c.tableName()), isNew ? 2 : 1);
    QCOMPARE(onServer(t, t.amount, code).toDouble(), amount);
    QCOMPARE(onServer(t, t.description, code).toString(), description);
    QCOMPARE(onServer(t, t.type, code).toInt(), 1);
    QCOMPARE(onServer(t, t.date, code).toDate(), Movements::parseDate(dateText));
    QCOMPARE(onServer(t, t.month, code).toInt(), 3);
    // A new row gives 10 + 4.5 = 14.5. A changed row replaces 10 with 25. In every case the
    // summary keeps code 1.
    const double total = isNew ? 14.5 : 25.0;
    QCOMPARE(count("TCAIXAMES"), 1);
    QCOMPARE(summaryOnServer("CAICODIGO", 3, 2024).toInt(), 1);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 3, 2024).toDouble(), expense ? total : 0.0);
    QCOMPARE(summaryOnServer("CAIVALORRECEBIDO", 3, 2024).toDouble(), expense ? 0.0 : total);
    QCOMPARE(summaryOnServer("CAIVALORDISPONIVEL", 3, 2024).toDouble(), expense ? -total : total);
}

void TstMovements::refusedSummaryUndoesRemove_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Obstacle>("obstacle");
    QTest::newRow("expense, summary update refused") << "expense" << Obstacle::Trigger;
    QTest::newRow("receipt, summary update refused") << "receipt" << Obstacle::Trigger;
    QTest::newRow("expense, summary changed by another program")
        << "expense" << Obstacle::ChangedBehind;
}

void TstMovements::refusedSummaryUndoesRemove()
{
    QFETCH(QString, kind);
    QFETCH(Obstacle, obstacle);
    const MovementTable &t = table(kind);
    const bool expense = kind == "expense";
    const QString column = expense ? "CAIVALORGASTO" : "CAIVALORRECEBIDO";
    addMovement(t, 1, "Mercado", 10.0, QDate(2024, 3, 15));
    addMovement(t, 2, "Padaria", 4.0, QDate(2024, 3, 20));
    // 10 + 4 = 14, which matches both movements.
    addSummary(1, 3, 2024, expense ? 14.0 : 0.0, expense ? 0.0 : 14.0);
    m_f->summaries.open();
    Movements mov = m_f->movements(t);
    mov.open();
    TableCache &c = mov.cache();
    QVERIFY(c.locate(t.code, {1}));
    putObstacle(obstacle);

    try {
        mov.remove();
        QFAIL("the refused summary was not reported");
    } catch (const DbError &e) {
        QVERIFY2(e.details().contains("TCAIXAMES"), qPrintable(e.details()));
    }

    // The movement stays on the server, and the cache holds it again as read from there.
    QCOMPARE(countCode(t, 1), 1);
    QCOMPARE(summaryOnServer(column, 3, 2024).toDouble(), 14.0);
    // The refused remove is undone in the cache: both rows are back, nothing is pending, and code
    // 1 still has its amount of 10.
    QCOMPARE(c.state(), TableCache::Browse);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(c.recordCount(), 2);
    QVERIFY(c.locate(t.code, {1}));
    QCOMPARE(c.value(t.amount).toDouble(), 10.0);

    removeObstacle(obstacle);
    // The retry deletes code 1, and the month is recomputed from the remaining 4 of "Padaria".
    mov.remove();

    QCOMPARE(countCode(t, 1), 0);
    QCOMPARE(count(c.tableName()), 1);
    QCOMPARE(c.recordCount(), 1);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(count("TCAIXAMES"), 1);
    QCOMPARE(summaryOnServer("CAIVALORGASTO", 3, 2024).toDouble(), expense ? 4.0 : 0.0);
    QCOMPARE(summaryOnServer("CAIVALORRECEBIDO", 3, 2024).toDouble(), expense ? 0.0 : 4.0);
    QCOMPARE(summaryOnServer("CAIVALORDISPONIVEL", 3, 2024).toDouble(), expense ? -4.0 : 4.0);
}

void TstMovements::openDropsRowLeftBeingEdited()
{
    const MovementTable &t = MovementTable::receipts();
    // Leaves a typed row in Insert on the shared receipts cache and never saves it.
    Movements before = m_f->movements(t);
    before.open();
    before.insertNew();
    before.cache().setValue(t.description, "esquecido");

    Movements mov = m_f->movements(t);
    mov.open();
    // open() drops that unsaved insert, so the cache is empty, in Browse, with nothing pending.
    QCOMPARE(mov.cache().state(), TableCache::Browse);
    QCOMPARE(mov.cache().recordCount(), 0);
    QCOMPARE(mov.cache().pendingCount(), 0);
}

int main(int argc, char **argv)
{
    // The Qt application object is created before the test object runs.
    QCoreApplication app(argc, argv);
    TstMovements t;
    return test::runTests(t, argc, argv);
}

#include "tst_movements.moc"
