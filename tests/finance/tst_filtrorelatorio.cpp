/*
 * Tests the window that turns a chosen period and a choice between expenses and receipts into a
 * printed listing. Each test gets a new fixture with a database holding one expense type and one
 * receipt type, both coded 1, and opens the window through it. The generate helper fills both date
 * boxes and clicks the build button. A modal script then saves the preview to a PDF. Tests check
 * the PDF's text and page count, and sample pixel colours from rendered pages to check the row
 * shading. Other tests cover the default period, errors on bad dates, keys and focus, and what the
 * window keeps or frees.
 */
#include "db/clock.h"
#include "finance/application.h"
#include "finance/core/listings.h"
#include "finance/reports/listingreport.h"
#include "finance/tffiltrorelatorio.h"
#include "finance/tfrlistagens.h"
#include "finance/tfrlistagens2.h"
#include "report/previewwindow.h"
#include "report/report.h"
#include "support/financefixture.h"
#include "support/modal.h"
#include "support/pdfcheck.h"
#include "ui/maskedit.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {
// Shade of the shaded rows. Unshaded rows and the title band are checked against plain white.
const QColor cream(255, 251, 240);
// Resolution used both to render pages and to turn millimetres into pixels in pixelAtMm. The two
// calls must agree.
constexpr int kDpi = 100;
// Title band 31 mm, rows 6 mm, below a 10 mm margin.
constexpr double kFirstRowMm = 41.0;
constexpr double kRowMm = 6.0;
} // namespace

// Each slot runs between init and cleanup, so it gets a fresh fixture and temporary directory.
class TstFiltroRelatorio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looksAndDefaultPeriod();
    void defaultPeriodIsTheClocksMonth_data();
    void defaultPeriodIsTheClocksMonth();
    void listingOnPaper_data();
    void listingOnPaper();
    void periodWithoutRowsGivesTitleBandOnly();
    void rowsAlternateFromCreamAcrossPages();
    void eachBuildIsANewReportStartingCream();
    void enterInEndDateBuildsListing();
    void dateBoxWithoutDateShowsErrorAndNoReport_data();
    void dateBoxWithoutDateShowsErrorAndNoReport();
    void noItemChosenDoesNothing();
    void keysOfDateBoxes();

private:
    // Inserts one TGASTO row. The default type 1 is the Mercado type made in init. Any other type
    // code has no TTIPOGASTO row unless a test adds one.
    void addExpense(int code, const QString &description, const QDate &date, double value,
                    int type = 1);
    // Must be called before generate, which reads the window back from the fixture.
    TFFiltroRelatorio *open();
    /// Sets the period, clicks "Gerar Relatório" and saves what the preview shows to a PDF.
    QString generate(const QString &start, const QString &end, const QString &name);

    // Holds the database connection and the opened window. It is dropped in cleanup and remade in
    // init.
    std::unique_ptr<test::FinanceFixture> m_f;
    // Replaced in every init, so each test writes its PDFs into a directory of its own.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstFiltroRelatorio::initTestCase()
{
    // Runs once, before any fixture or window is made.
    finance::initApplication(*qApp);
}

void TstFiltroRelatorio::init()
{
    m_f = std::make_unique<test::FinanceFixture>();
    // Stops the test with the driver's message when the fixture could not connect.
    QVERIFY2(m_f->connectError.isEmpty(), qPrintable(m_f->connectError));
    m_dir = std::make_unique<QTemporaryDir>();
    // The rows that later tests insert refer to these type codes.
    m_f->db.exec("insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (1, 'Mercado')");
    m_f->db.exec("insert into TTIPORECEB (TRECODIGO, TREDESCRICAO) values (1, 'Salário')");
}

void TstFiltroRelatorio::cleanup()
{
    // Drops the fixture and its window before the next test makes new ones.
    m_f.reset();
}

void TstFiltroRelatorio::addExpense(int code, const QString &description, const QDate &date,
                                    double value, int type)
{
    // Month and year are stored beside the date, taken from it. For 31/03/2025 they are 3 and
    // 2025.
    m_f->db.exec("insert into TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASTIPO, "
                 "GASMES, GASANO) values (?, ?, ?, ?, ?, ?, ?)",
                 {code, value, date, description, type, date.month(), date.year()});
}

TFFiltroRelatorio *TstFiltroRelatorio::open()
{
    return m_f->open<TFFiltroRelatorio>();
}

QString TstFiltroRelatorio::generate(const QString &start, const QString &end, const QString &name)
{
    // The window comes from the fixture, so open() must have run first.
    auto *w = qobject_cast<TFFiltroRelatorio *>(m_f->window.get());
    w->txtDataInicial->setMaskedText(start);
    w->txtDataFinal->setMaskedText(end);
    const QString file = m_dir->filePath(name);
    // Called for each modal dialog while the button's handler runs. Only the preview window is
    // answered. Any other dialog is left as it is and still counts in modal.shown.
    test::ModalScript modal([&](QDialog *d) {
        auto *preview = qobject_cast<report::PreviewWindow *>(d);
        if (!preview)
            return;
        // Queued before the save action fires, so its file dialog gets this path without waiting
        // for a user.
        ui::Dialogs::queueSaveFileName(file);
        preview->saveAction()->trigger();
        d->close();
    });
    // The click runs the whole build and the preview's modal loop before returning. The script
    // above acts inside that loop.
    w->btnGerar->click();
    // An empty result means no PDF: no modal, more than one, or no file saved. Callers test
    // isEmpty.
    if (modal.shown.size() != 1 || !QFile::exists(file))
        return {};
    return file;
}

void TstFiltroRelatorio::looksAndDefaultPeriod()
{
    TFFiltroRelatorio *w = open();
    QCOMPARE(w->windowTitle(), QString("Filtro de Relatório das Finanças"));
    QCOMPARE(w->RGFinancas->title(), QString("Tipo de Relatório"));
    QCOMPARE(w->rbGastos->text(), QString("Apenas os Gastos"));
    QCOMPARE(w->rbEntradas->text(), QString("Apenas as Entradas"));
    QCOMPARE(w->itemIndex(), 0);
    QCOMPARE(w->Label1->text(), QString("Período de: "));
    QCOMPARE(w->Label2->text(), QString(" a "));
    QCOMPARE(w->btnGerar->text(), QString("Gerar Relatório"));
    QCOMPARE(w->btnSair->toolTip(), QString("Sair"));
    QCOMPARE(w->txtDataInicial->editMask(), masks::date);
    QCOMPARE(w->txtDataInicial->emptyText(), QString("  /  /    "));

    // The expected period is worked out from today's date with the same function, so this check
    // holds in any month.
    const listings::Period p = listings::defaultPeriod(QDate::currentDate());
    QCOMPARE(w->txtDataInicial->maskedText(), p.start.toString("dd/MM/yyyy"));
    QCOMPARE(w->txtDataFinal->maskedText(), p.end.toString("dd/MM/yyyy"));
    // Focus is only reported for the active window. QTRY waits for it to settle.
    QApplication::setActiveWindow(w);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtDataInicial);

    // Tab order: start date, end date, the radio group.
    auto nextStop = [](QWidget *from) {
        // Follows the focus chain, skipping widgets that take no Tab focus. It comes back to from
        // if no other widget does.
        QWidget *w = from->nextInFocusChain();
        while (w != from && !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        return w;
    };
    QCOMPARE(nextStop(w->txtDataInicial), w->txtDataFinal);
    QCOMPARE(nextStop(w->txtDataFinal), w->rbGastos);
}

// Each row pins the clock at a month edge. Leap February must end on the 29th. The last second of
// December and the first moment of January must each give their own month.
void TstFiltroRelatorio::defaultPeriodIsTheClocksMonth_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("leap February") << QDateTime(QDate(2024, 2, 10), QTime(9, 0)) << "01/02/2024"
                                   << "29/02/2024";
    QTest::newRow("common February") << QDateTime(QDate(2025, 2, 28), QTime(9, 0)) << "01/02/2025"
                                     << "28/02/2025";
    QTest::newRow("New Year's Eve")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "01/12/2024"
        << "31/12/2024";
    QTest::newRow("New Year's Day") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << "01/01/2025"
                                    << "31/01/2025";
}

void TstFiltroRelatorio::defaultPeriodIsTheClocksMonth()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The window is opened while fixed is in scope, so it reads the pinned date and not the real
    // one.
    const FixedClock fixed(now);
    TFFiltroRelatorio *w = open();
    QCOMPARE(w->txtDataInicial->maskedText(), start);
    QCOMPARE(w->txtDataFinal->maskedText(), end);
}

void TstFiltroRelatorio::listingOnPaper_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");
    // Columns are split by one or more spaces. The space after R$ may be plain or no-break. With
    // the value 1234.56 the cell reads 1.234,56: a dot groups thousands and a comma marks
    // decimals.
    QTest::newRow("expenses") << 0 << "Lista de Gastos"
                              << "Feira +Mercado +R\\$[\\s\\x{00a0}]1\\.234,56 +31/03/2025";
    QTest::newRow("receipts") << 1 << "Lista de Entradas"
                              << "Pagamento +Salário +R\\$[\\s\\x{00a0}]5\\.000,00 +01/03/2025";
}

void TstFiltroRelatorio::listingOnPaper()
{
    QFETCH(int, item);
    QFETCH(QString, name);
    QFETCH(QString, row);
    // Only the first expense should be listed. The second falls one day after the period. The
    // third uses type 9, which has no type row.
    addExpense(1, "Feira", QDate(2025, 3, 31), 1234.56);
    addExpense(2, "Dia seguinte", QDate(2025, 4, 1), 10);
    addExpense(3, "Sem tipo", QDate(2025, 3, 10), 10, 9);
    m_f->db.exec("insert into TRECEBIMENTO (RECCODIGO, RECVALOR, RECDATA, RECDESCRICAO, RECTIPO, "
                 "RECMES, RECANO) values (1, 5000, '2025-03-01', 'Pagamento', 1, 3, 2025)");
    TFFiltroRelatorio *w = open();
    // Index 0 picks the expense listing and 1 the receipt listing. The data rows check the class
    // that gets built.
    w->setItemIndex(item);
    const QString file = generate("01/03/2025", "31/03/2025", "l.pdf");
    QVERIFY(!file.isEmpty());
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    QCOMPARE(test::pdfInfo(file, "Pages").toInt(), 1);
    const QString text = test::pdfText(file);
    QVERIFY2(text.contains("Relatório de Tostara"), qPrintable(text));
    QVERIFY2(text.contains("Período de : 01/03/2025 à 31/03/2025"), qPrintable(text));
    QVERIFY2(text.contains(name), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("Descrição +Tipo +Valor +Data")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(row)), qPrintable(text));
    // The out-of-period and typeless expenses appear in neither listing.
    QVERIFY(!text.contains("Dia seguinte"));
    QVERIFY(!text.contains("Sem tipo"));

    // The window keeps every listing it builds, parented to itself.
    QCOMPARE(w->reports().size(), 1);
    ListingReport *listing = w->reports().first();
    QCOMPARE(listing->parent(), w);
    if (item == 0)
        QVERIFY(qobject_cast<TFRListagens *>(listing));
    else
        QVERIFY(qobject_cast<TFRListagens2 *>(listing));
}

void TstFiltroRelatorio::periodWithoutRowsGivesTitleBandOnly()
{
    // The only expense is in March, but the period is May. The report is still one page, with
    // title, period and heading and no rows.
    addExpense(1, "Feira", QDate(2025, 3, 31), 10);
    open();
    const QString file = generate("01/05/2025", "31/05/2025", "e.pdf");
    QVERIFY(!file.isEmpty());
    QCOMPARE(test::pdfInfo(file, "Pages").toInt(), 1);
    const QString text = test::pdfText(file);
    QVERIFY(text.contains("Período de : 01/05/2025 à 31/05/2025"));
    QVERIFY(text.contains("Lista de Gastos"));
    QVERIFY(!text.contains("Feira"));
}

void TstFiltroRelatorio::rowsAlternateFromCreamAcrossPages()
{
    // Days are 1 March plus i % 31, so all 60 fall within March. For example, i = 31 gives 1 March
    // and i = 60 gives 30 March.
    for (int i = 1; i <= 60; ++i)
        addExpense(i, QString("Gasto %1").arg(i), QDate(2025, 3, 1).addDays(i % 31), i);
    TFFiltroRelatorio *w = open();
    const QString file = generate("01/03/2025", "31/03/2025", "c.pdf");
    QVERIFY(!file.isEmpty());
    QCOMPARE(test::pdfInfo(file, "Pages").toInt(), 2);

    // Renders the listing again as images, apart from the saved PDF, to read colours.
    const QList<QImage> pages = w->reports().last()->report().pageImages(kDpi);
    QCOMPARE(pages.size(), 2);
    // 41 rows on the first page (odd: it ends on cream), the rest from the top of the second.
    const int firstPageRows = 41;
    auto rowColour = [&](int page, int index) {
        // Second-page rows start at the 10 mm margin with no title band. Sampling is 12 mm from
        // the left, at the vertical middle of the row. For example, page 0 index 2 is 41 + 12 + 3
        // = 56 mm.
        const double top = page == 0 ? kFirstRowMm : 10.0;
        return test::pixelAtMm(pages[page], 12, top + index * kRowMm + kRowMm / 2, kDpi);
    };
    for (int r = 0; r < firstPageRows; ++r)
        QCOMPARE(rowColour(0, r), r % 2 == 0 ? cream : QColor(Qt::white));
    // Row 42 is white, row 43 cream: the alternation goes on across the page break.
    QCOMPARE(rowColour(1, 0), QColor(Qt::white));
    QCOMPARE(rowColour(1, 1), cream);
    // Index 18 on page two is row 41 + 19 = 60. Being even-numbered from one, it is white.
    QCOMPARE(rowColour(1, 18), QColor(Qt::white)); // row 60, the last
    // The title band is not shaded.
    QCOMPARE(test::pixelAtMm(pages[0], 12, 14, kDpi), QColor(Qt::white));
}

void TstFiltroRelatorio::eachBuildIsANewReportStartingCream()
{
    for (int i = 1; i <= 3; ++i)
        addExpense(i, QString("Gasto %1").arg(i), QDate(2025, 3, i), i);
    TFFiltroRelatorio *w = open();
    // Two clicks must give two separate listing objects, not one object rebuilt.
    QVERIFY(!generate("01/03/2025", "31/03/2025", "a.pdf").isEmpty());
    QVERIFY(!generate("01/03/2025", "31/03/2025", "b.pdf").isEmpty());
    QCOMPARE(w->reports().size(), 2);
    QVERIFY(w->reports()[0] != w->reports()[1]);
    // The same report rendered again also starts on cream (the title band resets the flag).
    ListingReport *last = w->reports().last();
    for (int run = 0; run < 2; ++run) {
        const QImage page = last->report().pageImages(kDpi).first();
        // 44, 50 and 56 mm are the middles of the first three rows: cream, white, cream.
        QCOMPARE(test::pixelAtMm(page, 12, kFirstRowMm + 3, kDpi), cream);
        QCOMPARE(test::pixelAtMm(page, 12, kFirstRowMm + 9, kDpi), QColor(Qt::white));
        QCOMPARE(test::pixelAtMm(page, 12, kFirstRowMm + 15, kDpi), cream);
    }

    // Closing the window lets its listings, and the rows they read, go.
    const QList<QPointer<ListingReport>> built{w->reports()[0], w->reports()[1]};
    w->close();
    QVERIFY(built[0].isNull());
    QVERIFY(built[1].isNull());
    QVERIFY(w->reports().isEmpty());
}

void TstFiltroRelatorio::enterInEndDateBuildsListing()
{
    TFFiltroRelatorio *w = open();
    // Closes whatever modal appears, so only which dialogs were shown is checked.
    test::ModalScript modal([](QDialog *d) { d->close(); });
    // Return in the end date box acts like the build button.
    QTest::keyClick(w->txtDataFinal, Qt::Key_Return);
    QCOMPARE(modal.classNames(), QStringList{"lx::report::PreviewWindow"});
    QCOMPARE(w->reports().size(), 1);
    QVERIFY(w->isVisible()); // the filter window stays for another listing
}

// The error text quotes the box's masked text as it stands, blanks included. This covers a
// half-filled date, an empty date, and a date with no such day.
void TstFiltroRelatorio::dateBoxWithoutDateShowsErrorAndNoReport_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("error");
    QTest::newRow("end half filled") << "01/03/2025"
                                     << "15/03/    "
                                     << "'15/03/    ' não é uma data válida.";
    QTest::newRow("start empty") << "  /  /    "
                                 << "31/03/2025"
                                 << "'  /  /    ' não é uma data válida.";
    QTest::newRow("no such day") << "01/03/2025"
                                 << "31/02/2025"
                                 << "'31/02/2025' não é uma data válida.";
}

void TstFiltroRelatorio::dateBoxWithoutDateShowsErrorAndNoReport()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, error);
    TFFiltroRelatorio *w = open();
    w->txtDataInicial->setMaskedText(start);
    w->txtDataFinal->setMaskedText(end);
    test::ModalScript modal([](QDialog *d) { d->close(); });
    w->btnGerar->click();
    // Exactly one error is shown. No preview opens, no listing is kept, and the window stays open.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error), QStringList{error});
    QVERIFY(modal.shown.isEmpty());
    QVERIFY(w->reports().isEmpty());
    QVERIFY(w->isVisible());
}

void TstFiltroRelatorio::noItemChosenDoesNothing()
{
    TFFiltroRelatorio *w = open();
    // With no radio button chosen, the button does nothing: no preview and no message of any kind.
    w->setItemIndex(-1);
    QCOMPARE(w->itemIndex(), -1);
    test::ModalScript modal([](QDialog *d) { d->close(); });
    w->btnGerar->click();
    QVERIFY(modal.shown.isEmpty());
    QVERIFY(ui::Dialogs::shown().isEmpty());
}

void TstFiltroRelatorio::keysOfDateBoxes()
{
    TFFiltroRelatorio *w = open();
    QApplication::setActiveWindow(w);
    w->txtDataInicial->setFocus();
    // Return moves forward, Up moves back, Down moves forward again, and Escape from the end date
    // hides the window.
    QTest::keyClick(w->txtDataInicial, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtDataFinal);
    QTest::keyClick(w->txtDataFinal, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtDataInicial);
    QTest::keyClick(w->txtDataInicial, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtDataFinal);
    QTest::keyClick(w->txtDataFinal, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

int main(int argc, char **argv)
{
    // The application object must exist before any widget is made.
    QApplication app(argc, argv);
    TstFiltroRelatorio t;
    return test::runTests(t, argc, argv);
}

#include "tst_filtrorelatorio.moc"
