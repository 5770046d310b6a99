/*
 * Qt test cases for the lx helpers that turn field values into text and typed text back into
 * values: mapping the system locale to a regional one, display and edit texts for money, date and
 * time, TableCache::convert of what a user types, the date parsing rule and rounding to cents. The
 * process-wide default QLocale is the state these cases share. typedUnderLocales and
 * shownUnderLocales set it per row from lx::regionalLocale, while initTestCase and cleanup put it
 * back to Brazilian Portuguese. The cases that set no locale, such as texts, dates and cents,
 * therefore always run under pt_BR whatever order they run in.
 */
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/tablecache.h"

#include <QDate>
#include <QTime>
#include <QtTest>

using namespace lx;

// Each slot ending in _data fills the table of rows that QtTest feeds, one row at a time, to the
// slot of the same name without the suffix.
class TstFieldFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void regionalLocale_data();
    void regionalLocale();
    void texts_data();
    void texts();
    void typedUnderLocales_data();
    void typedUnderLocales();
    void shownUnderLocales_data();
    void shownUnderLocales();
    void dates_data();
    void dates();
    void cents_data();
    void cents();
    void cleanup();
};

// QtTest calls this after each test function, so a locale set by one row or case cannot leak into
// the next.
void TstFieldFormat::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// What a user types into a money or date box, with the machine set to no regional setting
// (C, the default of a fresh Debian), to Brazil or to the United States.
void TstFieldFormat::typedUnderLocales_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused
    const QVariant refused;
    const QVariant v1234(1234.5);
    // C and pt_BR share these rows because regionalLocale maps C to pt_BR (see
    // regionalLocale_data), so both settings must read money and dates the same way.
    for (const char *system : {"C", "pt_BR"}) {
        QTest::addRow("%s: 1234,50", system) << system << "GASVALOR"
                                             << "1234,50" << v1234;
        QTest::addRow("%s: 1.234,50", system) << system << "GASVALOR"
                                              << "1.234,50" << v1234;
        QTest::addRow("%s: R$ 1.234,50", system) << system << "GASVALOR"
                                                 << "R$ 1.234,50" << v1234;
        QTest::addRow("%s: R$1234,50", system) << system << "GASVALOR"
                                               << "R$1234,50" << v1234;
        // The grid separates R$ from the amount with a no-break space (U+00A0), so a value copied
        // from the grid must still convert.
        QTest::addRow("%s: as the grid shows it", system)
            << system << "GASVALOR" << QString(QString("R$") + QChar(0xA0) + "1.234,50") << v1234;
        QTest::addRow("%s: negative", system) << system << "GASVALOR"
                                              << "-R$ 180,50" << QVariant(-180.5);
        QTest::addRow("%s: plain point", system) << system << "GASVALOR"
                                                 << "1234.50" << v1234;
        // Read as a plain number first, these would be 1,50 and 10,00.
        QTest::addRow("%s: thousands, no decimals", system) << system << "GASVALOR"
                                                            << "1.500" << QVariant(1500.0);
        QTest::addRow("%s: R$ and thousands, no decimals", system)
            << system << "GASVALOR"
            << "R$ 10.000" << QVariant(10000.0);
        // Under Brazilian reading the comma is the decimal mark and the point groups thousands, so
        // the dollar form is refused rather than misread.
        QTest::addRow("%s: dollars", system) << system << "GASVALOR"
                                             << "$ 1,234.50" << refused;
        QTest::addRow("%s: sign alone", system) << system << "GASVALOR"
                                                << "R$" << refused;
        QTest::addRow("%s: letters", system) << system << "GASVALOR"
                                             << "12x" << refused;
        QTest::addRow("%s: date", system) << system << "GASDATA"
                                          << "10/12/2026" << QVariant(QDate(2026, 12, 10));
        // Day-first order is kept, so month 31 makes this text no date at all.
        QTest::addRow("%s: month first", system) << system << "GASDATA"
                                                 << "12/31/2026" << refused;
        QTest::addRow("%s: blanks of the mask", system)
            << system << "GASDATA"
            << " 5/ 3/2026" << QVariant(QDate(2026, 3, 5));
    }
    // Under en_US the point is the decimal mark and the comma groups thousands, so the Brazilian
    // forms are refused here, but dates are still read day first.
    QTest::newRow("en_US: 1,234.50") << "en_US"
                                     << "GASVALOR"
                                     << "1,234.50" << v1234;
    QTest::newRow("en_US: $1,234.50") << "en_US"
                                      << "GASVALOR"
                                      << "$1,234.50" << v1234;
    QTest::newRow("en_US: 1234,50") << "en_US"
                                    << "GASVALOR"
                                    << "1234,50" << refused;
    QTest::newRow("en_US: R$ 1.234,50") << "en_US"
                                        << "GASVALOR"
                                        << "R$ 1.234,50" << refused;
    QTest::newRow("en_US: date stays day first") << "en_US"
                                                 << "GASDATA"
                                                 << "10/12/2026" << QVariant(QDate(2026, 12, 10));
}

// Each row sets the default locale, finds the field's index in the TGASTO cache and converts the
// typed text. An expected value requires success and an equal result, while an invalid expected
// value requires a DbError.
void TstFieldFormat::typedUnderLocales()
{
    QFETCH(QString, system);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QLocale::setDefault(lx::regionalLocale(QLocale(system)));
    TableCache expenses(nullptr, "TGASTO");
    const int f = expenses.fieldIndex(field);
    try {
        const QVariant v = expenses.convert(f, typed);
        // When a refused text is accepted, the failure message shows what it was taken as.
        QVERIFY2(stored.isValid(), qPrintable("taken as " + v.toString()));
        QCOMPARE(v, stored);
    } catch (const DbError &e) {
        // For example, "12x" in GASVALOR must give "'12x' não é um valor válido para o campo '…'."
        // with the field's display name in place of the dots.
        QVERIFY2(!stored.isValid(), qPrintable(e.message()));
        // The box names the field as the window labels it.
        QCOMPARE(e.message(), QString("'%1' não é um valor válido para o campo '%2'.")
                                  .arg(typed, expenses.fieldDef(f).displayName()));
    }
}

// The C and pt_BR rows are identical because C is shown as pt_BR. Only en_US switches to dollar
// formatting and the point decimal mark.
void TstFieldFormat::shownUnderLocales_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("longDate");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("C") << "C" << QString("R$" + nbsp + "1.234,50") << "1234,50"
                       << "quinta-feira, 10 de dezembro de 2026";
    QTest::newRow("pt_BR") << "pt_BR" << QString("R$" + nbsp + "1.234,50") << "1234,50"
                           << "quinta-feira, 10 de dezembro de 2026";
    QTest::newRow("en_US") << "en_US"
                           << "$1,234.50"
                           << "1234.50"
                           << "Thursday, December 10, 2026";
}

// Money follows the locale in both display and edit text, but the short date from displayText
// stays 10/12/2026 under every locale. Only QLocale's long format follows the locale.
void TstFieldFormat::shownUnderLocales()
{
    QFETCH(QString, system);
    QFETCH(QString, money);
    QFETCH(QString, edited);
    QFETCH(QString, longDate);
    QLocale::setDefault(lx::regionalLocale(QLocale(system)));
    QCOMPARE(displayText(FieldType::Money, 1234.5), money);
    QCOMPARE(editText(FieldType::Money, 1234.5), edited);
    QCOMPARE(displayText(FieldType::Date, QDate(2026, 12, 10)), QString("10/12/2026"));
    // A default-constructed QLocale takes the value given to QLocale::setDefault just above.
    QCOMPARE(QLocale().toString(QDate(2026, 12, 10), QLocale::LongFormat), longDate);
    // What the grid shows is taken back as typed.
    double back = 0;
    // parseNumber must read the money text shown under the same locale back to 1234.5, symbol and
    // grouping included.
    QVERIFY2(parseNumber(money, &back), qPrintable(money));
    QCOMPARE(back, 1234.5);
}

// Runs once before any test, so the first case already has the pt_BR default.
void TstFieldFormat::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Only C is replaced, by pt_BR. Any other system setting, even another Portuguese one, is kept as
// it is.
void TstFieldFormat::regionalLocale_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no regional setting") << "C"
                                         << "pt_BR";
    QTest::newRow("Brazil") << "pt_BR"
                            << "pt_BR";
    QTest::newRow("Portugal stays") << "pt_PT"
                                    << "pt_PT";
    QTest::newRow("United States stays") << "en_US"
                                         << "en_US";
}

void TstFieldFormat::regionalLocale()
{
    QFETCH(QString, system);
    QFETCH(QString, shown);
    QCOMPARE(lx::regionalLocale(QLocale(system)).name(), shown);
}

// These rows run under the pt_BR default. Display text puts the sign after "R$" and the no-break
// space, while edit text drops the symbol and the grouping.
void TstFieldFormat::texts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");
    const QString nbsp(QChar(0x00A0));
    // The field type is carried as an int in the table and cast back to FieldType in texts().
    QTest::newRow("money") << int(FieldType::Money) << QVariant(1234.5)
                           << QString("R$" + nbsp + "1.234,50") << "1234,50";
    QTest::newRow("negative money") << int(FieldType::Money) << QVariant(-180.5)
                                    << QString("R$" + nbsp + "-180,50") << "-180,50";
    QTest::newRow("date") << int(FieldType::Date) << QVariant(QDate(2024, 3, 5)) << "05/03/2024"
                          << "05/03/2024";
    QTest::newRow("time") << int(FieldType::Time) << QVariant(QTime(9, 5)) << "09:05"
                          << "09:05";
    // A double-typed variant that holds no value must give empty display and edit texts.
    QTest::newRow("null money") << int(FieldType::Money) << QVariant(QMetaType(QMetaType::Double))
                                << ""
                                << "";
}

void TstFieldFormat::texts()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    QCOMPARE(displayText(FieldType(type), value), display);
    QCOMPARE(editText(FieldType(type), value), edit);
}

// The one rule for typed dates, used by the caches, the movement windows, the payment of an
// instalment and the appointments report.
void TstFieldFormat::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    QTest::newRow("complete") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("one-digit day and month") << "5/3/2024" << QDate(2024, 3, 5);
    // The date box's mask leaves a blank in place of the missing tens digit, for example " 5/
    // 3/2024" for 5 March.
    QTest::newRow("blanks of the mask") << " 5/ 3/2024" << QDate(2024, 3, 5);
    QTest::newRow("blanks around") << "  05/03/2024 " << QDate(2024, 3, 5);
    QTest::newRow("29 February, leap year") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("29 February, common year") << "29/02/2025" << QDate();
    QTest::newRow("31 December") << "31/12/2024" << QDate(2024, 12, 31);
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    QTest::newRow("day 0") << "00/03/2024" << QDate();
    // A mask the user never filled in holds only blanks and slashes, and it must not count as a
    // date.
    QTest::newRow("untouched box") << "  /  /    " << QDate();
    QTest::newRow("empty") << "" << QDate();
    // Only four-digit years are accepted, so "24" followed by the mask's blanks is not a date.
    QTest::newRow("two-digit year") << "05/03/24  " << QDate();
    QTest::newRow("five-digit year") << "05/03/20245" << QDate();
    QTest::newRow("year 0") << "05/03/0000" << QDate();
    QTest::newRow("three-digit day") << "005/03/2024" << QDate();
    QTest::newRow("sign") << "+5/03/2024" << QDate();
    QTest::newRow("hyphens") << "05-03-2024" << QDate();
    QTest::newRow("blank inside the year") << "05/03/20 4" << QDate();
}

// A valid row must also pass requireDate and survive a round trip through formatDate. An invalid
// row must make requireDate throw a DbError that quotes the text, and formatDate of an invalid
// QDate must give an empty string.
void TstFieldFormat::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(parseDate(text), date);
    if (date.isValid()) {
        QCOMPARE(requireDate(text), date);
        QCOMPARE(parseDate(formatDate(date)), date);
        return;
    }
    try {
        requireDate(text);
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("'%1' não é uma data válida.").arg(text));
    }
    QCOMPARE(formatDate(QDate()), QString());
}

// roundToCents rounds half away from zero, so 0.125, held exactly in binary, becomes 0.13 and
// -1.005 becomes -1.01.
void TstFieldFormat::cents_data()
{
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("kept");
    QTest::newRow("a third of 1000") << 1000.0 / 3 << 333.33;
    QTest::newRow("two thirds of 1000") << 2000.0 / 3 << 666.67;
    QTest::newRow("already in cents") << 102.4 << 102.4;
    // 0.1 + 0.2 is held as 0.30000000000000004 and must come back as the same double as the
    // literal 0.3.
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << 0.3;
    QTest::newRow("half a cent up") << 0.125 << 0.13;
    // 1.005 is held as 1.00499999…: still a half cent.
    QTest::newRow("half a cent held below") << 1.005 << 1.01;
    QTest::newRow("negative half away from zero") << -1.005 << -1.01;
    QTest::newRow("negative third") << -1000.0 / 3 << -333.33;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TstFieldFormat::cents()
{
    QFETCH(double, computed);
    QFETCH(double, kept);
    // Exactly the double the amount written with two decimals gives.
    QCOMPARE(roundToCents(computed), kept);
    // QCOMPARE on doubles is a fuzzy comparison, so this second check with == demands the exact
    // bit pattern.
    QVERIFY(roundToCents(computed) == kept);
}

// Builds a main that runs the cases under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstFieldFormat)
#include "tst_fieldformat.moc"
