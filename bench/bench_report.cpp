// A listing of 10,000 expenses against one of 1,000, from the query to the PDF file: the
// layout places each band once, so the cost should grow with the rows and no faster. The
// preview of the same two listings, from the rows read to the first page on screen, should
// hardly grow: its pages are laid out once and drawn when shown; the same with the query
// counted, which grows with the rows as the query does. Last, the memory a preview of
// 100,000 expenses takes while it is open and after it is closed.
#include "benchsupport.h"
#include "db/connection.h"
#include "finance/reports/listingreport.h"
#include "report/pageview.h"
#include "report/previewwindow.h"
#include "ui/memory.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace lx;

namespace {

constexpr int kLarge = 10000;
constexpr int kSmall = 1000;
constexpr int kHuge = 100000;
const QDate kStart(2024, 1, 1);
const QDate kEnd(2024, 12, 31);

struct Database
{
    QString folder;
    std::unique_ptr<Connection> conn;
};
Database g_large, g_small;
QString g_out;

/// rows expenses spread evenly from first to last.
Database make(const QString &tag, int rows, const QDate &first = kStart, const QDate &last = kEnd)
{
    Database db;
    db.folder = bench::freshDatabaseFolder(tag);
    bench::bulkInsert(db.folder, "INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)",
                      12, [](int i) {
                          return QVariantList{i + 1, QString("Tipo %1").arg(i + 1)};
                      });
    bench::bulkInsert(db.folder,
                      "INSERT INTO TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASTIPO, "
                      "GASMES, GASANO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      rows, [&](int i) {
                          const QDate d =
                              first.addDays(qint64(i) * (first.daysTo(last) + 1) / rows);
                          return QVariantList{i + 1,      5.0 + (i % 2000) * 0.25,
                                              d,          QString("Gasto número %1").arg(i),
                                              i % 12 + 1, d.month(),
                                              d.year()};
                      });
    db.conn = std::make_unique<Connection>("TOSTARA");
    db.conn->setUp(db.folder + "/alias.txt", "/nonexistent/");
    return db;
}

void run(benchmark::State &state, Database &db)
{
    for (auto _ : state) {
        finance::ListingReport listing(finance::listings::Kind::Expenses, db.conn.get());
        listing.build(kStart, kEnd);
        listing.report().writePdf(g_out);
    }
}
/// The pages alone, from rows already read.
void renderOnly(benchmark::State &state, Database &db)
{
    finance::ListingReport listing(finance::listings::Kind::Expenses, db.conn.get());
    listing.build(kStart, kEnd);
    for (auto _ : state)
        listing.report().writePdf(g_out);
}
void BM_RenderLarge(benchmark::State &state)
{
    renderOnly(state, g_large);
}
void BM_RenderSmall(benchmark::State &state)
{
    renderOnly(state, g_small);
}
void BM_Large(benchmark::State &state)
{
    run(state, g_large);
}
void BM_Small(benchmark::State &state)
{
    run(state, g_small);
}

/// Processes events until the preview has drawn page (1-based) for the screen.
void waitUntilDrawn(report::PreviewWindow &window, int page)
{
    QElapsedTimer t;
    t.start();
    while (!window.pageView()->pagesKept().contains(page - 1) && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Shows the preview of a built listing and waits until its first page is on screen; returns
/// the window, still open.
std::unique_ptr<report::PreviewWindow> showPreview(finance::ListingReport &listing)
{
    auto window = std::make_unique<report::PreviewWindow>(listing.report());
    window->show();
    waitUntilDrawn(*window, 1);
    return window;
}

/// The preview's own work, from the listing's rows read to its first page on screen: the
/// layout, the window, the first page.
void previewFirstPage(benchmark::State &state, Database &db)
{
    finance::ListingReport listing(finance::listings::Kind::Expenses, db.conn.get());
    listing.build(kStart, kEnd);
    for (auto _ : state)
        showPreview(listing)->close();
}
/// From "Gerar Relatório" to the first page on screen: the query as well.
void previewWithQuery(benchmark::State &state, Database &db)
{
    for (auto _ : state) {
        finance::ListingReport listing(finance::listings::Kind::Expenses, db.conn.get());
        listing.build(kStart, kEnd);
        showPreview(listing)->close();
    }
}
/// The query alone, which the preview, the printer and the PDF file all wait for.
void query(benchmark::State &state, Database &db)
{
    for (auto _ : state) {
        finance::ListingReport listing(finance::listings::Kind::Expenses, db.conn.get());
        listing.build(kStart, kEnd);
    }
}
void BM_PreviewLarge(benchmark::State &state)
{
    previewFirstPage(state, g_large);
}
void BM_PreviewSmall(benchmark::State &state)
{
    previewFirstPage(state, g_small);
}
void BM_PreviewWithQueryLarge(benchmark::State &state)
{
    previewWithQuery(state, g_large);
}
void BM_PreviewWithQuerySmall(benchmark::State &state)
{
    previewWithQuery(state, g_small);
}
void BM_QueryLarge(benchmark::State &state)
{
    query(state, g_large);
}
void BM_QuerySmall(benchmark::State &state)
{
    query(state, g_small);
}

/// Pages the preview to its last page and waits until it is on screen.
void lastPage(report::PreviewWindow &window)
{
    report::PageView *view = window.pageView();
    view->setCurrentPage(view->pageCount());
    waitUntilDrawn(window, view->pageCount());
}

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

double residentMb()
{
    return statusKb("VmRSS") / 1024.0;
}

/// The preview of twenty years of expenses: how far the program grows while it is open (at
/// its first page, and at its peak after paging to the last page), and what stays after the
/// preview and then the listing are gone. Resident sizes, as a user sees them.
void previewMemory()
{
    const QDate first(2006, 1, 1), last(2025, 12, 31);
    std::printf("generating %d expenses...\n", kHuge);
    std::fflush(stdout);
    Database huge = make("report-huge", kHuge, first, last);
    QApplication::processEvents();
    const double heapBase = double(bench::heapInUse()) / 1048576.0; // trims the heap
    const double base = residentMb();
    // Peak resident size from here on.
    std::ofstream("/proc/self/clear_refs") << "5";

    // One preview as the user makes it: the filter window's listing, its preview paged to the
    // end and closed, then the filter window closed.
    struct Cycle
    {
        double queryMs, shownMs, lastMs, rowsRead, atFirst, peak, afterClose, afterListing;
        int pages;
    };
    auto cycle = [&] {
        Cycle c;
        auto listing = std::make_unique<finance::ListingReport>(
            finance::listings::Kind::Expenses, huge.conn.get());
        QElapsedTimer t;
        t.start();
        listing->build(first, last);
        c.queryMs = double(t.nsecsElapsed()) / 1e6;
        c.rowsRead = residentMb() - base;
        auto window = showPreview(*listing);
        c.shownMs = double(t.nsecsElapsed()) / 1e6;
        c.atFirst = residentMb() - base;
        c.pages = window->pageView()->pageCount();
        t.restart();
        lastPage(*window);
        c.lastMs = double(t.nsecsElapsed()) / 1e6;
        c.peak = statusKb("VmHWM") / 1024.0 - base;
        window->close();
        window.reset();
        QApplication::processEvents();
        c.afterClose = residentMb() - base;
        // As the filter window lets its listings go when it is closed.
        listing.reset();
        ui::releaseFreedMemory();
        c.afterListing = residentMb() - base;
        return c;
    };
    const Cycle once = cycle();
    const double heapLeft = double(bench::heapInUse()) / 1048576.0 - heapBase;
    const Cycle again = cycle();

    std::printf("preview of %d rows (%d pages): rows read after %.0f ms, first page after %.0f "
                "ms, last page %.0f ms later\n",
                kHuge, once.pages, once.queryMs, once.shownMs, once.lastMs);
    std::printf("memory growth, 100k rows: rows read %.0f MB; preview at its first page %.0f MB, "
                "peak %.0f MB; preview closed %.0f MB; listing closed too %.0f MB (heap in use "
                "%.0f MB)\n",
                once.rowsRead, once.atFirst, once.peak, once.afterClose, once.afterListing,
                heapLeft);
    std::printf("the same preview again: peak %.0f MB, closed %.0f MB\n", again.peak,
                again.afterListing);
    std::printf("preview-memory-100k: %.0f MB\n", once.peak);
    std::printf("preview-memory-100k without the rows: %.0f MB\n", once.peak - once.rowsRead);
    huge.conn.reset();
    QDir(huge.folder).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    benchmark::Initialize(&argc, argv);

    std::printf("generating %d and %d expenses...\n", kLarge, kSmall);
    std::fflush(stdout);
    g_large = make("report-large", kLarge);
    g_small = make("report-small", kSmall);
    QTemporaryDir out;
    g_out = out.filePath("listagem.pdf");

    benchmark::RegisterBenchmark("listing-10k", BM_Large)
        ->Iterations(2)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("listing-1k", BM_Small)
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("render-10k", BM_RenderLarge)
        ->Iterations(2)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("render-1k", BM_RenderSmall)
        ->Iterations(5)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);

    struct Timed
    {
        const char *name;
        void (*run)(benchmark::State &);
        int iterations;
    };
    for (const Timed &b : {Timed{"preview-first-page-10k", BM_PreviewLarge, 5},
                           Timed{"preview-first-page-1k", BM_PreviewSmall, 5},
                           Timed{"preview-with-query-10k", BM_PreviewWithQueryLarge, 2},
                           Timed{"preview-with-query-1k", BM_PreviewWithQuerySmall, 5},
                           Timed{"query-10k", BM_QueryLarge, 2},
                           Timed{"query-1k", BM_QuerySmall, 5}})
        benchmark::RegisterBenchmark(b.name, b.run)
            ->Iterations(b.iterations)
            ->Repetitions(5)
            ->Unit(benchmark::kMillisecond);

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (Database *db : {&g_large, &g_small}) {
        db->conn.reset();
        QDir(db->folder).removeRecursively();
    }
    std::fflush(stdout);
    reporter.ratio("render 10k/1k (pages alone)", "render-10k", "render-1k");
    std::fflush(stdout);
    reporter.ratio("listing 10k/1k", "listing-10k", "listing-1k");
    std::fflush(stdout);
    if (!qEnvironmentVariableIsSet("LX_BENCH_NO_MEMORY"))
        previewMemory();
    std::fflush(stdout);
    reporter.ratio("query 10k/1k", "query-10k", "query-1k");
    reporter.ratio("preview-first-page-with-query 10k/1k", "preview-with-query-10k",
                   "preview-with-query-1k");
    std::fflush(stdout);
    reporter.ratio("preview-first-page 10k/1k", "preview-first-page-10k",
                   "preview-first-page-1k");
    return 0;
}
