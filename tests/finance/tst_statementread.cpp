// Reading statement files: OFX through libofx, CSV by layout, and the files that are not
// statements or are broken.
#include "finance/core/csvstatement.h"
#include "finance/core/statement.h"
#include "support/testmain.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace lx::finance;

namespace {

// Joins the LX_STATEMENTS_DIR string literal and the name with a slash. The file is not checked
// for existence, so the missing-file row of brokenFiles still reaches openStatementFile.
QString statementFile(const QString &name)
{
    return QStringLiteral(LX_STATEMENTS_DIR "/") + name;
}

/// A line as "dd/MM/yyyy|amount|description|identifier", the amount with two decimals.
QString lineText(const StatementLine &l, bool withId = true)
{
    // The amount is always printed with two decimals, so -15.5 becomes "-15.50" and zero becomes
    // "0.00". Rows can then be compared as exact strings instead of doubles.
    QString s = QStringLiteral("%1|%2|%3")
                    .arg(l.date.toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(l.amount, 0, 'f', 2)
                    .arg(l.description);
    // Callers pass false when the identifier is generated rather than read from a column, as with
    // the CSV mapping id=-1, so the expected rows need not spell it out.
    if (withId)
        s += QLatin1Char('|') + l.fitid;
    return s;
}

// Renders every line in statement order, so comparing the lists checks order and count as well as
// content.
QStringList linesText(const Statement &s, bool withId = true)
{
    QStringList out;
    for (const StatementLine &l : s.lines)
        out << lineText(l, withId);
    return out;
}

/// The machine's time zone for a while.
class TimeZone
{
public:
    // Records whether TZ was set, and its value, before overwriting it. tzset makes the C library
    // reread the zone at once; without it, local-time conversions could keep using the previous
    // zone.
    explicit TimeZone(const char *zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts TZ back to its previous value when it had one and removes it otherwise, so the
    // environment ends as it was before the object was built.
    ~TimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // Called again so the restored zone takes effect for the tests that follow.
        tzset();
    }

private:
    // Meaningful only when m_had is true, since qgetenv cannot tell an unset variable from an
    // empty one.
    QByteArray m_old;
    bool m_had;
};

// Parses inline CSV bytes for tests that build their tables in code. A parse error is only printed
// as a warning, so the test fails later on its own comparisons rather than here.
CsvTable tableOf(const QByteArray &bytes)
{
    CsvTable t;
    const QString error = readCsvTable(bytes, &t);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return t;
}

} // namespace

// QtTest runs each slot that has a matching _data slot once per row added there, and QFETCH reads
// that row's columns into locals.
class TstStatementRead : public QObject
{
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void amounts_data();
    void amounts();

    void ofxFiles_data();
    void ofxFiles();
    void ofxTextLibofxMisreads_data();
    void ofxTextLibofxMisreads();
    void ofxDaysDoNotDependOnTheTimeZone_data();
    void ofxDaysDoNotDependOnTheTimeZone();
    void brokenFiles_data();
    void brokenFiles();

    void csvFiles_data();
    void csvFiles();
    void csvWithoutHeaderIsMappedByItsValues();
    void csvBadRowsNameTheirLine_data();
    void csvBadRowsNameTheirLine();
    void csvMappingProblems_data();
    void csvMappingProblems();
    void csvMappingTextRoundTrips();
    void csvLayoutSignature();
    void textNotInTheDatabaseCharsetIsReplaced();
};

// Every accepted form yields the same day. An OFX timestamp keeps the date as written whatever its
// hour or zone bracket, so 233000 at -3 stays on that day and does not move to the next day in
// UTC. Impossible days, a seven-digit run, day-first dashes, two-digit years and empty text must
// all give a null QDate.
void TstStatementRead::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate nov15(2024, 11, 15);
    QTest::newRow("ofx day") << "20241115" << nov15;
    QTest::newRow("ofx time") << "20241115120000" << nov15;
    QTest::newRow("ofx zone") << "20241115120000[-3:BRT]" << nov15;
    QTest::newRow("ofx late in the zone") << "20241115233000.000[-3:BRT]" << nov15;
    QTest::newRow("ofx zone, no name") << "20241115000000[+9]" << nov15;
    QTest::newRow("brazilian") << "15/11/2024" << nov15;
    QTest::newRow("brazilian short") << "5/1/2024" << QDate(2024, 1, 5);
    QTest::newRow("iso") << "2024-11-15" << nov15;
    QTest::newRow("iso with time") << "2024-11-15T10:00:00" << nov15;
    QTest::newRow("seven digits") << "2024111" << QDate();
    QTest::newRow("no such day") << "31/02/2024" << QDate();
    QTest::newRow("no such ofx day") << "20240230" << QDate();
    QTest::newRow("dashes") << "15-11-2024" << QDate();
    QTest::newRow("two-digit year") << "15/11/24" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

// A failing parse returns a null QDate, which matches the default-constructed QDate given in the
// failing rows.
void TstStatementRead::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(parseStatementDate(text), date);
}

void TstStatementRead::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // The data column is declared int, so the enum values travel as ints and amounts() converts
    // them back.
    const int either = int(DecimalMark::Either), comma = int(DecimalMark::Comma),
              dot = int(DecimalMark::Dot);
    QTest::newRow("ofx dot") << "-50.00" << either << true << -50.0;
    QTest::newRow("ofx comma") << "-50,00" << either << true << -50.0;
    QTest::newRow("ofx one decimal") << "-15.5" << either << true << -15.5;
    QTest::newRow("thousands and comma") << "-1.234,56" << either << true << -1234.56;
    QTest::newRow("thousands and dot") << "1,234.56" << either << true << 1234.56;
    QTest::newRow("millions") << "1.234.567,89" << either << true << 1234567.89;
    QTest::newRow("plus sign") << "+10.00" << either << true << 10.0;
    QTest::newRow("currency") << "R$ 1.234,56" << comma << true << 1234.56;
    QTest::newRow("currency after sign") << "-R$ 10,00" << comma << true << -10.0;
    QTest::newRow("brackets") << "(10,00)" << comma << true << -10.0;
    QTest::newRow("debit mark") << "10,00 D" << comma << true << -10.0;
    QTest::newRow("credit mark") << "10,00 C" << comma << true << 10.0;
    QTest::newRow("sign after") << "10,00-" << comma << true << -10.0;
    QTest::newRow("no cents") << "1500" << comma << true << 1500.0;
    QTest::newRow("lone point, comma file") << "1.500" << comma << true << 1500.0;
    QTest::newRow("lone comma, dot file") << "1,500" << dot << true << 1500.0;
    QTest::newRow("lone comma, comma file") << "50,5" << comma << true << 50.5;
    QTest::newRow("lone point, ofx") << "1.500" << either << true << 1.5;
    QTest::newRow("cents only") << ",50" << comma << true << 0.5;
    QTest::newRow("zero") << "0,00" << either << true << 0.0;
    QTest::newRow("words") << "abc" << either << false << 0.0;
    QTest::newRow("empty") << "" << either << false << 0.0;
    QTest::newRow("sign only") << "-" << either << false << 0.0;
    // Groups after a thousands mark are expected to have three digits, so 1.23.4 is refused;
    // 12,3,4 is refused because neither comma can be taken as the decimal mark.
    QTest::newRow("bad groups") << "1.23.4" << either << false << 0.0;
    QTest::newRow("two commas as cents") << "12,3,4" << either << false << 0.0;
    QTest::newRow("letters inside") << "12a,00" << either << false << 0.0;
}

void TstStatementRead::amounts()
{
    QFETCH(QString, text);
    QFETCH(int, mark);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // v starts at a sentinel, so a parser that reports success without writing a value fails the
    // comparison. On failure, v is not checked at all.
    double v = -999;
    QCOMPARE(parseStatementAmount(text, &v, DecimalMark(mark)), ok);
    if (ok)
        QCOMPARE(v, value);
}

// Each row names a fixture file and gives the statement kind, account key, account text, period,
// closing balance and every line in lineText form. Repeated identifiers are expected to stay as
// separate lines.
void TstStatementRead::ofxFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("accountText");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QStringList>("lines");

    // Windows-1252 text, comma amounts with thousands, a late hour in a -3 zone, a line whose
    // identifier repeats with another value and description, a zero line, and a line after
    // the period the file names.
    QTest::newRow("ofx 1.x, windows-1252")
        << "conta-1252.ofx" << int(Statement::Kind::Bank) << "0341/1234/56789-0"
        << "Banco 0341, agência 1234, conta 56789-0" << QDate(2024, 11, 1) << QDate(2024, 12, 1)
        << 2931.13
        << QStringList{
               "05/11/2024|-50.00|PADARIA SÃO JOÃO AÇÚCAR|20241105001",
               "15/11/2024|4321.09|Salário – novembro|20241115001",
               "20/11/2024|-1234.56|ALUGUEL|20241120001",
               "20/11/2024|-89.90|CONDOMÍNIO|20241120001",
               "25/11/2024|0.00|TARIFA ISENTA|20241125001",
               "01/12/2024|-15.50|PEDÁGIO|20241201001",
           };
    // The UTF-8 row carries an ampersand and accented letters in its descriptions, and its
    // identifiers are plain text.
    QTest::newRow("ofx 2.x, utf-8")
        << "conta-utf8.ofx" << int(Statement::Kind::Bank) << "0001/4321-5/98765-4"
        << "Banco 0001, agência 4321-5, conta 98765-4" << QDate(2024, 12, 1) << QDate(2024, 12, 31)
        << 2079.56
        << QStringList{
               "05/12/2024|2500.00|PIX RECEBIDO - José & Filhos Ltda|X-0001",
               "10/12/2024|-320.45|Supermercado Pão de Açúcar|X-0002",
               "31/12/2024|-99.99|Energia elétrica|X-0003",
           };
    // The card row expects a negative closing balance, an account key with a CARTAO prefix, and
    // both a payment and a refund as positive lines.
    QTest::newRow("credit card")
        << "cartao.ofx" << int(Statement::Kind::CreditCard) << "CARTAO/5555XXXXXXXX1234"
        << "Cartão de crédito 5555XXXXXXXX1234" << QDate(2024, 11, 1) << QDate(2024, 11, 30)
        << -1520.35
        << QStringList{
               "03/11/2024|-89.90|FARMACIA SAO LUIS - Farmácia São Luís|cc-1",
               "07/11/2024|-45.00|LIVRARIA|cc-2",
               "10/11/2024|500.00|PAGAMENTO RECEBIDO|cc-3",
               "12/11/2024|45.00|ESTORNO LIVRARIA|cc-4",
           };
}

// Goes through openStatementFile, which must detect OFX by content and return an empty error text;
// every statement field is then compared. Each line must carry the same account key as the
// statement.
void TstStatementRead::ofxFiles()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, account);
    QFETCH(QString, accountText);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(double, balance);
    QFETCH(QStringList, lines);

    StatementFile f;
    QCOMPARE(openStatementFile(statementFile(file), &f), QString());
    QCOMPARE(int(f.kind), int(StatementFile::Kind::Ofx));
    const Statement &s = f.statement;
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(s.accountKey(), account);
    QCOMPARE(s.accountText(), accountText);
    QCOMPARE(s.start, start);
    QCOMPARE(s.end, end);
    // The balance is optional, so has_value is checked before it is dereferenced.
    QVERIFY(s.closingBalance.has_value());
    QCOMPARE(*s.closingBalance, balance);
    QCOMPARE(linesText(s), lines);
    for (const StatementLine &l : s.lines)
        QCOMPARE(l.account, account);
}

// Each row replaces the ALUGUEL memo of the Windows-1252 fixture. The first row adds an element
// libofx does not know; the second puts in a NAME longer than libofx keeps. description is the
// text the reader must still produce for that line.
void TstStatementRead::ofxTextLibofxMisreads_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("description");
    // The ALUGUEL line of the Windows-1252 file, changed.
    QTest::newRow("element libofx does not know")
        << QByteArray("<MEMO>ALUGUEL") << QByteArray("<MEMO>ALUGUEL & IPTU\r\n<XPTO>abc")
        << "ALUGUEL & IPTU";
    QTest::newRow("name longer than libofx keeps")
        << QByteArray("<MEMO>ALUGUEL")
        << QByteArray("<NAME>") + QByteArray("ALUGUEL DO APARTAMENTO ").repeated(5) +
               QByteArray("FIM")
        << QString("ALUGUEL DO APARTAMENTO ").repeated(5) + "FIM";
}

// Writes the changed file into a temporary directory twice, once in its own bytes and once recoded
// to UTF-8 under the unchanged Windows-1252 header. Each copy is read with readOfxStatement
// directly, without the format detection of openStatementFile.
void TstStatementRead::ofxTextLibofxMisreads()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, description);
    QFile original(statementFile("conta-1252.ofx"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    // QByteArray::replace changes every occurrence of the text, not only the first.
    bytes.replace(from, to);
    // QTemporaryDir removes itself, and both written files, when the test returns.
    QTemporaryDir dir;
    for (const bool utf8 : {false, true}) {
        // Also as UTF-8 under its Windows-1252 header, as some banks write it: libofx then
        // reads every accented letter as two.
        const QByteArray content = utf8 ? fromWindows1252(bytes).toUtf8() : bytes;
        const QString path = dir.filePath(utf8 ? "utf8.ofx" : "cp1252.ofx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        Statement s;
        QCOMPARE(readOfxStatement(path, &s), QString());
        // Six lines again, so the edit neither split nor dropped a transaction; index 2 is the
        // changed line.
        QCOMPARE(s.lines.size(), 6);
        // The expectation is simplified, so the reader is expected to collapse runs of whitespace
        // and trim the ends.
        QCOMPARE(s.lines[2].description, description.simplified());
        QCOMPARE(s.lines[0].description, QString("PADARIA SÃO JOÃO AÇÚCAR"));
        QCOMPARE(s.lines[1].description, QString("Salário – novembro"));
    }
}

// The zones span -10 to +9 around UTC, so any conversion of timestamps through local time would
// push some of them onto a neighbouring day.
void TstStatementRead::ofxDaysDoNotDependOnTheTimeZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo");
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    QTest::newRow("Honolulu") << QByteArray("Pacific/Honolulu");
}

// tz sets TZ for the whole body and restores it when it leaves scope at the end. Both OFX fixtures
// must give the same days in every zone as they do in ofxFiles.
void TstStatementRead::ofxDaysDoNotDependOnTheTimeZone()
{
    QFETCH(QByteArray, zone);
    const TimeZone tz(zone.constData());
    for (const char *file : {"conta-1252.ofx", "conta-utf8.ofx"}) {
        Statement s;
        QCOMPARE(readOfxStatement(statementFile(QString::fromLatin1(file)), &s), QString());
        QStringList days;
        for (const StatementLine &l : s.lines)
            days << l.date.toString(QStringLiteral("dd/MM"));
        // qstrcmp picks the expected day list by fixture name: six days for the Windows-1252 file,
        // three for the UTF-8 file.
        QCOMPARE(days.join(' '), QString::fromLatin1(qstrcmp(file, "conta-1252.ofx") == 0
                                                         ? "05/11 15/11 20/11 20/11 25/11 01/12"
                                                         : "05/12 10/12 31/12"));
    }
}

// Each row pairs a fixture with the exact Portuguese message openStatementFile must return,
// compared character by character. The rows are an empty file, OFX cut before its end, OFX without
// a bank or card statement, text with no recognised separator, CSV cut inside quotes, and a path
// that does not exist.
void TstStatementRead::brokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "vazio.ofx"
                           << "O arquivo está vazio.";
    QTest::newRow("cut short") << "conta-cortada.ofx"
                               << "O arquivo está incompleto: ele termina antes do fim do extrato.";
    QTest::newRow("no statement")
        << "sem-extrato.ofx"
        << "O arquivo OFX não traz extrato de conta nem de cartão de crédito.";
    QTest::newRow("not a statement")
        << "nao-e-extrato.txt"
        << "O arquivo não é um extrato OFX nem CSV: as colunas não estão separadas por ponto e "
           "vírgula, tabulação ou vírgula.";
    QTest::newRow("csv cut short")
        << "extrato-cortado.csv"
        << "O arquivo está incompleto: ele termina no meio de um texto entre aspas (linha 3).";
    QTest::newRow("missing") << "nao-existe.ofx"
                             << "O arquivo não foi encontrado.";
}

// The account is filled in beforehand so the test can see that a failed open leaves the output as
// it was.
void TstStatementRead::brokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    StatementFile f;
    f.statement.account = QStringLiteral("untouched");
    QCOMPARE(openStatementFile(statementFile(file), &f), message);
    QCOMPARE(f.statement.account, QString("untouched"));
}

// mapping is the text form of the guessed mapping: each key holds a column index, and -1 means no
// column. The semicolon file uses one signed value column plus an identifier; the comma file
// splits debit from credit and has no identifier.
void TstStatementRead::csvFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<QStringList>("lines");
    // Windows-1252, ';', dd/MM/yyyy, decimal comma, one signed value and an identifier.
    QTest::newRow("semicolons")
        << "extrato-pontovirgula.csv"
        << "cabecalho=1;data=0;descricao=1;valor=2;debito=-1;credito=-1;id=3"
        << QStringList{"05/11/2024|-50.00|PADARIA SÃO JOÃO|1001", "15/11/2024|4321.09|SALÁRIO|1002",
                       "20/11/2024|-1234.56|ALUGUEL|1003", "20/11/2024|-1234.56|ALUGUEL|1004"};
    // UTF-8, ',', yyyy-MM-dd, decimal dot, quoted text, debit and credit columns, no
    // identifier, and two equal lines that stay two lines.
    QTest::newRow("commas") << "extrato-virgula.csv"
                            << "cabecalho=1;data=0;descricao=1;valor=-1;debito=2;credito=3;id=-1"
                            << QStringList{"02/12/2024|-120.50|Mercado Açaí, filial 2",
                                           "03/12/2024|1500.00|Transferência recebida",
                                           "03/12/2024|-8.00|Café \"Bom Dia\"",
                                           "03/12/2024|-8.00|Café \"Bom Dia\""};
}

// Runs the whole CSV path. openStatementFile detects CSV and fills f.table, guessCsvMapping
// chooses the columns from that table, and csvStatement turns the rows into lines. Identifiers are
// compared only when the mapping has an id column.
void TstStatementRead::csvFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, mapping);
    QFETCH(QStringList, lines);
    StatementFile f;
    QCOMPARE(openStatementFile(statementFile(file), &f), QString());
    QCOMPARE(int(f.kind), int(StatementFile::Kind::Csv));
    QVERIFY(f.table.hasHeader);
    const CsvMapping m = guessCsvMapping(f.table);
    QCOMPARE(m.toText(), mapping);

    Statement s;
    QCOMPARE(csvStatement(f.table, m, &s), QString());
    QCOMPARE(int(s.kind), int(Statement::Kind::Csv));
    QCOMPARE(s.accountKey(), QString("CSV"));
    QCOMPARE(linesText(s, m.id >= 0), lines);
    // A CSV names no period, so start and end must come from the first and last lines, and there
    // is no closing balance.
    QCOMPARE(s.start, s.lines.first().date);
    QCOMPARE(s.end, s.lines.last().date);
    QVERIFY(!s.closingBalance);
    // Every line must have its own fitid, even the two identical lines of the comma file, so
    // identical rows can still be told apart.
    QSet<QString> ids;
    for (const StatementLine &l : s.lines)
        ids << l.fitid;
    QCOMPARE(ids.size(), s.lines.size());

    // Read again, the lines keep their identifiers.
    Statement again;
    // A second read of the same table must give the same identifiers line by line, so identifiers
    // made for the rows are reproducible.
    QCOMPARE(csvStatement(f.table, m, &again), QString());
    for (int i = 0; i < s.lines.size(); ++i)
        QCOMPARE(again.lines[i].fitid, s.lines[i].fitid);
}

// With no header, the separator, the absence of a header and each column's role are all guessed
// from the values. The blank third line is skipped, but lineNumbers keep the file's own numbering,
// 1, 2 and 4, for error messages. "-12,5" becomes -12.50.
void TstStatementRead::csvWithoutHeaderIsMappedByItsValues()
{
    const CsvTable t = tableOf("05/11/2024;COMPRA PADARIA;-50,00\r\n"
                               "06/11/2024;DEPOSITO;1.000,00\r\n"
                               "\r\n"
                               "07/11/2024;TARIFA;-12,5\r\n");
    QCOMPARE(t.separator, QChar(';'));
    QVERIFY(!t.hasHeader);
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.lineNumbers, (QList<int>{1, 2, 4}));
    const CsvMapping m = guessCsvMapping(t);
    QCOMPARE(m.toText(),
             QString("cabecalho=0;data=0;descricao=1;valor=2;debito=-1;credito=-1;id=-1"));
    Statement s;
    QCOMPARE(csvStatement(t, m, &s), QString());
    QCOMPARE(linesText(s, false),
             (QStringList{"05/11/2024|-50.00|COMPRA PADARIA", "06/11/2024|1000.00|DEPOSITO",
                          "07/11/2024|-12.50|TARIFA"}));
    // columnNames(false) labels each column by its position and its first value, since there are
    // no header names.
    QCOMPARE(t.columnNames(false), (QStringList{"Coluna 1 (05/11/2024)",
                                                "Coluna 2 (COMPRA PADARIA)", "Coluna 3 (-50,00)"}));
}

void TstStatementRead::csvBadRowsNameTheirLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray header = "Data;Histórico;Valor\n05/11/2024;PADARIA;-50,00\n";
    QTest::newRow("bad date") << header + "31/02/2024;MERCADO;-10,00\n"
                              << "Na linha 3 do arquivo, \"31/02/2024\" não é uma data válida "
                                 "(use dd/mm/aaaa ou aaaa-mm-dd).";
    QTest::newRow("bad value") << header + "\n06/11/2024;MERCADO;dez reais\n"
                               << "Na linha 4 do arquivo, \"dez reais\" não é um valor válido.";
    QTest::newRow("row cut short") << header + "06/11/2024;MERCADO\n"
                                   << "A linha 3 do arquivo está incompleta: ela tem 2 colunas, "
                                      "e são esperadas 3.";
    QTest::newRow("only a header")
        << QByteArray("Data;Histórico;Valor\n") << "O extrato não tem lançamentos.";
}

// Uses a hand-built mapping rather than a guessed one, so the bad rows cannot change which columns
// are chosen. On any error the statement must get no lines at all, not even the rows read before
// the bad one.
void TstStatementRead::csvBadRowsNameTheirLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const CsvTable t = tableOf(bytes);
    CsvMapping m;
    m.hasHeader = true;
    m.date = 0;
    m.description = 1;
    m.amount = 2;
    Statement s;
    QCOMPARE(csvStatement(t, m, &s), message);
    QVERIFY(s.lines.isEmpty());
}

// problem() is empty for a usable mapping and otherwise gives one complaint. Debit alone is
// accepted, value together with debit is refused, and one column used for two fields is refused. A
// value that is not a number, as in data=zero, leaves the field unset, so the date complaint
// appears.
void TstStatementRead::csvMappingProblems_data()
{
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<QString>("problem");
    QTest::newRow("usable") << "cabecalho=1;data=0;descricao=1;valor=2"
                            << "";
    QTest::newRow("debit and credit") << "cabecalho=1;data=0;descricao=1;debito=2;credito=3"
                                      << "";
    QTest::newRow("debit only") << "cabecalho=1;data=0;descricao=1;debito=2"
                                << "";
    QTest::newRow("no date") << "cabecalho=1;descricao=1;valor=2"
                             << "Escolha a coluna da data.";
    QTest::newRow("no description") << "cabecalho=1;data=0;valor=2"
                                    << "Escolha a coluna da descrição.";
    QTest::newRow("no value") << "cabecalho=1;data=0;descricao=1"
                              << "Escolha a coluna do valor, ou as colunas de débito e crédito.";
    QTest::newRow("value and debit")
        << "cabecalho=1;data=0;descricao=1;valor=2;debito=3"
        << "Escolha a coluna do valor ou as colunas de débito e crédito, não as três.";
    QTest::newRow("one column twice") << "cabecalho=1;data=0;descricao=0;valor=2"
                                      << "Uma coluna foi escolhida para mais de um campo.";
    QTest::newRow("unknown text") << "data=zero"
                                  << "Escolha a coluna da data.";
}

void TstStatementRead::csvMappingProblems()
{
    QFETCH(QString, mapping);
    QFETCH(QString, problem);
    QCOMPARE(CsvMapping::fromText(mapping).problem(), problem);
}

// Every field gets a different index, so swapping two fields in toText or fromText would break the
// equality. amount is not set here.
void TstStatementRead::csvMappingTextRoundTrips()
{
    CsvMapping m;
    m.hasHeader = true;
    m.date = 2;
    m.description = 0;
    m.debit = 4;
    m.credit = 3;
    m.id = 1;
    QVERIFY(CsvMapping::fromText(m.toText()) == m);
}

// With a header, the signature follows the header text; without one, two tables whose values
// differ still match. Reading the same table with and without a header gives different signatures,
// and every signature is 40 characters long.
void TstStatementRead::csvLayoutSignature()
{
    const CsvTable a = tableOf("Data;Descrição;Valor\n05/11/2024;X;-1,00\n");
    const CsvTable sameHeader =
        tableOf("Data;Descrição;Valor\n01/01/2025;Y;2,00\n09/01/2025;Z;3\n");
    const CsvTable otherHeader = tableOf("Data;Histórico;Valor\n05/11/2024;X;-1,00\n");
    const CsvTable noHeader = tableOf("05/11/2024;X;-1,00\n");
    const CsvTable noHeaderOther = tableOf("06/11/2024;Y;-2,00\n");
    QCOMPARE(a.signature(true), sameHeader.signature(true));
    QVERIFY(a.signature(true) != otherHeader.signature(true));
    QVERIFY(a.signature(true) != a.signature(false));
    QCOMPARE(noHeader.signature(false), noHeaderOther.signature(false));
    QCOMPARE(a.signature(true).size(), 40);
}

void TstStatementRead::textNotInTheDatabaseCharsetIsReplaced()
{
    // The database holds Windows-1252: what it cannot hold becomes a plain letter or '?'.
    const CsvTable t = tableOf(QStringLiteral("Data;Descrição;Valor\n"
                                              "05/11/2024;Kőszeg  Café\t€ 😀 ok;-1,00\n")
                                   .toUtf8());
    Statement s;
    QCOMPARE(csvStatement(t, guessCsvMapping(t), &s), QString());
    // "Kő" becomes "Ko", the double space and the tab collapse to one space, € is kept because
    // Windows-1252 has it, and the emoji becomes a single '?'.
    QCOMPARE(s.lines.first().description, QString("Koszeg Café € ? ok"));
}

// QCoreApplication is enough because no widget is created; runTests runs the test slots with the
// command-line arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TstStatementRead tests;
    return lx::test::runTests(tests, argc, argv);
}

#include "tst_statementread.moc"
