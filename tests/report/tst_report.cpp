/*
 * Checks the report engine against a test database server. Reports built from a title band and a
 * detail band are written to PDF, rendered to images, laid out page by page, shown in the preview
 * window and printed, and the results are checked through PDF text, PDF metadata and pixel
 * colours. Each case gets a fresh database, connection and temporary folder from init, and cleanup
 * undoes any print diversion and job count. Most cases share numbers and build, whose band heights
 * fix exactly where pages break, and addStatefulHandlers, whose state the title band resets so
 * that every render, whole or partial, draws the same pages.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/queryresult.h"
#include "report/pageview.h"
#include "report/preview.h"
#include "report/previewwindow.h"
#include "report/printing.h"
#include "report/report.h"
#include "support/modal.h"
#include "support/pdfcheck.h"
#include "support/testdb.h"
#include "support/testmain.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::report;

namespace {
// Both colours are compared by exact equality against rendered pixels.
const QColor cream(255, 251, 240);
const QColor blue(200, 220, 255);
// At 72 dpi one millimetre is about 2.83 pixels, so every probed point below sits a millimetre or
// more from the nearest band edge.
constexpr int kDpi = 72;

// Band heights chosen so that a page's usable 277 mm holds the title band and exactly 19
// detail bands (30 + 19 * 13 = 277), then 21 detail bands on each following page.
constexpr double kTitleMm = 30.0;
constexpr double kDetailMm = 13.0;
} // namespace

// Each slot is a Qt Test case: a _data slot feeds rows to the case of the same name, and init and
// cleanup run around every case.
class TstReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pdfShowsLabelsAndFormattedFields();
    void pageCount_data();
    void pageCount();
    void bandIsNeverSplit();
    void handlersRunInPrintOrderOnEveryRender();
    void emptyResultGivesTitleBandOnly();
    void fillsAndBackgroundsArePainted();
    void arialOrItsMetricTwin();
    void pdfWriteFailureIsReported();
    void pagesDrawnAloneMatchTheWholeRender();
    void pageRangeReachesTheDevice_data();
    void pageRangeReachesTheDevice();
    void previewDrawsOnlyThePagesInSight();
    void previewPrintsEveryPage();
    void previewSavesPdf_data();
    void previewSavesPdf();
    void previewSaveFailureGoesToErrorBox();
    void previewAsksBeforeReplacingThePdf_data();
    void previewAsksBeforeReplacingThePdf();
    void previewFitsTheScreen();
    void printDivertedToPdf();
    void printWithoutPrinterSaysSo();

private:
    /// A result of n rows with the column NUM = 1..n, made by the server.
    std::unique_ptr<QueryResult> numbers(int n);
    /// A report on rows with a title band and a detail band showing NUM.
    void build(Report &report, const QueryResult *rows);
    /// Handlers that keep state from band to band, as the programs' reports do: rows shaded
    /// cream and white by turns from the title band on, and each row's label numbered by a
    /// running count.
    void addStatefulHandlers(Report &report);
    // Path inside the current case's temporary folder, so it is valid only after init has made
    // m_dir.
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // A new database for each case, replaced in init and dropped in cleanup only after the
    // connection.
    std::unique_ptr<test::TestDb> m_db;
    // Reset before m_db is replaced or dropped, and declared after it, so it never outlives the
    // database it talks to.
    std::unique_ptr<Connection> m_conn;
    // A new folder for each case, so the file listings in the save cases see only that case's
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstReport::init()
{
    // Without a server no case can get its database, so each is skipped before anything is set up.
    if (test::TestDb::serverUnavailable())
        QSKIP("no test server configured");
    // The old connection goes first, so it is closed before the assignment below destroys the
    // database it belongs to.
    m_conn.reset();
    m_db = std::make_unique<test::TestDb>();
    m_conn = m_db->connect();
    m_dir = std::make_unique<QTemporaryDir>();
    // Recorded dialog texts are cleared so each case's checks on Dialogs::texts see only its own
    // dialogs.
    ui::Dialogs::clearShown();
}

void TstReport::cleanup()
{
    // Some cases divert printing and count jobs; resetting both here keeps that setup from
    // reaching the next case.
    divertPrintingToPdf({});
    resetPrintJobCount();
    m_conn.reset();
    m_db.reset();
}

std::unique_ptr<QueryResult> TstReport::numbers(int n)
{
    // rdb$database holds a single row, so the recursive query counts from 1 to 500 and the
    // parameter cuts that to n: n = 0 gives an empty result, and any n above 500 still gives only
    // 500 rows.
    auto q = std::make_unique<QueryResult>(
        m_conn.get(), "with recursive n (NUM) as (select 1 from rdb$database union all "
                      "select NUM + 1 from n where NUM < 500) select NUM from n where NUM <= ?");
    q->open({n});
    return q;
}

void TstReport::build(Report &report, const QueryResult *rows)
{
    // The title also becomes the PDF's Title entry, which the print cases check.
    report.setTitle("Relatório de teste");
    report.setRows(rows);
    Band &title = report.titleBand();
    // These heights put the page breaks after rows 19, 40, 61 and so on: 19 rows on page 1, then
    // 21 on each page.
    title.setHeight(kTitleMm);
    title.addLabel("QRLabel1", "Relatório de teste", QRectF(0, 2, report.contentWidth(), 8),
                   Report::font(12, true), Qt::AlignCenter);
    Band &detail = report.detailBand();
    detail.setHeight(kDetailMm);
    // The text stays "linha" unless a handler replaces it; the page-count checks search for it.
    detail.addLabel("QRLinha", "linha", QRectF(0, 0, 40, kDetailMm), Report::font(12));
    detail.addField("QRDBText1", "NUM", QRectF(60, 0, 40, kDetailMm), Report::font(12),
                    Qt::AlignCenter);
}

void TstReport::addStatefulHandlers(Report &report)
{
    // Shared pointers give the copied lambdas one common state that lives as long as the handlers
    // do, not just as long as this call.
    auto white = std::make_shared<bool>(false);
    auto count = std::make_shared<int>(0);
    // The title band runs once before any row, so resetting here makes every render start from
    // cream and count 1, and repeated or partial renders draw the same pages.
    report.titleBand().beforePrint = [=](Band &, int) {
        *white = false;
        *count = 0;
    };
    report.detailBand().beforePrint = [=](Band &band, int) {
        shadeRow(band, *white);
        // The increment comes before use, so row k is labelled "item k" beside its NUM of k, which
        // the cases match as "item k k".
        band.item("QRLinha")->text = QString("item %1").arg(++*count);
    };
}

void TstReport::pdfShowsLabelsAndFormattedFields()
{
    // The accented description checks that non-ASCII text reaches the PDF intact.
    m_db->exec("insert into TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASTIPO) "
               "values (1, 1234.5, '2024-03-05', 'Pão de açúcar', 1)");
    QueryResult rows(m_conn.get(), "select GASDESCRICAO, GASVALOR, GASDATA from TGASTO");
    rows.open();
    Report report;
    report.setTitle("Lista de teste");
    report.setRows(&rows);
    report.titleBand().addLabel("QRLabel1", "Relatório de Tostara",
                                QRectF(0, 0, report.contentWidth(), 8), Report::font(12, true),
                                Qt::AlignCenter);
    Band &d = report.detailBand();
    d.addField("QRDBText1", "GASDESCRICAO", QRectF(0, 0, 60, 6), Report::font(12));
    d.addField("QRDBText2", "GASVALOR", QRectF(70, 0, 40, 6), Report::font(12));
    d.addField("QRDBText3", "GASDATA", QRectF(120, 0, 40, 6), Report::font(12));

    // Row 0's value is formatted as Brazilian currency: 1234.5 becomes R$, a no-break space, then
    // 1.234,50, with a dot between thousands and a comma before the decimals.
    QCOMPARE(report.fieldText(*d.item("QRDBText2"), 0), QString("R$\u00a01.234,50"));
    report.writePdf(file("a.pdf"));
    const QString text = test::pdfText(file("a.pdf"));
    QVERIFY2(text.contains("Relatório de Tostara"), qPrintable(text));
    // Text extraction may turn the no-break space into an ordinary one, so either is accepted; the
    // date field shows day, month and year in that order.
    QVERIFY2(text.contains(
                 QRegularExpression("Pão de açúcar +R\\$[\\s\\x{00a0}]1\\.234,50 +05/03/2024")),
             qPrintable(text));
    // The metadata title comes from setTitle, not from the title band's label.
    QCOMPARE(test::pdfInfo(file("a.pdf"), "Title"), QString("Lista de teste"));
    QVERIFY(test::pdfInfo(file("a.pdf"), "Page size").endsWith("(A4)"));
}

void TstReport::pageCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // With 277 mm usable: 0 rows still prints the title band, 19 rows fill page 1 exactly, 20 rows
    // spill one row, 19 + 21 = 40 rows fill page 2, and 41 rows open page 3.
    QTest::newRow("no rows") << 0 << 1;
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("last band ends on the bottom margin") << 19 << 1;
    QTest::newRow("one band more") << 20 << 2;
    QTest::newRow("second page full") << 40 << 2;
    QTest::newRow("third page") << 41 << 3;
}

void TstReport::pageCount()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    auto result = numbers(rows);
    QCOMPARE(result->rowCount(), rows);
    Report report;
    build(report, result.get());
    report.writePdf(file("p.pdf"));
    QCOMPARE(test::pdfInfo(file("p.pdf"), "Pages").toInt(), pages);
    // The PDF writer and the image renderer must agree on the page count.
    QCOMPARE(report.pageImages(kDpi).size(), pages);

    // Every row printed once, in order, whatever page it fell on.
    const QString text = test::pdfText(file("p.pdf"));
    // Each detail band yields its label followed by its number, so the captures step through the
    // row numbers.
    QRegularExpressionMatchIterator it = QRegularExpression("linha +(\\d+)").globalMatch(text);
    int expected = 1;
    while (it.hasNext())
        QCOMPARE(it.next().captured(1).toInt(), expected++);
    // This catches rows missing at the end; with 0 rows nothing matches and expected stays at 1.
    QCOMPARE(expected - 1, rows);
}

void TstReport::bandIsNeverSplit()
{
    auto result = numbers(20);
    Report report;
    build(report, result.get());
    // Every detail band is filled cream so that band extents show up as pixels.
    report.detailBand().setFill(cream);
    const QList<QImage> pages = report.pageImages(kDpi);
    QCOMPARE(pages.size(), 2);
    // Page 1 is filled down to the bottom margin (10 + 30 + 19 * 13 = 287 mm) and no further;
    // the 20th band starts whole at the top margin of page 2 and ends 13 mm lower.
    QCOMPARE(test::pixelAtMm(pages[0], 12, 286, kDpi), cream);
    // 288.5 mm lies just past the 287 mm where the 19th band ends.
    QCOMPARE(test::pixelAtMm(pages[0], 12, 288.5, kDpi), QColor(Qt::white));
    // Page 2's 10 mm top margin stays white; row 20 spans 10 to 23 mm.
    QCOMPARE(test::pixelAtMm(pages[1], 12, 9, kDpi), QColor(Qt::white));
    QCOMPARE(test::pixelAtMm(pages[1], 12, 11, kDpi), cream);
    QCOMPARE(test::pixelAtMm(pages[1], 12, 22, kDpi), cream);
    QCOMPARE(test::pixelAtMm(pages[1], 12, 24, kDpi), QColor(Qt::white));
}

void TstReport::handlersRunInPrintOrderOnEveryRender()
{
    auto result = numbers(45);
    Report report;
    build(report, result.get());
    QList<int> order;
    // The title band's handler receives row -1, and detail handlers receive 0-based row indexes,
    // as the expected list shows.
    report.titleBand().beforePrint = [&](Band &, int row) { order << row; };
    report.detailBand().beforePrint = [&](Band &band, int row) {
        order << row;
        // Replacing "linha" means each printed row reads "item N N", with N = index + 1 = NUM.
        band.item("QRLinha")->text = QString("item %1").arg(row + 1);
    };

    QList<int> expected{-1};
    for (int r = 0; r < 45; ++r)
        expected << r;
    report.writePdf(file("h.pdf"));
    QCOMPARE(order, expected);
    order.clear();
    // A second render calls the handlers again in the same order, so nothing from the first render
    // is reused.
    QCOMPARE(report.pageImages(kDpi).size(), 3);
    QCOMPARE(order, expected);

    // What the handler set is what each row printed, on every page.
    const QStringList pages = test::pdfPageTexts(file("h.pdf"));
    QCOMPARE(pages.size(), 3);
    // 45 = 19 + 21 + 5: page 1 ends with row 19, page 2 opens with row 20, and page 3 ends with
    // row 45.
    QVERIFY(pages[0].contains(QRegularExpression("item 19 +19\\b")));
    QVERIFY(pages[1].contains(QRegularExpression("item 20 +20\\b")));
    QVERIFY(pages[2].contains(QRegularExpression("item 45 +45\\b")));
    // Every row had its label replaced, so no "linha" text is left on the last page.
    QVERIFY(!pages[2].contains("linha"));
}

void TstReport::emptyResultGivesTitleBandOnly()
{
    auto empty = numbers(0);
    // An empty result and a null rows pointer must behave alike.
    for (const QueryResult *rows : {static_cast<const QueryResult *>(empty.get()),
                                    static_cast<const QueryResult *>(nullptr)}) {
        Report report;
        build(report, rows);
        int details = 0;
        // The counter must stay at zero: with no rows, no detail handler runs.
        report.detailBand().beforePrint = [&](Band &, int) { ++details; };
        report.writePdf(file("e.pdf"));
        QCOMPARE(test::pdfInfo(file("e.pdf"), "Pages").toInt(), 1);
        const QString text = test::pdfText(file("e.pdf"));
        QVERIFY(text.contains("Relatório de teste"));
        QVERIFY(!text.contains("linha"));
        QCOMPARE(details, 0);
    }
}

void TstReport::fillsAndBackgroundsArePainted()
{
    auto result = numbers(22);
    Report report;
    build(report, result.get());
    // The title band covers 10 to 40 mm on the page, which is where (12, 15) is probed.
    report.titleBand().setColor(blue);
    // A narrow item background inside an otherwise unfilled band.
    Item &mark =
        report.titleBand().addLabel("QRMarca", {}, QRectF(100, 20, 10, 5), Report::font(8));
    // Empty text with a red background, 10 by 5 mm at band position (100, 20); the probe at page
    // (115, 32) falls inside it.
    mark.background = Qt::red;
    bool white = false;
    report.detailBand().beforePrint = [&](Band &band, int) {
        // The fill alternates per row, so odd rows are cream and even rows are white.
        band.setFill(white ? QColor(Qt::white) : cream);
        white = !white;
    };
    // Without this reset, the second pass of the loop below would start on white.
    report.titleBand().beforePrint = [&](Band &, int) { white = false; };

    // Two renders in a row show that the title handler's reset makes them identical.
    for (int run = 0; run < 2; ++run) {
        const QList<QImage> pages = report.pageImages(kDpi);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(test::pixelAtMm(pages[0], 5, 5, kDpi), QColor(Qt::white)); // top margin
        QCOMPARE(test::pixelAtMm(pages[0], 12, 15, kDpi), blue);
        QCOMPARE(test::pixelAtMm(pages[0], 115, 32, kDpi), QColor(Qt::red));
        // Rows 1 and 2, then rows 20 and 21 at the top of page 2: cream, white alternately.
        QCOMPARE(test::pixelAtMm(pages[0], 12, 41, kDpi), cream);
        QCOMPARE(test::pixelAtMm(pages[0], 12, 54, kDpi), QColor(Qt::white));
        // Row 19 starts at 40 + 18 × 13 = 274 mm; it is odd, so cream.
        QCOMPARE(test::pixelAtMm(pages[0], 12, 41 + 18 * 13, kDpi), cream);
        // Row 20 opens page 2 and, being even, is white.
        QCOMPARE(test::pixelAtMm(pages[1], 12, 11, kDpi), QColor(Qt::white));
        QCOMPARE(test::pixelAtMm(pages[1], 12, 24, kDpi), cream);
        // Nothing painted beyond the right margin.
        QCOMPARE(test::pixelAtMm(pages[1], 205, 11, kDpi), QColor(Qt::white));
    }
}

void TstReport::arialOrItsMetricTwin()
{
    const QFont f = Report::font(12, true);
    QCOMPARE(f.family(), QString("Arial"));
    QVERIFY(f.bold());
    QCOMPARE(f.pointSizeF(), 12.0);
    // QFontInfo gives the family actually matched; where Arial is absent, Liberation Sans, which
    // has the same metrics, is accepted.
    const QString family = QFontInfo(f).family();
    QVERIFY2(family == "Arial" || family == "Liberation Sans", qPrintable(family));

    auto result = numbers(1);
    Report report;
    build(report, result.get());
    report.writePdf(file("f.pdf"));
    // pdffonts lists the fonts embedded in the file; embedded names can carry a subset prefix,
    // hence contains.
    const QString fonts = test::runTool("pdffonts", {file("f.pdf")});
    QVERIFY2(fonts.contains("LiberationSans") || fonts.contains("Arial"), qPrintable(fonts));
}

void TstReport::pdfWriteFailureIsReported()
{
    Report report;
    // Null rows are enough here, since the failure comes only from the path.
    build(report, nullptr);
    try {
        // The folder does not exist, and writePdf reports this by throwing a DbError.
        report.writePdf(file("no/such/folder/r.pdf"));
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith("Não foi possível gravar o arquivo"),
                 qPrintable(e.message()));
    }
}

void TstReport::pagesDrawnAloneMatchTheWholeRender()
{
    auto result = numbers(45);
    Report report;
    build(report, result.get());
    addStatefulHandlers(report);
    const QList<QImage> whole = report.pageImages(kDpi);
    QCOMPARE(whole.size(), 3);

    // The layout draws single pages on request, unlike pageImages, which renders them all.
    PageLayout layout(report);
    QCOMPARE(layout.pageCount(), 3);
    // Forwards, backwards, skipping and again: each page as the whole render drew it.
    for (int page : {0, 1, 2, 2, 0, 2, 1, 0}) {
        const QImage image = layout.pageImage(page, kDpi);
        QCOMPARE(image.size(), whole[page].size());
        QVERIFY2(image == whole[page], qPrintable(QString("page %1").arg(page + 1)));
    }
    // Page 2 opens with row 20, white after the 19 rows of page 1.
    QCOMPARE(test::pixelAtMm(layout.pageImage(1, kDpi), 12, 11, kDpi), QColor(Qt::white));
}

void TstReport::pageRangeReachesTheDevice_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("firstRows"); // the first row of each page in the file
    // From and to are 1-based and a 0 stands for the open end, as these rows show: 0 to 0 is every
    // page, 2 to 0 runs from page 2 to the last.
    QTest::newRow("all") << 0 << 0 << QStringList{"1", "20", "41"};
    QTest::newRow("middle page") << 2 << 2 << QStringList{"20"};
    QTest::newRow("from the second on") << 2 << 0 << QStringList{"20", "41"};
    QTest::newRow("up to the second") << 1 << 2 << QStringList{"1", "20"};
}

void TstReport::pageRangeReachesTheDevice()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, firstRows);
    auto result = numbers(45);
    Report report;
    build(report, result.get());
    addStatefulHandlers(report);
    {
        QPdfWriter writer(file("r.pdf"));
        writer.setPageSize(report.pageSize());
        // Zero device margins let the report's own margins place the bands just as writePdf does.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // render returns the full page count, 3, even when fewer pages reach the device.
        QCOMPARE(report.render(writer, from, to), 3);
    }
    const QStringList pages = test::pdfPageTexts(file("r.pdf"));
    QCOMPARE(pages.size(), firstRows.size());
    for (int i = 0; i < pages.size(); ++i) {
        // The handlers ran for the pages left out too: the running count goes on.
        const QRegularExpression firstRow(QString("^\\s*item %1 +%1\\b").arg(firstRows[i]),
                                          QRegularExpression::MultilineOption);
        QVERIFY2(pages[i].contains(firstRow), qPrintable(pages[i]));
    }
}

void TstReport::previewDrawsOnlyThePagesInSight()
{
    // 19 rows on the first page, 21 on each other: 300 rows make 15 pages.
    auto result = numbers(300);
    Report report;
    build(report, result.get());
    addStatefulHandlers(report);
    // Building the window lays out all the pages without drawing any.
    PreviewWindow w(report);
    PageView *view = w.pageView();
    QCOMPARE(view->pageCount(), 15);
    QCOMPARE(view->pagesDrawn(), 0); // laid out, nothing drawn yet
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Drawing waits until the window is exposed.
    QTRY_VERIFY(view->pagesDrawn() > 0);
    QCOMPARE(w.pageNumberBox()->text(), QString("1"));
    QCOMPARE(w.pageCountLabel()->text().trimmed(), QString("/ 15"));
    // Only what is in sight is drawn: the first page and at most part of the second.
    QVERIFY2(view->pagesDrawn() <= 2, qPrintable(QString::number(view->pagesDrawn())));
    // pagesKept holds 0-based indexes of the page images kept, while the number box and
    // currentPage are 1-based.
    QCOMPARE(view->pagesKept().contains(0), true);

    // To the last page: it is drawn, the first ones are let go.
    w.findChild<QAction *>("lastPage")->trigger();
    QCOMPARE(view->currentPage(), 15);
    QCOMPARE(w.pageNumberBox()->text(), QString("15"));
    QTRY_VERIFY(view->pagesKept().contains(14));
    QVERIFY(!view->pagesKept().contains(0));
    // The jump does not draw the pages passed over: at most five draws in all so far.
    QVERIFY(view->pagesDrawn() <= 5);

    // A page typed in the box; then one back.
    w.pageNumberBox()->setText("7");
    // setText alone does not emit editingFinished, so it is emitted here as if the user had
    // pressed Return.
    emit w.pageNumberBox()->editingFinished();
    QCOMPARE(view->currentPage(), 7);
    w.findChild<QAction *>("previousPage")->trigger();
    QCOMPARE(view->currentPage(), 6);
    QCOMPARE(w.pageNumberBox()->text(), QString("6"));
    QTRY_VERIFY(view->pagesKept().contains(5));

    // Zooming leaves "fit to width" and keeps the page in view.
    const double fitted = view->zoomFactor();
    w.findChild<QAction *>("zoomIn")->trigger();
    QVERIFY(view->zoomFactor() > fitted);
    QCOMPARE(view->zoomMode(), PageView::CustomZoom);
    QVERIFY(!w.findChild<QAction *>("fitWidth")->isChecked());
    QCOMPARE(view->currentPage(), 6);
    w.findChild<QAction *>("fitWidth")->trigger();
    // Returning to fit-width must give back exactly the earlier factor.
    QCOMPARE(view->zoomFactor(), fitted);

    // Close up a page is drawn straight on the view, never kept as a huge image.
    const int drawn = view->pagesDrawn();
    // At four times zoom the page is painted straight onto the view and the kept images are
    // dropped.
    view->setZoomFactor(4.0);
    // Grabbing forces a paint now, so the draw count rises before it is checked.
    const QImage shown = view->viewport()->grab().toImage();
    QVERIFY(view->pagesDrawn() > drawn);
    QVERIFY(view->pagesKept().isEmpty());
    QCOMPARE(view->currentPage(), 6);
    // The view shows paper (white) and the row shading (cream), not only the grey ground.
    bool white = false, shaded = false;
    // Sampling every fourth pixel down the middle column is enough to find both colours.
    for (int y = 0; y < shown.height(); y += 4) {
        white = white || shown.pixelColor(shown.width() / 2, y) == QColor(Qt::white);
        shaded = shaded || shown.pixelColor(shown.width() / 2, y) == cream;
    }
    QVERIFY(white);
    QVERIFY(shaded);
}

void TstReport::previewPrintsEveryPage()
{
    auto result = numbers(45);
    Report report;
    build(report, result.get());
    addStatefulHandlers(report);
    PreviewWindow w(report);
    // The print job goes to this file, and the job count starts from zero, so the checks below see
    // only this trigger.
    divertPrintingToPdf(file("printed.pdf"));
    resetPrintJobCount();
    w.printAction()->trigger();
    // One job carries all three pages.
    QCOMPARE(printJobCount(), 1);
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    const QStringList pages = test::pdfPageTexts(file("printed.pdf"));
    QCOMPARE(pages.size(), 3);
    // The running count carries on across pages, ending at 45 on page 3.
    QVERIFY(pages[2].contains(QRegularExpression("item 45 +45\\b")));
    QCOMPARE(test::pdfInfo(file("printed.pdf"), "Title"), QString("Relatório de teste"));
}

void TstReport::previewSavesPdf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // ".pdf" is added only when the name has no extension; an upper-case ".PDF" counts as one.
    QTest::newRow("extension added") << "lista"
                                     << "lista.pdf";
    QTest::newRow("extension kept") << "lista.pdf"
                                    << "lista.pdf";
    QTest::newRow("upper-case extension kept") << "LISTA.PDF"
                                               << "LISTA.PDF";
    // An empty cell queues a null name, which acts as a cancelled save: the dialog is still
    // counted but no file is written.
    QTest::newRow("cancelled") << ""
                               << "";
}

void TstReport::previewSavesPdf()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    auto result = numbers(25);
    Report report;
    build(report, result.get());
    // The script runs on the modal window that preview opens, and its checks run inside that
    // window's event loop.
    test::ModalScript modal([&](QDialog *d) {
        auto *w = qobject_cast<PreviewWindow *>(d);
        QVERIFY(w);
        // The preview shows the pages the engine lays out.
        QCOMPARE(w->pageView()->pageCount(), 2);
        QCOMPARE(w->pageCountLabel()->text().trimmed(), QString("/ 2"));
        // The queued name is what the save dialog returns when the action below asks for one.
        ui::Dialogs::queueSaveFileName(typed.isEmpty() ? QString() : file(typed));
        w->saveAction()->trigger();
        // Closing the window ends its modal loop, so preview returns.
        d->close();
    });
    preview(report, nullptr);
    QCOMPARE(modal.shown.size(), 1);
    // The save dialog is asked exactly once, cancelled or not.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::SaveFile).size(), 1);
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QVERIFY(files.isEmpty());
        return;
    }
    QCOMPARE(files, QStringList{written});
    // 25 rows span two pages, so finding row 25 shows the whole report was written.
    QVERIFY(test::pdfText(file(written)).contains(QRegularExpression("linha +25")));
}

void TstReport::previewSaveFailureGoesToErrorBox()
{
    Report report;
    build(report, nullptr);
    PreviewWindow w(report);
    // The save action must be reachable from the toolbar.
    QVERIFY(w.findChild<QToolBar *>()->actions().contains(w.saveAction()));
    QCOMPARE(w.saveAction()->text(), QString("Salvar PDF"));
    // The folder does not exist, and the name is typed without an extension.
    ui::Dialogs::queueSaveFileName(file("missing/r"));
    // The write failure must reach the error box instead of escaping as an exception.
    w.savePdf();
    const QStringList errors = ui::Dialogs::texts(ui::Dialogs::Error);
    QCOMPARE(errors.size(), 1);
    // The message names the path after ".pdf" was added.
    QVERIFY2(errors[0].contains(file("missing/r.pdf")), qPrintable(errors[0]));
}

void TstReport::previewAsksBeforeReplacingThePdf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("lista typed, lista.pdf exists, Não") << "lista" << false << false;
    QTest::newRow("lista typed, lista.pdf exists, Sim") << "lista" << true << true;
    QTest::newRow("lista.pdf typed, Não") << "lista.pdf" << false << false;
}

void TstReport::previewAsksBeforeReplacingThePdf()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(bool, replaced);
    {
        QFile f(file("lista.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Contents that are not a PDF, so the last check can tell whether the file was replaced.
        f.write("keep me");
    }
    Report report;
    build(report, nullptr);
    PreviewWindow w(report);
    ui::Dialogs::queueSaveFileName(file(typed));
    // true answers Sim, false answers Não.
    ui::Dialogs::queueConfirm(answer);
    w.savePdf();
    // Asked about the file written, with its ".pdf".
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Confirm),
             QStringList{"O arquivo \"" + QDir::toNativeSeparators(file("lista.pdf")) +
                         "\" já existe.\nDeseja substituí-lo?"});
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    // No second file appears, such as "lista" without an extension.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"lista.pdf"});
    QFile f(file("lista.pdf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only a confirmed replacement leaves a file starting with the PDF header.
    QCOMPARE(f.readAll().startsWith("%PDF"), replaced);
}

void TstReport::previewFitsTheScreen()
{
    Report report;
    build(report, nullptr);
    PreviewWindow w(report);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // All of it on the screen's free area, buttons included.
    const QRect area = w.screen()->availableGeometry();
    // The frame geometry includes the window decorations, so the whole window must fit in the
    // available area.
    QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QString("%1x%2+%3+%4 outside %5x%6")
                                                              .arg(w.frameGeometry().width())
                                                              .arg(w.frameGeometry().height())
                                                              .arg(w.frameGeometry().x())
                                                              .arg(w.frameGeometry().y())
                                                              .arg(area.width())
                                                              .arg(area.height())));
    // A screen with room keeps the size the preview asks for.
    QVERIFY(w.height() >= std::min(1000, area.height() - 80));
}

void TstReport::printDivertedToPdf()
{
    auto result = numbers(25);
    Report report;
    build(report, result.get());
    divertPrintingToPdf(file("printed.pdf"));
    resetPrintJobCount();
    // print goes through the diversion set above, not to a printer.
    print(report);
    QCOMPARE(printJobCount(), 1);
    QCOMPARE(test::pdfInfo(file("printed.pdf"), "Pages").toInt(), 2);
    QCOMPARE(test::pdfInfo(file("printed.pdf"), "Title"), QString("Relatório de teste"));
    // Same layout as the PDF writer's: row 19 ends page 1, row 20 opens page 2.
    const QStringList pages = test::pdfPageTexts(file("printed.pdf"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QRegularExpression("linha +19\\b")));
    // Anchored at a line start, this shows row 20 is the first row on page 2.
    QVERIFY(pages[1].contains(QRegularExpression("^\\s*linha +20\\b")));
}

void TstReport::printWithoutPrinterSaysSo()
{
    // The error only arises on a machine with no printer installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer");
    Report report;
    build(report, nullptr);
    resetPrintJobCount();
    try {
        print(report);
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Nenhuma impressora está instalada neste computador. "
                                      "Instale uma impressora para imprimir."));
    }
    // A failed print counts no job.
    QCOMPARE(printJobCount(), 0);
}

int main(int argc, char **argv)
{
    // A full QApplication rather than a core one, since the preview cases create widgets and
    // windows.
    QApplication app(argc, argv);
    TstReport t;
    return test::runTests(t, argc, argv);
}

#include "tst_report.moc"
