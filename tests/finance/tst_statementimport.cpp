// Statement import against a real database: the preview's statuses and proposed types, the
// all-or-nothing store, the months' summaries, re-imports and the tables made on first use.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/tablecache.h"
#include "finance/core/caixa.h"
#include "finance/core/csvstatement.h"
#include "finance/core/movements.h"
#include "finance/core/statementimport.h"
#include "support/testdb.h"
#include "support/testmain.h"

#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {

// Joins the name to the directory fixed at build time by LX_STATEMENTS_DIR, so "cartao.ofx"
// becomes that directory followed by "/cartao.ofx".
QString statementFile(const QString &name)
{
    return QStringLiteral(LX_STATEMENTS_DIR "/") + name;
}

/// A fresh database, the caches the finance windows share and the import steps over them.
struct Fixture
{
    // Members are built in declaration order, so the database comes first, then the connection,
    // then the caches, and last the import steps that hold references to all of them.
    test::TestDb db;
    // The fixture owns the connection, and every cache below is handed its raw pointer, so the
    // connection must outlive them all.
    std::unique_ptr<Connection> conn = db.connect();
    TableCache expenses{conn.get(), QStringLiteral("TGASTO")};
    TableCache receipts{conn.get(), QStringLiteral("TRECEBIMENTO")};
    TableCache summaries{conn.get(), QStringLiteral("TCAIXAMES")};
    TableCache expenseTypes{conn.get(), QStringLiteral("TTIPOGASTO")};
    TableCache receiptTypes{conn.get(), QStringLiteral("TTIPORECEB")};
    // steps works through the same caches the test inspects, which lets the tests check that a
    // store or a refusal leaves those caches in step with the tables.
    StatementImport steps{*conn, expenses, receipts, expenseTypes, receiptTypes, summaries};

    // Seeds expense types 1 and 2 and receipt types 1 and 3: typed() relies on code 1 existing in
    // both tables, and proposedTypes gives a credit type 3 and later deletes it.
    Fixture()
    {
        for (const auto &[code, name] : {std::pair{1, "Diversos"}, {2, "Padaria"}})
            db.exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)",
                    {code, QString::fromLatin1(name)});
        // fromUtf8 because "Salário" holds a non-ASCII letter in a UTF-8 source; the expense names
        // are plain ASCII, so fromLatin1 gives the same text for them.
        for (const auto &[code, name] : {std::pair{1, "Salário"}, {3, "Outras"}})
            db.exec("INSERT INTO TTIPORECEB (TRECODIGO, TREDESCRICAO) VALUES (?, ?)",
                    {code, QString::fromUtf8(name)});
    }

    // where is pasted as is after the table name, so callers pass a whole clause starting with
    // WHERE, or put an alias into table as in "TEXTRATO X"; left empty, it counts the whole table.
    int count(const QString &table, const QString &where = {}) const
    {
        return db.scalar(QString("SELECT COUNT(*) FROM %1 %2").arg(table, where)).toInt();
    }
    // COALESCE turns the SUM of an empty table into 0 instead of NULL.
    double total(const QString &table, const QString &column) const
    {
        return db.scalar(QString("SELECT COALESCE(SUM(%1), 0) FROM %2").arg(column, table))
            .toDouble();
    }
};

/// The statement of a file; a CSV file under the columns guessed for it.
Statement readStatement(const QString &file)
{
    // qFatal stops the whole test run on a file that cannot be read or converted, since every
    // later check would be meaningless.
    StatementFile f;
    const QString error = openStatementFile(statementFile(file), &f);
    if (!error.isEmpty())
        qFatal("%s: %s", qPrintable(file), qPrintable(error));
    // An OFX file arrives with its statement already built; a CSV file only gives a table, which
    // is turned into lines under guessCsvMapping's columns.
    if (f.kind == StatementFile::Kind::Ofx)
        return f.statement;
    Statement s;
    const QString csvError = csvStatement(f.table, guessCsvMapping(f.table), &s);
    if (!csvError.isEmpty())
        qFatal("%s: %s", qPrintable(file), qPrintable(csvError));
    return s;
}

/// Every line gets a type of its kind where it has none: expense type 1, receipt type 1.
QList<PreviewLine> typed(QList<PreviewLine> lines)
{
    // Works on its own copy, so the caller's list keeps its null types; lines that already have a
    // type keep it, and unticked lines get one too, which the import ignores.
    for (PreviewLine &p : lines)
        if (p.type.isNull())
            p.type = 1;
    return lines;
}

// Each line's status text plus "+" when it is ticked, so a ticked new line reads "Novo+" and an
// unticked one "Novo"; one string comparison then checks both at once.
QStringList statuses(const QList<PreviewLine> &lines)
{
    QStringList out;
    for (const PreviewLine &p : lines)
        out << StatementImport::statusText(p.status) + (p.checked ? "+" : "");
    return out;
}

// All lines share one account; a negative amount is a debit and a positive one a credit, and fitid
// is the line's identifier.
StatementLine line(const QDate &date, double amount, const QString &description,
                   const QString &fitid)
{
    StatementLine l;
    l.account = QStringLiteral("0001/1/1");
    l.date = date;
    l.amount = amount;
    l.description = description;
    l.fitid = fitid;
    return l;
}

// bank, branch and account match the lines' "0001/1/1"; finishLines and completePeriod are run on
// a statement built in code before it is previewed.
Statement statementOf(const QList<StatementLine> &lines)
{
    Statement s;
    s.bank = "0001";
    s.branch = "1";
    s.account = "1";
    s.lines = lines;
    finishLines(s.lines);
    s.completePeriod();
    return s;
}

} // namespace

// Each test function, and each data row, runs against a fresh Fixture made in init and dropped in
// cleanup, so no rows carry over between tests.
class TstStatementImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void importEachFile_data();
    void importEachFile();
    void repeatedIdentifierAndDeletedMovement();
    void similarToMovementsTypedByHand();
    void proposedTypes();
    void lineWithoutTypeIsRefused();
    void allOrNothing_data();
    void allOrNothing();
    void descriptionCutToTheColumn();
    void codeTakenMeanwhile();
    void tablesMadeOnFirstUse();
    void csvLayoutRemembered();
    void texts();

private:
    /// Every month that has a summary holds exactly its movements' totals.
    void checkSummaries();
    void addExpense(int code, double amount, const QDate &date,
                    const QString &description = "typed by hand");

    std::unique_ptr<Fixture> m_f;
};

// Skipping here skips every test in the class when no database server can be reached.
void TstStatementImport::initTestCase()
{
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstStatementImport::init()
{
    m_f = std::make_unique<Fixture>();
}

void TstStatementImport::cleanup()
{
    m_f.reset();
}

// Checks each summary row against sums taken straight from the movement tables, so it holds
// whether the rows came from the import or were typed by hand.
void TstStatementImport::checkSummaries()
{
    auto sum = [&](const char *table, const char *value, const char *month, const char *year, int m,
                   int y) {
        return m_f->db
            .scalar(QString("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4 = ?")
                        .arg(value, table, month, year),
                    {m, y})
            .toDouble();
    };
    // Codes are scanned from 1 to 99, skipping gaps, until as many rows have been met as the table
    // holds.
    const int months = m_f->count("TCAIXAMES");
    for (int code = 1, seen = 0; seen < months && code < 100; ++code) {
        const QVariant m =
            m_f->db.scalar("SELECT CAIMES FROM TCAIXAMES WHERE CAICODIGO = ?", {code});
        if (m.isNull())
            continue;
        ++seen;
        const int y =
            m_f->db.scalar("SELECT CAIANO FROM TCAIXAMES WHERE CAICODIGO = ?", {code}).toInt();
        const double spent = sum("TGASTO", "GASVALOR", "GASMES", "GASANO", m.toInt(), y);
        const double received = sum("TRECEBIMENTO", "RECVALOR", "RECMES", "RECANO", m.toInt(), y);
        const auto column = [&](const char *c) {
            return m_f->db
                .scalar(QString("SELECT %1 FROM TCAIXAMES WHERE CAICODIGO = ?").arg(c), {code})
                .toDouble();
        };
        // The failure message names the month, for example "12/2024".
        const QByteArray where = QString("%1/%2").arg(m.toInt()).arg(y).toLatin1();
        // qFuzzyCompare cannot compare values near zero, so both sides are shifted by 1: a month
        // with no receipts compares 1 with 1 instead of 0 with 0.
        QVERIFY2(qFuzzyCompare(1 + column("CAIVALORGASTO"), 1 + spent), where);
        QVERIFY2(qFuzzyCompare(1 + column("CAIVALORRECEBIDO"), 1 + received), where);
        // The available value must equal received minus spent; for the November row in
        // allOrNothing that is 0 - 7 = -7.
        QVERIFY2(qFuzzyCompare(1 + column("CAIVALORDISPONIVEL"), 1 + received - spent), where);
    }
}

// Writes straight to the table, bypassing the caches, the way another program would; type 1 and
// the month and year taken from the date match what the import itself stores.
void TstStatementImport::addExpense(int code, double amount, const QDate &date,
                                    const QString &description)
{
    m_f->db.exec("INSERT INTO TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASTIPO, "
                 "GASMES, GASANO) VALUES (?, ?, ?, ?, 1, ?, ?)",
                 {code, amount, date, description, date.month(), date.year()});
}

// zeroLines counts lines of amount 0, which are shown but never ticked or stored; for
// "conta-1252.ofx" that gives 4 + 1 + 1 = 6 lines across 2 months.
void TstStatementImport::importEachFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expenses");
    QTest::addColumn<double>("spent");
    QTest::addColumn<int>("receipts");
    QTest::addColumn<double>("received");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("zeroLines");
    QTest::newRow("ofx 1.x") << "conta-1252.ofx" << 4 << 1389.96 << 1 << 4321.09 << 2 << 1;
    QTest::newRow("ofx 2.x") << "conta-utf8.ofx" << 2 << 420.44 << 1 << 2500.0 << 1 << 0;
    QTest::newRow("credit card") << "cartao.ofx" << 2 << 134.9 << 2 << 545.0 << 1 << 0;
    QTest::newRow("csv semicolons")
        << "extrato-pontovirgula.csv" << 3 << 2519.12 << 1 << 4321.09 << 1 << 0;
    QTest::newRow("csv commas") << "extrato-virgula.csv" << 3 << 136.5 << 1 << 1500.0 << 1 << 0;
}

void TstStatementImport::importEachFile()
{
    QFETCH(QString, file);
    QFETCH(int, expenses);
    QFETCH(double, spent);
    QFETCH(int, receipts);
    QFETCH(double, received);
    QFETCH(int, months);
    QFETCH(int, zeroLines);

    const Statement s = readStatement(file);
    QList<PreviewLine> lines = m_f->steps.preview(s);
    QCOMPARE(lines.size(), s.lines.size());
    for (const PreviewLine &p : lines) {
        QCOMPARE(p.status, LineStatus::New);
        // A line starts ticked only when its amount is not zero.
        QCOMPARE(p.checked, p.line.amount != 0);
        QVERIFY(p.type.isNull());
    }

    ImportCounts counts;
    // An empty string means the import went through; the counts are filled per kind.
    QCOMPARE(m_f->steps.import(typed(lines), &counts), QString());
    QCOMPARE(counts.expenses, expenses);
    QCOMPARE(counts.receipts, receipts);
    QCOMPARE(m_f->count("TGASTO"), expenses);
    QCOMPARE(m_f->count("TRECEBIMENTO"), receipts);
    // One TEXTRATO row is noted for each stored movement, expense or receipt.
    QCOMPARE(m_f->count("TEXTRATO"), expenses + receipts);
    QVERIFY(qFuzzyCompare(m_f->total("TGASTO", "GASVALOR"), spent));
    QVERIFY(qFuzzyCompare(m_f->total("TRECEBIMENTO", "RECVALOR"), received));
    // Every stored expense has type 1, from typed(), and GASMES and GASANO taken from its own
    // date.
    QCOMPARE(m_f->count("TGASTO", "WHERE GASTIPO = 1 AND GASMES = EXTRACT(MONTH FROM GASDATA) "
                                  "AND GASANO = EXTRACT(YEAR FROM GASDATA)"),
             expenses);
    QCOMPARE(m_f->count("TCAIXAMES"), months);
    checkSummaries();
    // The caches hold what was stored, nothing pending.
    QCOMPARE(m_f->expenses.recordCount(), expenses);
    QCOMPARE(m_f->expenses.pendingCount(), 0);
    QCOMPARE(m_f->receipts.pendingCount(), 0);

    // The same file again: every line already imported, nothing ticked, nothing stored.
    lines = m_f->steps.preview(s);
    int imported = 0;
    for (const PreviewLine &p : lines) {
        QVERIFY(!p.checked);
        imported += p.status == LineStatus::Imported ? 1 : 0;
        // On the second preview an imported line shows the type it was stored with, while a zero
        // line stays without one.
        QCOMPARE(p.type.isNull(), p.status != LineStatus::Imported);
    }
    QCOMPARE(imported, expenses + receipts);
    QCOMPARE(lines.size() - imported, zeroLines);
    // With nothing ticked, the import returns this message instead of storing.
    QCOMPARE(m_f->steps.import(typed(lines), &counts),
             QString("Nenhuma linha está marcada para importar."));
    QCOMPARE(m_f->count("TGASTO"), expenses);
    QCOMPARE(m_f->count("TEXTRATO"), expenses + receipts);
}

// Two lines sharing an identifier and a day still become two expenses, so a line is not known by
// its identifier alone.
void TstStatementImport::repeatedIdentifierAndDeletedMovement()
{
    // ALUGUEL and CONDOMÍNIO share an identifier and a day: two lines, two expenses.
    const Statement s = readStatement("conta-1252.ofx");
    ImportCounts counts;
    QCOMPARE(m_f->steps.import(typed(m_f->steps.preview(s)), &counts), QString());
    QCOMPARE(m_f->count("TGASTO", "WHERE GASDESCRICAO IN ('ALUGUEL', 'CONDOMÍNIO')"), 2);

    // Deleting the expense in the expense window makes its line importable again, and only it.
    Movements window(*m_f->conn, m_f->expenses, m_f->expenseTypes, m_f->summaries,
                     MovementTable::expenses());
    // window.remove() deletes the cache's current record, which locate has just moved to
    // CONDOMÍNIO.
    window.open();
    QVERIFY(m_f->expenses.locate("GASDESCRICAO", {QString("CONDOMÍNIO")}));
    window.remove();
    QList<PreviewLine> lines = m_f->steps.preview(s);
    // Only the fourth line turns new and ticked again; the fifth is the zero line, new but
    // unticked.
    QCOMPARE(statuses(lines), (QStringList{"Já importado", "Já importado", "Já importado", "Novo+",
                                           "Novo", "Já importado"}));
    QCOMPARE(lines[3].type, QVariant(1)); // what was chosen for it the last time

    // lines is passed without typed(): the import relies on the type the preview proposed from the
    // deleted movement's earlier choice.
    QCOMPARE(m_f->steps.import(lines, &counts), QString());
    QCOMPARE(counts.expenses, 1);
    QCOMPARE(counts.receipts, 0);
    QCOMPARE(m_f->count("TGASTO", "WHERE GASDESCRICAO = 'CONDOMÍNIO'"), 1);
    checkSummaries();
    QCOMPARE(statuses(m_f->steps.preview(s)),
             (QStringList{"Já importado", "Já importado", "Já importado", "Já importado", "Novo",
                          "Já importado"}));
}

void TstStatementImport::similarToMovementsTypedByHand()
{
    // Same day and value as a statement line, so that line shows as similar and starts unticked.
    addExpense(1, 50.0, QDate(2024, 11, 5));  // PADARIA, typed by hand
    // The same value on another day is not enough to count as similar.
    addExpense(2, 89.9, QDate(2024, 11, 21)); // CONDOMÍNIO's value, another day
    // A receipt with an expense line's day and value does not count either: similarity needs the
    // same kind.
    m_f->db.exec("INSERT INTO TRECEBIMENTO (RECCODIGO, RECVALOR, RECDATA, RECMES, RECANO) VALUES "
                 "(1, 1234.56, '2024-11-20', 11, 2024)"); // ALUGUEL's day and value, a receipt
    QCOMPARE(statuses(m_f->steps.preview(readStatement("conta-1252.ofx"))),
             (QStringList{"Parecido", "Novo+", "Novo+", "Novo+", "Novo", "Novo+"}));

    // One expense typed by hand answers for one of two equal lines.
    addExpense(3, 8.0, QDate(2024, 12, 3));
    QCOMPARE(statuses(m_f->steps.preview(readStatement("extrato-virgula.csv"))),
             (QStringList{"Novo+", "Novo+", "Parecido", "Novo+"}));
}

void TstStatementImport::proposedTypes()
{
    const QDate day(2024, 3, 10);
    // The double space and lower case in "Padaria  do zé" are compared away below, where "PADARIA
    // DO ZÉ" gets the same proposed type.
    const Statement first =
        statementOf({line(day, -10, "PIX FULANO", "a"), line(day, -20, "Padaria  do zé", "b"),
                     line(day, 30, "PIX BELTRANO", "c")});
    QList<PreviewLine> lines = m_f->steps.preview(first);
    lines[0].type = 1;
    lines[1].type = 2;
    lines[2].type = 3;
    ImportCounts counts;
    QCOMPARE(m_f->steps.import(lines, &counts), QString());

    // The same descriptions later: the type chosen last time, for lines of the same kind, and
    // whatever the case and spacing.
    const QDate later(2024, 4, 2);
    const Statement second =
        statementOf({line(later, -11, "PIX FULANO", "d"), line(later, -21, "PADARIA DO ZÉ", "e"),
                     line(later, 31, "PIX BELTRANO", "f"), line(later, 12, "PIX FULANO", "g"),
                     line(later, -5, "outra coisa", "h")});
    lines = m_f->steps.preview(second);
    QCOMPARE(lines[0].type, QVariant(1));
    QCOMPARE(lines[1].type, QVariant(2));
    QCOMPARE(lines[2].type, QVariant(3));
    // "PIX FULANO" was last chosen for a debit; this credit with the same description gets no
    // proposal, because types are only proposed within a kind.
    QVERIFY(lines[3].type.isNull()); // a credit: expense types are not offered to it
    QVERIFY(lines[4].type.isNull());

    // The latest choice wins; a type deleted since is not proposed.
    lines[1].type = 1;
    QCOMPARE(m_f->steps.import(typed(lines), &counts), QString());
    // After the direct DELETE, receiptTypes is refreshed so the cache no longer lists code 3.
    m_f->db.exec("DELETE FROM TTIPORECEB WHERE TRECODIGO = 3");
    m_f->receiptTypes.refresh();
    lines = m_f->steps.preview(statementOf({line(later.addDays(1), -22, "Padaria do Zé", "i"),
                                            line(later.addDays(1), 32, "PIX BELTRANO", "j")}));
    // Type 1, chosen in the second import, replaces the earlier choice of 2 for this description.
    QCOMPARE(lines[0].type, QVariant(1));
    QVERIFY(lines[1].type.isNull());
}

// A ticked line without a type refuses the whole import, and the message names that line's date
// and description.
void TstStatementImport::lineWithoutTypeIsRefused()
{
    QList<PreviewLine> lines = typed(m_f->steps.preview(readStatement("conta-utf8.ofx")));
    lines[1].type = QVariant();
    ImportCounts counts;
    QCOMPARE(m_f->steps.import(lines, &counts),
             QString("A linha de 10/12/2024 \"Supermercado Pão de Açúcar\" está marcada para "
                     "importar e não tem tipo. Escolha o tipo de cada linha marcada."));
    QCOMPARE(m_f->count("TGASTO"), 0);
    QCOMPARE(m_f->count("TEXTRATO"), 0);
    // Unticked, it may stay without a type.
    lines[1].checked = false;
    // With that line unticked, the remaining debit and credit of the file are stored.
    QCOMPARE(m_f->steps.import(lines, &counts), QString());
    QCOMPARE(counts.expenses, 1);
    QCOMPARE(counts.receipts, 1);
}

// Each trigger refuses a different step: the receipt insert, the note for the ALUGUEL line, and
// the December summary.
void TstStatementImport::allOrNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("a receipt refused")
        << "CREATE TRIGGER REFUSE FOR TRECEBIMENTO BEFORE INSERT AS BEGIN EXCEPTION REFUSED; END";
    QTest::newRow("the third line's note refused")
        << "CREATE TRIGGER REFUSE FOR TEXTRATO BEFORE INSERT AS BEGIN "
           "IF (NEW.EXTDESCRICAO = 'ALUGUEL') THEN EXCEPTION REFUSED; END";
    QTest::newRow("the last month's summary refused")
        << "CREATE TRIGGER REFUSE FOR TCAIXAMES BEFORE INSERT OR UPDATE AS BEGIN "
           "IF (NEW.CAIMES = 12) THEN EXCEPTION REFUSED; END";
}

// Whichever step is refused, the tables and the caches must be left as they were before the
// import.
void TstStatementImport::allOrNothing()
{
    QFETCH(QString, trigger);
    // Before: one expense typed by hand in November, with its summary.
    addExpense(1, 7.0, QDate(2024, 11, 2));
    m_f->db.exec(
        "INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO, CAIVALORGASTO, "
        "CAIVALORRECEBIDO, CAIVALORDISPONIVEL) VALUES (1, 11, 'Novembro', 2024, 7, 0, -7)");
    // The exception must exist before a trigger that raises it can be created.
    m_f->db.exec("CREATE EXCEPTION REFUSED 'recusado'");
    m_f->db.exec(trigger);

    const Statement s = readStatement("conta-1252.ofx");
    const QList<PreviewLine> lines = typed(m_f->steps.preview(s));
    // The cache is opened with the one hand-typed expense, so the check below shows it was not
    // left holding rows from the failed import.
    m_f->expenses.open();
    ImportCounts counts;
    // The refusal comes out as a thrown DbError, not as a returned message.
    QVERIFY_THROWS_EXCEPTION(DbError, m_f->steps.import(lines, &counts));

    QCOMPARE(m_f->count("TGASTO"), 1);
    QCOMPARE(m_f->count("TRECEBIMENTO"), 0);
    QCOMPARE(m_f->count("TEXTRATO"), 0);
    QCOMPARE(m_f->count("TCAIXAMES"), 1);
    QCOMPARE(m_f->db.scalar("SELECT CAIVALORGASTO FROM TCAIXAMES").toDouble(), 7.0);
    QCOMPARE(m_f->expenses.recordCount(), 1);
    QCOMPARE(m_f->expenses.pendingCount(), 0);
    QCOMPARE(m_f->receipts.pendingCount(), 0);

    // Nothing is left half-done: the same import goes through once the refusal is gone.
    m_f->db.exec("DROP TRIGGER REFUSE");
    QCOMPARE(statuses(m_f->steps.preview(s)),
             (QStringList{"Novo+", "Novo+", "Novo+", "Novo+", "Novo", "Novo+"}));
    QCOMPARE(m_f->steps.import(lines, &counts), QString());
    // 1 hand-typed + 4 imported expenses, and 5 notes (4 + 1 receipt); November's existing summary
    // is updated and December's is added.
    QCOMPARE(m_f->count("TGASTO"), 5);
    QCOMPARE(m_f->count("TRECEBIMENTO"), 1);
    QCOMPARE(m_f->count("TEXTRATO"), 5);
    QCOMPARE(m_f->count("TCAIXAMES"), 2);
    checkSummaries();
}

void TstStatementImport::descriptionCutToTheColumn()
{
    // 7 × 17 = 119 characters; simplified() drops the trailing space, leaving 118.
    const QString longText = QString("Compra parcelada ").repeated(7); // 119 characters
    const Statement s = statementOf({line(QDate(2024, 5, 1), -1, longText, "x")});
    ImportCounts counts;
    QCOMPARE(m_f->steps.import(typed(m_f->steps.preview(s)), &counts), QString());
    // The expense column keeps only the first 80 characters, while the note keeps the whole
    // simplified text.
    QCOMPARE(m_f->db.scalar("SELECT GASDESCRICAO FROM TGASTO").toString(),
             longText.simplified().left(80));
    QCOMPARE(m_f->db.scalar("SELECT EXTDESCRICAO FROM TEXTRATO").toString(), longText.simplified());
    // The line is still recognized as imported even though the stored description was cut.
    QCOMPARE(m_f->steps.preview(s).first().status, LineStatus::Imported);
}

void TstStatementImport::codeTakenMeanwhile()
{
    const Statement s = readStatement("conta-utf8.ofx");
    const QList<PreviewLine> lines = typed(m_f->steps.preview(s));
    // The cache is opened before the other program's insert, so it does not know code 1 is taken.
    m_f->expenses.open();
    // Another program stores an expense under the code this one would take next.
    addExpense(1, 1.0, QDate(2024, 1, 1), "de outro programa");
    ImportCounts counts;
    // The import still succeeds: the expense stored under code 1 keeps the other program's row.
    QCOMPARE(m_f->steps.import(lines, &counts), QString());
    QCOMPARE(m_f->count("TGASTO"), 3);
    QCOMPARE(m_f->db.scalar("SELECT GASDESCRICAO FROM TGASTO WHERE GASCODIGO = 1").toString(),
             QString("de outro programa"));
    // Each noted line leads to the movement it became.
    QCOMPARE(m_f->count("TEXTRATO X", "WHERE EXISTS (SELECT 1 FROM TGASTO G WHERE "
                                      "X.EXTTABELA = 'TGASTO' AND G.GASCODIGO = X.EXTMOVIMENTO "
                                      "AND G.GASDATA = X.EXTDATA AND G.GASVALOR = -X.EXTVALOR "
                                      "AND G.GASDESCRICAO = X.EXTDESCRICAO)"),
             2);
    QCOMPARE(statuses(m_f->steps.preview(s)),
             (QStringList{"Já importado", "Já importado", "Já importado"}));
}

void TstStatementImport::tablesMadeOnFirstUse()
{
    // A database made before statement import existed.
    m_f->db.exec("DROP TABLE TEXTRATO");
    m_f->db.exec("DROP TABLE TMODELOEXTRATO");
    auto conn = m_f->db.connect();
    TableCache expenses(conn.get(), "TGASTO"), receipts(conn.get(), "TRECEBIMENTO"),
        summaries(conn.get(), "TCAIXAMES"), expenseTypes(conn.get(), "TTIPOGASTO"),
        receiptTypes(conn.get(), "TTIPORECEB");
    StatementImport steps(*conn, expenses, receipts, expenseTypes, receiptTypes, summaries);
    const Statement s = readStatement("cartao.ofx");
    ImportCounts counts;
    // When a credentials file is set, the test runs under the limited account, which may not
    // create tables.
    if (!test::TestDb::credentialsFile().isEmpty()) {
        // The server's limited account may not create tables (scripts/servidor adds them):
        // the import is refused and nothing is stored.
        const int before = m_f->count("TGASTO") + m_f->count("TRECEBIMENTO");
        QVERIFY_THROWS_EXCEPTION(DbError, steps.import(typed(steps.preview(s)), &counts));
        QCOMPARE(m_f->count("TGASTO") + m_f->count("TRECEBIMENTO"), before);
        return;
    }
    QCOMPARE(steps.import(typed(steps.preview(s)), &counts), QString());
    QCOMPARE(counts.expenses + counts.receipts, 4);
    QCOMPARE(m_f->count("TEXTRATO"), 4);
    // Looked up in the server's system tables: the date index on TEXTRATO and the mapping table
    // were made too.
    QCOMPARE(m_f->count("RDB$INDICES", "WHERE RDB$INDEX_NAME = 'IX_EXTRATO_DATA'"), 1);
    QCOMPARE(m_f->count("RDB$RELATIONS", "WHERE RDB$RELATION_NAME = 'TMODELOEXTRATO'"), 1);
    // Another program finds them there.
    StatementImport other(*m_f->conn, m_f->expenses, m_f->receipts, m_f->expenseTypes,
                          m_f->receiptTypes, m_f->summaries);
    // On the fixture's connection, ensureTables finds the tables already made, and the four lines
    // read as imported.
    other.ensureTables();
    QCOMPARE(statuses(other.preview(s)),
             (QStringList{"Já importado", "Já importado", "Já importado", "Já importado"}));
}

void TstStatementImport::csvLayoutRemembered()
{
    CsvTable first, sameLayout, otherLayout;
    QCOMPARE(readCsvTable("Data;Descrição;Valor\n05/11/2024;X;-1,00\n", &first), QString());
    QCOMPARE(readCsvTable("Data;Descrição;Valor\n01/02/2025;Y;3,00\n", &sameLayout), QString());
    QCOMPARE(readCsvTable("Dia;Descrição;Valor\n05/11/2024;X;-1,00\n", &otherLayout), QString());
    // A layout never remembered yields a mapping whose problem() is not empty.
    QVERIFY(!m_f->steps.rememberedMapping(first).problem().isEmpty());

    CsvMapping chosen = guessCsvMapping(first);
    chosen.id = -1;
    m_f->steps.rememberMapping(first, chosen);
    // Remembered by its header: another file with the same header gets the same mapping whatever
    // its data.
    QVERIFY(m_f->steps.rememberedMapping(sameLayout) == chosen);
    QVERIFY(!m_f->steps.rememberedMapping(otherLayout).problem().isEmpty());

    // Chosen again, it replaces the first choice.
    std::swap(chosen.description, chosen.amount);
    m_f->steps.rememberMapping(sameLayout, chosen);
    QVERIFY(m_f->steps.rememberedMapping(first) == chosen);
    // Remembering for the same header again replaces the row, so the table still holds one.
    QCOMPARE(m_f->count("TMODELOEXTRATO"), 1);

    // A file without a header is known by its separator and number of columns.
    CsvTable bare, bareToo;
    QCOMPARE(readCsvTable("05/11/2024;X;-1,00\n", &bare), QString());
    QCOMPARE(readCsvTable("07/11/2024;Z;-3,00\n08/11/2024;W;4\n", &bareToo), QString());
    m_f->steps.rememberMapping(bare, guessCsvMapping(bare));
    // Without a header, the separator and the count of three columns are what match, even when the
    // rows differ.
    QVERIFY(m_f->steps.rememberedMapping(bareToo) == guessCsvMapping(bare));
}

void TstStatementImport::texts()
{
    // Plural forms follow each count, and zero takes the plural: "0 gastos".
    QCOMPARE(StatementImport::doneText({12, 3}), QString("12 gastos e 3 entradas importados."));
    QCOMPARE(StatementImport::doneText({1, 1}), QString("1 gasto e 1 entrada importados."));
    QCOMPARE(StatementImport::doneText({0, 2}), QString("0 gastos e 2 entradas importados."));
    QList<PreviewLine> lines(4);
    lines[1].status = LineStatus::Imported;
    lines[2].status = LineStatus::Similar;
    lines[3].status = LineStatus::Similar;
    QCOMPARE(StatementImport::countsText(lines), QString("1 novo, 1 já importado, 2 parecidos"));
}

int main(int argc, char **argv)
{
    // The QCoreApplication must exist before the Qt-based database code runs.
    QCoreApplication app(argc, argv);
    TstStatementImport tests;
    return lx::test::runTests(tests, argc, argv);
}

#include "tst_statementimport.moc"
