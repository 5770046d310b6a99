/*
 * Tests the finance bill steps: the free functions that price an instalment and date it, and the
 * Bills object. Bills saves a bill with its instalment plan, records the down payment as an
 * expense, recomputes the month's summary, and pays, removes and searches. Every test works
 * through a Fixture holding a fresh database, one connection and the caches the bills window uses,
 * all handed to Bills by reference. Refusals of bad input come back as message strings with
 * nothing stored, while a server error surfaces as DbError and leaves the caches as before. Checks
 * read the server directly to see what was really stored.
 */
#include "db/cachesearch.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/tablecache.h"
#include "finance/core/bills.h"
#include "support/testdb.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {
/// A bill as the user fills it in.
struct Bill
{
    // The defaults make a valid bill: 1000 to spread after the 200 down payment, 10 instalments,
    // the monthly kind at 2, type 3; tests change single fields to probe one rule.
    QString description = QStringLiteral("Geladeira");
    // Kept as QVariant so a test can leave a value null and see the refusal for an empty field.
    QVariant total = 1200.0;
    QVariant downPayment = 200.0;
    QVariant count = 10;
    QVariant rate = 2.0;
    // Kind strings are compared as written; an empty kind charges no interest, per
    // instalmentValue's data.
    QString kind = QStringLiteral("Juros ao Mes");
    // Bill date: the down payment expense takes its date, month and year, and every instalment
    // carries it.
    QVariant date = QDate(2024, 3, 10);
    // First due date; the instalment at index n falls due n months after it.
    QVariant firstDue = QDate(2024, 4, 15);
    // Copied into each instalment's type and each expense's type.
    int type = 3;
};

/// A fresh database and the caches the bills window works on.
struct Fixture
{
    // Members are built in declaration order: the database before connect, the connection before
    // the caches that take its raw pointer, and the caches before Bills, which holds them by
    // reference.
    test::TestDb db;
    std::unique_ptr<Connection> conn = db.connect();
    TableCache bills{conn.get(), QStringLiteral("TCONTA")};
    TableCache instalments{conn.get(), QStringLiteral("TCONTPAG")};
    TableCache expenses{conn.get(), QStringLiteral("TGASTO")};
    TableCache summaries{conn.get(), QStringLiteral("TCAIXAMES")};
    /// The instalments of one bill, as the window holds them.
    TableCache billInstalments{conn.get(), QStringLiteral("TCONTPAG")};
    // instalments and billInstalments read the same table; Bills is given instalments, while tests
    // look at one bill's rows through billInstalments.
    Bills steps{*conn, bills, instalments, expenses, summaries};

    // Sets every field on the current row of bills, so a row must already be in insert or edit, as
    // saveNew arranges.
    void fill(const Bill &b)
    {
        bills.setValue("CONDESCRICAO", b.description);
        bills.setValue("CONVALOR", b.total);
        bills.setValue("CONENTRADA", b.downPayment);
        bills.setValue("CONVEZES", b.count);
        bills.setValue("CONJUROS", b.rate);
        bills.setValue("CONTIPOJUROS", b.kind);
        bills.setValue("CONDATA", b.date);
        bills.setValue("CONVENCIMENTO", b.firstDue);
        bills.setValue("CONTIPO", b.type);
    }
    /// Starts a new bill, fills it and saves it; returns the save's refusal.
    QString saveNew(const Bill &b = {})
    {
        // An empty string returned by save below means the bill was stored.
        steps.insertNew();
        fill(b);
        return steps.save();
    }
    void openInstalmentsOf(int bill)
    {
        // Closed first so the new condition takes effect when the cache is read again.
        billInstalments.close();
        billInstalments.setCondition("CPACONTA = ?", {bill});
        billInstalments.open();
    }
    int count(const QString &sql, const QVariantList &values = {}) const
    {
        return db.scalar(sql, values).toInt();
    }
};
} // namespace

class TstBills : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void instalmentValue_data();
    void instalmentValue();
    void dueDates_data();
    void dueDates();
    void newBillGetsPlanAndDownPayment();
    void longDescriptionIsCut();
    void unevenPlanStoresCents();
    void badInputDoesNothing_data();
    void badInputDoesNothing();
    void newBillBadInputRecordsNothing_data();
    void newBillBadInputRecordsNothing();
    void changedBillRebuildsPlanWithoutSecondDownPayment_data();
    void changedBillRebuildsPlanWithoutSecondDownPayment();
    void changedBillFindsItsDownPaymentWhateverTheSearch_data();
    void changedBillFindsItsDownPaymentWhateverTheSearch();
    void changedBillWithPaidInstalmentIsRefused();
    void refusedSummaryLeavesNothing();
    void payRecordsExpenseInPaymentMonth();
    void payRefusals_data();
    void payRefusals();
    void removeInstalment();
    void removeBillKeepsExpenses();
    void searchSurvivesReopen_data();
    void searchSurvivesReopen();

private:
    std::unique_ptr<Fixture> m_f;
};

void TstBills::initTestCase()
{
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstBills::init()
{
    // A new Fixture per test function, so each starts from empty tables and codes from 1.
    m_f = std::make_unique<Fixture>();
}

void TstBills::cleanup()
{
    // Releases Bills, the caches and the connection before the database, the reverse of
    // construction.
    m_f.reset();
}

void TstBills::instalmentValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("downPayment");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("value");
    QTest::newRow("no interest") << "Sem Juros" << 1200.0 << 200.0 << 10 << 2.0 << 100.0;
    // Expected values fit (total − down payment) / count plus rate percent of the whole total over
    // the count: 1000/10 + 1200×2%/10 = 100 + 2.4 = 102.4.
    QTest::newRow("monthly") << "Juros ao Mes" << 1200.0 << 200.0 << 10 << 2.0 << 102.4;
    // The yearly kind uses twelve times the rate: 100 + 1200×24%/10 = 128.8.
    QTest::newRow("yearly multiplies by 12")
        << "Juros ao Ano" << 1200.0 << 200.0 << 10 << 2.0 << 128.8;
    // A zero rate, like Sem Juros or an empty kind, leaves just the plain share of 100.
    QTest::newRow("monthly, empty rate") << "Juros ao Mes" << 1200.0 << 200.0 << 10 << 0.0 << 100.0;
    QTest::newRow("yearly, empty rate") << "Juros ao Ano" << 1200.0 << 200.0 << 10 << 0.0 << 100.0;
    QTest::newRow("no kind chosen") << "" << 1200.0 << 200.0 << 10 << 2.0 << 100.0;
    QTest::newRow("one instalment") << "Sem Juros" << 500.0 << 0.0 << 1 << 0.0 << 500.0;
    // Shares that do not come out even are kept to the cent.
    QTest::newRow("1000 in 3") << "Sem Juros" << 1000.0 << 0.0 << 3 << 0.0 << 333.33;
    QTest::newRow("2000 in 3 rounds up") << "" << 2000.0 << 0.0 << 3 << 0.0 << 666.67;
    // 333.333… + 1000×1%/3 = 336.666…, kept as 336.67.
    QTest::newRow("1000 in 3, monthly") << "Juros ao Mes" << 1000.0 << 0.0 << 3 << 1.0 << 336.67;
    // 33.333… + 100×12%/3 = 37.333…, kept as 37.33.
    QTest::newRow("100 in 3, yearly") << "Juros ao Ano" << 100.0 << 0.0 << 3 << 1.0 << 37.33;
    // (1000 − 1) / 7 = 142.714…, kept as 142.71.
    QTest::newRow("after a down payment") << "Sem Juros" << 1000.0 << 1.0 << 7 << 0.0 << 142.71;
}

void TstBills::instalmentValue()
{
    QFETCH(QString, kind);
    QFETCH(double, total);
    QFETCH(double, downPayment);
    QFETCH(int, count);
    QFETCH(double, rate);
    QFETCH(double, value);
    QVERIFY(qFuzzyCompare(finance::instalmentValue(kind, total, downPayment, count, rate), value));
    // Exactly the amount written with two decimals.
    QVERIFY(finance::instalmentValue(kind, total, downPayment, count, rate) == value);
}

void TstBills::dueDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("index");
    QTest::addColumn<QDate>("due");
    QTest::newRow("first") << QDate(2024, 11, 15) << 0 << QDate(2024, 11, 15);
    QTest::newRow("next month") << QDate(2024, 11, 15) << 1 << QDate(2024, 12, 15);
    QTest::newRow("December rolls over") << QDate(2024, 11, 15) << 2 << QDate(2025, 1, 15);
    QTest::newRow("fourth") << QDate(2024, 11, 15) << 3 << QDate(2025, 2, 15);
    // The day is capped at the month's last day, the 28th in 2025.
    QTest::newRow("31st in February") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28);
    // Each date is counted from the first one, not from the previous instalment, so the 31st comes
    // back in March.
    QTest::newRow("31st back in March") << QDate(2025, 1, 31) << 2 << QDate(2025, 3, 31);
    QTest::newRow("30th in a leap February") << QDate(2024, 1, 30) << 1 << QDate(2024, 2, 29);
    // Twelve months from 29 February lands in a non-leap February and is capped to the 28th.
    QTest::newRow("29 February a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
}

void TstBills::dueDates()
{
    QFETCH(QDate, first);
    QFETCH(int, index);
    QFETCH(QDate, due);
    QCOMPARE(finance::dueDate(first, index), due);
}

void TstBills::newBillGetsPlanAndDownPayment()
{
    QCOMPARE(m_f->saveNew(), QString());
    QCOMPARE(m_f->bills.state(), TableCache::Browse);
    QCOMPARE(m_f->count("select count(*) from TCONTA"), 1);
    // The first bill takes code 1.
    m_f->openInstalmentsOf(1);
    QCOMPARE(m_f->billInstalments.recordCount(), 10);
    m_f->billInstalments.first();
    QCOMPARE(m_f->billInstalments.value("CPACODIGO").toInt(), 1);
    QCOMPARE(m_f->billInstalments.value("CPADESCRICAO").toString(),
             QString("1ª Parcela - Geladeira"));
    // With the default bill: 1000/10 + 1200×2%/10 = 102.4.
    QVERIFY(qFuzzyCompare(m_f->billInstalments.value("CPAVALOR").toDouble(), 102.4));
    // Every instalment carries the bill's date; only the due date steps month by month.
    QCOMPARE(m_f->billInstalments.value("CPADATA").toDate(), QDate(2024, 3, 10));
    QCOMPARE(m_f->billInstalments.value("CPADATAVENC").toDate(), QDate(2024, 4, 15));
    QCOMPARE(m_f->billInstalments.value("CPASITUACAO").toString(), QString("Aberto"));
    QCOMPARE(m_f->billInstalments.value("CPATIPO").toInt(), 3);
    QVERIFY(m_f->billInstalments.value("CPADATAPAG").isNull());
    QVERIFY(m_f->billInstalments.locate("CPACODIGO", {10}));
    QCOMPARE(m_f->billInstalments.value("CPADESCRICAO").toString(),
             QString("10ª Parcela - Geladeira"));
    // Index 9 from 15 April 2024 is 15 January 2025.
    QCOMPARE(m_f->billInstalments.value("CPADATAVENC").toDate(), QDate(2025, 1, 15));

    // The down payment: one expense on the bill's date and type, and its month recomputed.
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 1);
    QCOMPARE(m_f->db.scalar("select GASDESCRICAO from TGASTO").toString(),
             QString("Entrada - Geladeira"));
    // The expense's month and year columns come from the bill date, 10 March 2024.
    QCOMPARE(m_f->count("select count(*) from TGASTO where GASMES = 3 and GASANO = 2024 and "
                        "GASVALOR = 200 and GASTIPO = 3 and GASDATA = ?",
                        {QDate(2024, 3, 10)}),
             1);
    // March 2024's summary holds only the down payment, 200.
    QCOMPARE(m_f->db
                 .scalar("select CAIVALORGASTO from TCAIXAMES where CAIMES = 3 and "
                         "CAIANO = 2024")
                 .toDouble(),
             200.0);
}

void TstBills::longDescriptionIsCut()
{
    Bill b;
    b.description = QString(80, QLatin1Char('x'));
    b.count = 1;
    QCOMPARE(m_f->saveNew(b), QString());
    const QString instalment = m_f->db.scalar("select CPADESCRICAO from TCONTPAG").toString();
    const QString down = m_f->db.scalar("select GASDESCRICAO from TGASTO").toString();
    // The prefix plus 80 characters would run over, so both stored texts are cut to 80, keeping
    // the prefix and losing the description's end.
    QCOMPARE(instalment.size(), 80);
    QVERIFY(instalment.startsWith("1ª Parcela - xxx"));
    QCOMPARE(down.size(), 80);
    QVERIFY(down.startsWith("Entrada - xxx"));
}

// 1000 in 3: each instalment stores 333.33 (not 333.333…), and paying one records that.
void TstBills::unevenPlanStoresCents()
{
    Bill b;
    b.total = 1000.0;
    b.downPayment = 0.0;
    b.count = 3;
    b.kind = "Sem Juros";
    QCOMPARE(m_f->saveNew(b), QString());
    QCOMPARE(m_f->count("select count(*) from TCONTPAG where CPAVALOR = 333.33"), 3);
    // Three times 333.33 is 999.99: the missing cent is not added to any instalment.
    QCOMPARE(m_f->db.scalar("select sum(CPAVALOR) from TCONTPAG").toDouble(), 999.99);
    m_f->openInstalmentsOf(1);
    // The payment date is typed as day/month/year and puts the expense in March 2024.
    QCOMPARE(m_f->steps.pay(m_f->billInstalments, 1, "10/03/2024"), QString());
    QVERIFY(m_f->db.scalar("select GASVALOR from TGASTO").toDouble() == 333.33);
    // Exact comparisons: with no down payment the month holds only this payment.
    QVERIFY(m_f->db.scalar("select CAIVALORGASTO from TCAIXAMES where CAIMES = 3 and CAIANO = 2024")
                .toDouble() == 333.33);
}

void TstBills::badInputDoesNothing_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // Each row breaks one field of an otherwise valid saved bill; message is a fragment the
    // refusal must contain.
    QTest::newRow("no count") << "CONVEZES" << QVariant() << "número de vezes";
    QTest::newRow("zero count") << "CONVEZES" << QVariant(0) << "número de vezes";
    QTest::newRow("negative count") << "CONVEZES" << QVariant(-2) << "número de vezes";
    QTest::newRow("no bill date") << "CONDATA" << QVariant() << "data da conta";
    QTest::newRow("no first due date") << "CONVENCIMENTO" << QVariant() << "vencimento";
    QTest::newRow("no total") << "CONVALOR" << QVariant() << "valor total";
    QTest::newRow("negative down payment") << "CONENTRADA" << QVariant(-5.0) << "entrada";
    QTest::newRow("negative rate") << "CONJUROS" << QVariant(-1.0) << "juros";
    QTest::newRow("negative total")
        << "CONVALOR" << QVariant(-1200.0) << "O valor total da conta não pode ser negativo.";
    // One cent above the default total of 1200 is enough to refuse.
    QTest::newRow("down payment above the total")
        << "CONENTRADA" << QVariant(1200.01)
        << "O valor da entrada não pode ser maior que o valor total da conta.";
}

void TstBills::badInputDoesNothing()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    // A valid bill is stored first, so the refusal is checked against an existing plan of 10
    // instalments and one down payment.
    QCOMPARE(m_f->saveNew(), QString());
    m_f->bills.first();
    m_f->bills.edit();
    m_f->bills.setValue(column, value);
    const QString refusal = m_f->steps.save();
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    // The old plan, the down payment and the bill are as they were; the bill is still edited.
    QCOMPARE(m_f->bills.state(), TableCache::Edit);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG"), 10);
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 1);
    QCOMPARE(m_f->count("select count(*) from TCONTA where CONVEZES = 10"), 1);
}

void TstBills::newBillBadInputRecordsNothing_data()
{
    QTest::addColumn<QVariant>("total");
    QTest::addColumn<QVariant>("downPayment");
    QTest::addColumn<QString>("message");
    // Here the whole message is compared, with total and down payment set together on a new bill.
    QTest::newRow("down payment 500 of 300")
        << QVariant(300.0) << QVariant(500.0)
        << "O valor da entrada não pode ser maior que o valor total da conta.";
    // A null down payment, so only the negative total can cause the refusal.
    QTest::newRow("negative total, no down payment")
        << QVariant(-300.0) << QVariant() << "O valor total da conta não pode ser negativo.";
}

void TstBills::newBillBadInputRecordsNothing()
{
    QFETCH(QVariant, total);
    QFETCH(QVariant, downPayment);
    QFETCH(QString, message);
    Bill b;
    b.total = total;
    b.downPayment = downPayment;
    b.count = 2;
    QCOMPARE(m_f->saveNew(b), message);
    // The row stays in insert so the user can correct it.
    QCOMPARE(m_f->bills.state(), TableCache::Insert);
    // Every table the save writes to is still empty, the month summary included.
    for (const char *table : {"TCONTA", "TCONTPAG", "TGASTO", "TCAIXAMES"})
        QCOMPARE(m_f->count(QString("select count(*) from %1").arg(table)), 0);
}

void TstBills::changedBillRebuildsPlanWithoutSecondDownPayment_data()
{
    QTest::addColumn<QVariant>("downPayment");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("expenses");
    QTest::addColumn<double>("marchSpent"); // the summary of the first save's month
    // Each row edits the saved default bill and cuts it to 4 instalments.
    QTest::newRow("same down payment") << QVariant(200.0) << QDate(2024, 3, 10) << 1 << 200.0;
    QTest::newRow("down payment changed") << QVariant(350.0) << QDate(2024, 3, 10) << 1 << 350.0;
    // The down payment expense moves to May, so March's summary drops to 0.
    QTest::newRow("moved to another month") << QVariant(200.0) << QDate(2024, 5, 2) << 1 << 0.0;
    // A zero down payment removes the expense and leaves March at 0.
    QTest::newRow("down payment dropped") << QVariant(0.0) << QDate(2024, 3, 10) << 0 << 0.0;
}

void TstBills::changedBillRebuildsPlanWithoutSecondDownPayment()
{
    QFETCH(QVariant, downPayment);
    QFETCH(QDate, date);
    QFETCH(int, expenses);
    QFETCH(double, marchSpent);
    QCOMPARE(m_f->saveNew(), QString());
    m_f->bills.first();
    m_f->bills.edit();
    m_f->bills.setValue("CONENTRADA", downPayment);
    m_f->bills.setValue("CONDATA", date);
    m_f->bills.setValue("CONVEZES", 4);
    QCOMPARE(m_f->steps.save(), QString());
    m_f->openInstalmentsOf(1);
    QCOMPARE(m_f->billInstalments.recordCount(), 4);
    // New rows with codes above every earlier one.
    QCOMPARE(m_f->count("select min(CPACODIGO) from TCONTPAG"), 11);
    QCOMPARE(m_f->count("select max(CPACODIGO) from TCONTPAG"), 14);
    // At most one down payment expense, whether it was kept, changed, moved or dropped.
    QCOMPARE(m_f->count("select count(*) from TGASTO"), expenses);
    if (expenses)
        QCOMPARE(m_f->db.scalar("select GASVALOR from TGASTO").toDouble(), downPayment.toDouble());
    QCOMPARE(m_f->db
                 .scalar("select CAIVALORGASTO from TCAIXAMES where CAIMES = 3 and "
                         "CAIANO = 2024")
                 .toDouble(),
             marchSpent);
}

// The expense window's search may hide the down payment an earlier save recorded: the save still
// finds it by its code, and the search stays as it was.
void TstBills::changedBillFindsItsDownPaymentWhateverTheSearch_data()
{
    QTest::addColumn<QVariant>("downPayment");
    QTest::addColumn<int>("downPayments");
    QTest::newRow("down payment changed") << QVariant(350.0) << 1;
    QTest::newRow("down payment dropped") << QVariant(0.0) << 0;
}

void TstBills::changedBillFindsItsDownPaymentWhateverTheSearch()
{
    QFETCH(QVariant, downPayment);
    QFETCH(int, downPayments);
    QCOMPARE(m_f->saveNew(), QString());
    // Expense 2, 80 in March 2024, added directly; the down payment from saveNew holds code 1.
    m_f->db.exec("insert into TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASMES, GASANO) "
                 "values (2, 80, ?, 'Conta de luz', 3, 2024)",
                 {QDate(2024, 3, 20)});
    // The expense cache now shows only expense 2, hiding the down payment the save has to change.
    searchContaining(m_f->expenses, "GASDESCRICAO", "luz", SearchRows::Reread);
    QCOMPARE(m_f->expenses.recordCount(), 1);
    // Kept to check afterwards that the save leaves this filter untouched.
    const QString filter = m_f->expenses.filter();

    m_f->bills.first();
    m_f->bills.edit();
    m_f->bills.setValue("CONENTRADA", downPayment);
    QCOMPARE(m_f->steps.save(), QString());

    const QString entries = "select count(*) from TGASTO where GASDESCRICAO starting with "
                            "'Entrada - '";
    // The down payment is updated or deleted, never recorded twice.
    QCOMPARE(m_f->count(entries), downPayments);
    QCOMPARE(m_f->count("select count(*) from TGASTO"), downPayments + 1);
    if (downPayments)
        QCOMPARE(m_f->db.scalar("select GASVALOR from TGASTO where GASCODIGO = 1").toDouble(),
                 downPayment.toDouble());
    // March holds expense 2's 80 plus the current down payment: 430 when changed to 350, 80 when
    // dropped.
    QCOMPARE(
        m_f->db.scalar("select CAIVALORGASTO from TCAIXAMES where CAIMES = 3 and CAIANO = 2024")
            .toDouble(),
        80.0 + downPayment.toDouble());
    // The bill still notes its one down payment; the search is as the expense window left it.
    QCOMPARE(m_f->db.scalar("select CONPOSSUIENTRADA from TCONTA").toString(),
             downPayments ? QString("1") : QString());
    QVERIFY(m_f->expenses.isFiltered());
    QCOMPARE(m_f->expenses.filter(), filter);
    // Still only expense 2 is shown.
    QCOMPARE(m_f->expenses.recordCount(), 1);
    QCOMPARE(m_f->expenses.value("GASDESCRICAO").toString(), QString("Conta de luz"));
}

void TstBills::changedBillWithPaidInstalmentIsRefused()
{
    QCOMPARE(m_f->saveNew(), QString());
    m_f->openInstalmentsOf(1);
    // Paying instalment 3 makes this a bill with a paid instalment.
    QCOMPARE(m_f->steps.pay(m_f->billInstalments, 3, "05/03/2025"), QString());
    m_f->bills.first();
    m_f->bills.edit();
    m_f->bills.setValue("CONVEZES", 2);
    // Cutting it to 2 instalments is refused with a returned message, not an exception.
    QCOMPARE(m_f->steps.save(),
             QString("Não é possível alterar contas que possuam parcelas pagas !"));
    QCOMPARE(m_f->bills.state(), TableCache::Edit);
    // All 10 instalments stay as stored.
    QCOMPARE(m_f->count("select count(*) from TCONTPAG where CPACONTA = 1"), 10);
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 2); // the down payment and the payment
}

void TstBills::refusedSummaryLeavesNothing()
{
    // The trigger below raises on any insert or update of TCAIXAMES, so the summary step fails
    // within the save.
    m_f->db.exec("CREATE EXCEPTION SUMMARY_REFUSED 'Resumo recusado'");
    m_f->db.exec("CREATE TRIGGER REFUSE_SUMMARY FOR TCAIXAMES BEFORE INSERT OR UPDATE AS "
                 "BEGIN EXCEPTION SUMMARY_REFUSED; END");
    // The trigger raises it whichever account the connection logs in with.
    m_f->db.exec("GRANT USAGE ON EXCEPTION SUMMARY_REFUSED TO TRIGGER REFUSE_SUMMARY");
    // Opened before the save so their contents can be compared with what they held before it.
    m_f->bills.open();
    m_f->expenses.open();
    m_f->instalments.open();
    m_f->steps.insertNew();
    m_f->fill(Bill());
    // A server refusal surfaces as DbError, unlike the input checks, which return a message.
    QVERIFY_THROWS_EXCEPTION(DbError, m_f->steps.save());
    // No table keeps a row: bill, plan and down payment are all undone along with the summary.
    QCOMPARE(m_f->count("select count(*) from TCONTA"), 0);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG"), 0);
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 0);
    // The caches hold what they held before: the bill being edited, no plan, no expense.
    QVERIFY(m_f->bills.isEditing());
    QCOMPARE(m_f->bills.value("CONDESCRICAO").toString(), QString("Geladeira"));
    QCOMPARE(m_f->instalments.recordCount(), 0);
    QCOMPARE(m_f->instalments.pendingCount(), 0);
    QCOMPARE(m_f->expenses.recordCount(), 0);
    QCOMPARE(m_f->expenses.pendingCount(), 0);

    // With the trigger off, the same still-edited row saves: one bill, 10 instalments, one down
    // payment.
    m_f->db.exec("ALTER TRIGGER REFUSE_SUMMARY INACTIVE");
    QCOMPARE(m_f->steps.save(), QString());
    QCOMPARE(m_f->count("select count(*) from TCONTA"), 1);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG"), 10);
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 1);
}

void TstBills::payRecordsExpenseInPaymentMonth()
{
    Bill b;
    b.downPayment = 0.0; // each instalment: 1200 / 10 + 2% of it = 122.40
    QCOMPARE(m_f->saveNew(b), QString());
    m_f->openInstalmentsOf(1);
    // Instalment 2 is paid on 5 March 2025, although it fell due on 15 May 2024.
    QCOMPARE(m_f->steps.pay(m_f->billInstalments, 2, "05/03/2025"), QString());
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 1);
    QCOMPARE(m_f->count("select count(*) from TGASTO where GASMES = 3 and GASANO = 2025 and "
                        "GASDATA = ? and GASTIPO = 3 and GASDESCRICAO = ?",
                        {QDate(2025, 3, 5), "2ª Parcela - Geladeira"}),
             1);
    QVERIFY(qFuzzyCompare(m_f->db.scalar("select GASVALOR from TGASTO").toDouble(), 122.4));
    // The instalment takes the paid status and the payment date.
    QCOMPARE(m_f->db.scalar("select CPASITUACAO from TCONTPAG where CPACODIGO = 2").toString(),
             QString("Pago"));
    QCOMPARE(m_f->db.scalar("select CPADATAPAG from TCONTPAG where CPACODIGO = 2").toDate(),
             QDate(2025, 3, 5));
    // The payment's month, not the due date's (May 2024).
    QVERIFY(qFuzzyCompare(m_f->db
                              .scalar("select CAIVALORGASTO from TCAIXAMES where CAIMES = 3 "
                                      "and CAIANO = 2025")
                              .toDouble(),
                          122.4));
    // No summary row is made for the due month.
    QCOMPARE(m_f->count("select count(*) from TCAIXAMES where CAIMES = 5"), 0);
}

void TstBills::payRefusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("payFirst");
    QTest::addColumn<QString>("message");
    // An untyped field arrives as slashes and spaces only.
    QTest::newRow("nothing typed")
        << "  /  /    " << false << "Preencha a data de pagamento antes de baixar a conta !";
    // A well-formed date that does not exist.
    QTest::newRow("no such date") << "31/02/2025" << false << "não é uma data de pagamento válida";
    QTest::newRow("half typed") << "05/0 /    " << false << "não é uma data de pagamento válida";
    // payFirst pays instalment 1 beforehand, so this second payment must be refused.
    QTest::newRow("already paid") << "06/03/2025" << true
                                  << "Você já baixou esta conta no sistema !";
}

void TstBills::payRefusals()
{
    QFETCH(QString, date);
    QFETCH(bool, payFirst);
    QFETCH(QString, message);
    QCOMPARE(m_f->saveNew(), QString());
    m_f->openInstalmentsOf(1);
    if (payFirst)
        QCOMPARE(m_f->steps.pay(m_f->billInstalments, 1, "05/03/2025"), QString());
    // Taken after any first payment, so a refused pay must add no expense.
    const int expenses = m_f->count("select count(*) from TGASTO");
    const QString refusal = m_f->steps.pay(m_f->billInstalments, 1, date);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(m_f->count("select count(*) from TGASTO"), expenses);
    if (payFirst)
        QCOMPARE(Bills::payProblem(m_f->billInstalments), message);
}

void TstBills::removeInstalment()
{
    QCOMPARE(m_f->saveNew(), QString());
    m_f->openInstalmentsOf(1);
    QCOMPARE(m_f->steps.pay(m_f->billInstalments, 1, "05/03/2025"), QString());
    // Instalment 1 was paid, so its removal is refused.
    QVERIFY(m_f->billInstalments.locate("CPACODIGO", {1}));
    QCOMPARE(m_f->steps.removeInstalment(m_f->billInstalments),
             QString("Não é possível excluir uma prestação já paga !"));
    QVERIFY(m_f->billInstalments.locate("CPACODIGO", {2}));
    // Unpaid instalment 2 goes, leaving 9.
    QCOMPARE(m_f->steps.removeInstalment(m_f->billInstalments), QString());
    QCOMPARE(m_f->count("select count(*) from TCONTPAG"), 9);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG where CPACODIGO = 2"), 0);
}

void TstBills::removeBillKeepsExpenses()
{
    QCOMPARE(m_f->saveNew(), QString());
    m_f->openInstalmentsOf(1);
    QCOMPARE(m_f->steps.pay(m_f->billInstalments, 1, "05/03/2025"), QString());
    Bill other;
    other.description = "Sofá";
    // A second bill, code 2, with its own plan and down payment.
    QCOMPARE(m_f->saveNew(other), QString());
    QVERIFY(m_f->bills.locate("CONCODIGO", {1}));
    // removeBill acts on the current bill, code 1 after the locate above.
    m_f->steps.removeBill();
    QCOMPARE(m_f->count("select count(*) from TCONTA"), 1);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG where CPACONTA = 1"), 0);
    QCOMPARE(m_f->count("select count(*) from TCONTPAG where CPACONTA = 2"), 10);
    // All three expenses stay: both down payments and the payment of bill 1's first instalment.
    QCOMPARE(m_f->count("select count(*) from TGASTO"), 3);
}

void TstBills::searchSurvivesReopen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("lower case finds upper") << "tv" << QStringList{"TV da sala"};
    QTest::newRow("upper case finds lower") << "GELA" << QStringList{"geladeira"};
    // A quote in the text must still match, not break the search.
    QTest::newRow("quote") << "d'á" << QStringList{"Caixa d'água"};
    // The empty search shows all three bills, in the order they were saved.
    QTest::newRow("empty shows all")
        << "" << QStringList{"TV da sala", "geladeira", "Caixa d'água"};
}

void TstBills::searchSurvivesReopen()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const QString &d :
         {QString("TV da sala"), QString("geladeira"), QString("Caixa d'água")}) {
        Bill b;
        b.description = d;
        b.count = 1;
        b.downPayment = 0.0;
        QCOMPARE(m_f->saveNew(b), QString());
    }
    // The cache is then closed and reopened, and the rows shown must still follow this search.
    m_f->steps.search(text);
    m_f->bills.close();
    m_f->bills.open();
    QStringList shown;
    for (int r = 0; r < m_f->bills.recordCount(); ++r)
        shown << m_f->bills.value(r, m_f->bills.fieldIndex("CONDESCRICAO")).toString();
    QCOMPARE(shown, found);
    // A new bill's code lies above every bill, shown or not.
    QCOMPARE(m_f->steps.insertNew(), 4);
}

int main(int argc, char **argv)
{
    // The application object exists before the test object, which test::runTests then runs with
    // the command-line arguments.
    QCoreApplication app(argc, argv);
    TstBills t;
    return test::runTests(t, argc, argv);
}

#include "tst_bills.moc"
