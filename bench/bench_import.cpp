// Statement import of a 5,000-line OFX file against a 500-line one: reading the file, the
// preview against the database and the import in one transaction should grow with the lines
// alone (a ratio near 10).
#include "benchsupport.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/tablecache.h"
#include "finance/core/statement.h"
#include "finance/core/statementimport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {

// kLarge is ten times kSmall, which sets the expected timing ratio. kTypes is how many expense and
// receipt types main inserts, and also the range of types importFile hands out.
constexpr int kLarge = 5000;
constexpr int kSmall = 500;
constexpr int kTypes = 6;

/// A bank statement of lines lines over half a year, in OFX 1.x with Windows-1252 text.
QByteArray ofxOf(int lines)
{
    QByteArray out = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                     "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                     "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                     "<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STMTRS>\r\n"
                     "<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n<BRANCHID>1234\r\n"
                     "<ACCTID>56789-0\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
                     "<BANKTRANLIST>\r\n<DTSTART>20240101\r\n<DTEND>20240630\r\n";
    const QDate first(2024, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const QDate day = first.addDays(qint64(i) * 180 / lines);
        const bool credit = i % 7 == 0;
        // Comma decimal amounts. For example, i=1234 gives "-344,34" (10+334, then 34), and i=7
        // gives the credit "17,07".
        const QString amount = QStringLiteral("%1%2,%3")
                                   .arg(credit ? "" : "-")
                                   .arg(10 + i % 900)
                                   .arg(i % 100, 2, 10, QLatin1Char('0'));
        // The memo holds non-ASCII letters, encoded to single bytes by toLatin1; it repeats every
        // 200 lines.
        const QString memo = QStringLiteral("COMPRA CARTÃO LOJA Nº %1 SÃO PAULO").arg(i % 200);
        out += "<STMTTRN>\r\n<TRNTYPE>" + QByteArray(credit ? "CREDIT" : "DEBIT") +
               "\r\n<DTPOSTED>" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
               "120000[-3:BRT]\r\n<TRNAMT>" + amount.toLatin1() + "\r\n<FITID>" +
               QByteArray::number(100000 + i) + "\r\n<MEMO>" + memo.toLatin1() +
               "\r\n</STMTTRN>\r\n";
    }
    out += "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1.000,00\r\n<DTASOF>20240630\r\n"
           "</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return out;
}

// Holds the connection, the table caches and the StatementImport that works through them. The
// caches must outlive steps, which is why main resets steps first.
struct Database
{
    QString folder;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<TableCache> expenses, receipts, summaries, expenseTypes, receiptTypes;
    std::unique_ptr<StatementImport> steps;

    void exec(const QString &sql)
    {
        QSqlQuery q(conn->database());
        if (!q.exec(sql))
            throw DbError(sql);
    }
    /// The database as before any import.
    void clear()
    {
        // Empties expenses, receipts, statement rows and month summaries, then closes the three
        // caches that imports write to. The type tables stay filled.
        for (const char *table : {"TGASTO", "TRECEBIMENTO", "TEXTRATO", "TCAIXAMES"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        for (TableCache *c : {expenses.get(), receipts.get(), summaries.get()})
            c->close();
    }
};
Database g_db;
QString g_large, g_small;

// Reads the file, previews it against the database, fills in missing types and imports. It throws
// if reading fails, if import reports a problem, or if fewer rows are imported than previewed.
void importFile(const QString &path)
{
    Statement s;
    const QString error = readOfxStatement(path, &s);
    if (!error.isEmpty())
        throw DbError(error);
    QList<PreviewLine> lines = g_db.steps->preview(s);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].type.isNull())
            lines[i].type = 1 + i % kTypes;
    ImportCounts counts;
    const QString problem = g_db.steps->import(lines, &counts);
    if (!problem.isEmpty() || counts.expenses + counts.receipts != lines.size())
        throw DbError(QStringLiteral("import incomplete: %1").arg(problem));
}

void run(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        // Clearing runs outside the timed section, so each iteration measures only an import into
        // an empty database.
        state.PauseTiming();
        g_db.clear();
        state.ResumeTiming();
        importFile(path);
    }
}
void BM_Large(benchmark::State &state)
{
    run(state, g_large);
}
void BM_Small(benchmark::State &state)
{
    run(state, g_small);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Both OFX files live in this temporary folder, which is removed when main returns.
    QTemporaryDir files(QDir::tempPath() + "/lxbench-import-files-XXXXXX");
    g_large = files.filePath("large.ofx");
    g_small = files.filePath("small.ofx");
    for (const auto &[path, lines] : {std::pair{g_large, kLarge}, {g_small, kSmall}}) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ofxOf(lines));
    }

    g_db.folder = bench::freshDatabaseFolder("import");
    {
        // alias.txt holds the database folder's path in local 8-bit encoding, and its path goes to
        // setUp.
        QFile alias(g_db.folder + "/alias.txt");
        alias.open(QIODevice::WriteOnly);
        alias.write(g_db.folder.toLocal8Bit());
    }
    g_db.conn = std::make_unique<Connection>("BENCH");
    g_db.conn->setUp(g_db.folder + "/alias.txt", "/nonexistent/");
    // Types 1..kTypes exist in both type tables before the caches and the importer are made.
    for (int t = 1; t <= kTypes; ++t) {
        g_db.exec(QStringLiteral("INSERT INTO TTIPOGASTO VALUES (%1, 'Tipo %1')").arg(t));
        g_db.exec(QStringLiteral("INSERT INTO TTIPORECEB VALUES (%1, 'Tipo %1')").arg(t));
    }
    Connection &c = *g_db.conn;
    g_db.expenses = std::make_unique<TableCache>(&c, "TGASTO");
    g_db.receipts = std::make_unique<TableCache>(&c, "TRECEBIMENTO");
    g_db.summaries = std::make_unique<TableCache>(&c, "TCAIXAMES");
    g_db.expenseTypes = std::make_unique<TableCache>(&c, "TTIPOGASTO");
    g_db.receiptTypes = std::make_unique<TableCache>(&c, "TTIPORECEB");
    g_db.steps = std::make_unique<StatementImport>(
        c, *g_db.expenses, *g_db.receipts, *g_db.expenseTypes, *g_db.receiptTypes, *g_db.summaries);

    // The 5k import runs once per repetition and the 500 import three times; both are repeated
    // five times and reported as medians.
    benchmark::RegisterBenchmark("import-5k", BM_Large)
        ->Iterations(1)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("import-500", BM_Small)
        ->Iterations(3)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double large = reporter.median("import-5k");

    // Teardown order: the importer before the caches, the caches before the connection, and the
    // connection before the folder is removed.
    g_db.steps.reset();
    for (auto *cache :
         {&g_db.expenses, &g_db.receipts, &g_db.summaries, &g_db.expenseTypes, &g_db.receiptTypes})
        cache->reset();
    g_db.conn.reset();
    QDir(g_db.folder).removeRecursively();
    std::fflush(stdout);
    reporter.ratio("import 5k/500", "import-5k", "import-500");
    std::printf("import 5k: %.0f ms (preview ready and import done, 5,000 lines)\n", large);
    return 0;
}
