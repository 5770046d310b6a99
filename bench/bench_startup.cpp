// Start-up of both programs, as processes, to their first window on screen (PTostara's main
// window, PCaderlo's login window), each run next to a run of a bare Qt program that shows one
// empty window. The programs find a database of a household with years of data beside them.
// Under Xvfb when it is installed (a private display), else on the offscreen platform;
// LX_BENCH_PLATFORM=offscreen forces the latter.
#include "benchsupport.h"
#include "db/connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace lx;

namespace {

// Name is the key under which times go into g_times and the word used in messages; path is the
// executable that is started.
struct Program
{
    std::string name;
    QString path;
};

// The environment of every process started here. main fills it in before the warm-up runs, since
// startOnce reads it.
QProcessEnvironment g_env;
Program g_bare;
// Each successful iteration adds one time to the program's series and one to its own "bare/<name>"
// series. Each program therefore has a bare series of the same length, taken alternately with its
// own.
std::map<std::string, std::vector<double>> g_times; ///< ms per program, and "bare/<name>"

/// Starts a program and waits for its first window; milliseconds from the start, or -1.
double startOnce(const Program &program)
{
    // The timer starts before the process is launched, so the time includes process creation. Only
    // standard output is searched for the marker; standard error goes straight to this program's.
    QProcess p;
    p.setProcessEnvironment(g_env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program.path, {});
    double ms = -1;
    // Each wait gives up after 30 s without new output. The loop also ends when the output closes,
    // and then ms stays -1.
    while (p.waitForReadyRead(30000)) {
        if (p.readAll().contains("first window shown")) {
            // Nanoseconds become fractional milliseconds, e.g. 412345678 ns gives 412.345678 ms.
            ms = double(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    // The program is expected to exit by itself after its first window. If it is still running
    // after 20 s it is killed, so no process is left over for the next run.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    if (ms < 0)
        std::fprintf(stderr, "%s showed no window\n", program.name.c_str());
    return ms;
}

// Takes its argument by value so the sort leaves g_times untouched. An empty series gives 0.
// Examples: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5; {5, 1, 3} gives 3.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Each iteration: the bare program, then the program; the program's time is the time.
void BM_Startup(benchmark::State &state, const Program *program)
{
    for (auto _ : state) {
        const double bare = startOnce(g_bare);
        const double own = startOnce(*program);
        // A single failed start ends this repetition, and neither time is stored, so the two
        // series stay equal in length.
        if (bare < 0 || own < 0) {
            state.SkipWithError("no window");
            return;
        }
        g_times["bare/" + program->name].push_back(bare);
        g_times[program->name].push_back(own);
        // Manual time is in seconds, e.g. 412.3 ms becomes 0.4123 s. The bare time only appears in
        // the summary main prints.
        state.SetIterationTime(own / 1000.0);
    }
}

/// A private X display; empty when Xvfb is missing or would not start.
QString startXvfb(QProcess &xvfb)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return {};
    // The first display tried is 90 plus the pid modulo 400, so somewhere from 90 to 489, and the
    // search stops before 990. For example, pid 12345 starts at :435. Runs of this benchmark in
    // parallel thus tend to try different numbers.
    for (int display = 90 + int(QCoreApplication::applicationPid() % 400); display < 990;
         ++display) {
        // A socket or lock file means another server holds or held that display, so it is skipped.
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
            QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // When Xvfb cannot be launched at all, no further display is tried and the caller falls
        // back to offscreen.
        if (!xvfb.waitForStarted())
            return {};
        // Up to 100 polls of 50 ms, about 5 s, for the server's socket to appear. If the server
        // exits meanwhile, the next display number is tried.
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
                return QStringLiteral(":%1").arg(display);
            if (xvfb.state() != QProcess::Running)
                break;
            QThread::msleep(50);
        }
        xvfb.kill();
        xvfb.waitForFinished();
    }
    return {};
}

/// A copy of the program in folder, where it finds the database beside it.
Program copyInto(const QString &folder, const char *name, const QString &path)
{
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    QFile::remove(copy);
    // A failed copy is only reported. The Program still names the copy, so its later starts report
    // that it showed no window.
    if (!QFile::copy(path, copy))
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(path));
    return {name, copy};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (QFile::exists(defaultAliasFile())) {
        std::fprintf(stderr, "%s would lead the programs to another database\n",
                     qPrintable(defaultAliasFile()));
        return 1;
    }
    // The programs' own engine set-up (Classic mode), so the database is shared the same way.
    useOwnFirebirdRoot(QString());

    std::printf("generating the database...\n");
    std::fflush(stdout);
    const QString folder = bench::freshDatabaseFolder(QStringLiteral("startup"));
    // Twelve types, coded 1 to 12, matching the GASTIPO value i % 12 + 1 given to the expenses
    // below.
    bench::bulkInsert(folder, "INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)",
                      12, [](int i) {
                          return QVariantList{i + 1, QString("Tipo %1").arg(i + 1)};
                      });
    bench::bulkInsert(folder,
                      "INSERT INTO TGASTO (GASCODIGO, GASVALOR, GASDATA, GASDESCRICAO, GASTIPO, "
                      "GASMES, GASANO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      20000, [](int i) {
                          // Six expenses a day from the first date, so 20000 rows span 3333 days.
                          // Amounts run from 5.00 to 504.75 in steps of 0.25.
                          const QDate d = QDate(2015, 1, 1).addDays(i / 6);
                          return QVariantList{i + 1,      5.0 + (i % 2000) * 0.25,
                                              d,          QString("Gasto número %1").arg(i),
                                              i % 12 + 1, d.month(),
                                              d.year()};
                      });
    bench::bulkInsert(folder,
                      "INSERT INTO TCONTATO (CODIGO, NOME, TELEFONE1, ENDERECO) "
                      "VALUES (?, ?, ?, ?)",
                      2000, [](int i) {
                          // Zero-padded fields: i = 7 gives "Contato 0007" and "(011)30000007".
                          return QVariantList{i + 1, QString("Contato %1").arg(i, 4, 10, QChar('0')),
                                              QString("(011)3%1").arg(i, 7, 10, QChar('0')),
                                              QString("Rua %1, %2").arg(i % 50).arg(i)};
                      });
    const QDate today = QDate::currentDate();
    bench::bulkInsert(folder,
                      "INSERT INTO TCOMPROMISSO (CODIGO, TITULO, DESCRICAO, DATA, HORA) "
                      "VALUES (?, ?, ?, ?, ?)",
                      10000, [&](int i) {
                          // Dates run from 1000 days before today (i = 0) to 999 days after (i =
                          // 9999), five a day. Hours go 8 to 12 for the first five of each ten
                          // rows and 13 to 17 for the next five.
                          return QVariantList{i + 1, QString("Compromisso %1").arg(i),
                                              QString("Descrição do compromisso %1").arg(i),
                                              today.addDays(i / 5 - 1000),
                                              QTime(8 + i % 10, 0)};
                      });
    QFile::remove(QDir(folder).filePath("alias.txt"));

    const Program tostara = copyInto(folder, "PTostara", QStringLiteral(LX_PTOSTARA));
    const Program caderlo = copyInto(folder, "PCaderlo", QStringLiteral(LX_PCADERLO));
    // The bare program is started from where it is, not copied, since it opens no database.
    g_bare = {"bare", QStringLiteral(LX_STARTUP_BARE)};

    g_env = QProcessEnvironment::systemEnvironment();
    // Each program then exits once its first window is shown, so startOnce's wait for it to finish
    // returns promptly.
    g_env.insert("LX_EXIT_ON_FIRST_WINDOW", "1");
    // The same locale for every run, whatever the user's own is.
    g_env.insert("LANG", "C.UTF-8");
    g_env.remove("LC_ALL");
    // Qt warns on every start without one.
    if (!g_env.contains("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir(folder).filePath("runtime");
        QDir().mkpath(runtime);
        // Owner-only access, which Qt expects of a runtime folder.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        g_env.insert("XDG_RUNTIME_DIR", runtime);
    }
    QProcess xvfb;
    QString display;
    // Read from this process's own environment, not from g_env.
    if (qEnvironmentVariable("LX_BENCH_PLATFORM") != QLatin1String("offscreen"))
        display = startXvfb(xvfb);
    if (display.isEmpty()) {
        g_env.insert("QT_QPA_PLATFORM", "offscreen");
        std::printf("platform: offscreen\n");
    } else {
        g_env.insert("QT_QPA_PLATFORM", "xcb");
        g_env.insert("DISPLAY", display);
        std::printf("platform: Xvfb %s\n", qPrintable(display));
    }
    std::fflush(stdout);
    // Once each first, so that every measured run finds the files in the page cache.
    for (const Program *p : {static_cast<const Program *>(&g_bare), &tostara, &caderlo})
        startOnce(*p);

    // One iteration in each of seven repetitions gives seven alternating bare/program pairs per
    // program, timed by SetIterationTime.
    benchmark::RegisterBenchmark("startup-PTostara", BM_Startup, &tostara)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup-PCaderlo", BM_Startup, &caderlo)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->Unit(benchmark::kMillisecond);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Stopped only after every run, and politely, so the server can remove its socket and lock
    // file.
    if (xvfb.state() == QProcess::Running) {
        xvfb.terminate();
        xvfb.waitForFinished();
    }
    QDir(folder).removeRecursively();
    for (const Program *p : {&tostara, &caderlo}) {
        // The series hold only the iterations where both starts succeeded, and the count printed
        // is their size.
        const double own = median(g_times[p->name]);
        const double bare = median(g_times["bare/" + p->name]);
        std::printf("medians of %zu alternating runs: %s %.0f ms, bare %.0f ms\n",
                    g_times[p->name].size(), p->name.c_str(), own, bare);
    }
    for (const Program *p : {&tostara, &caderlo}) {
        const double bare = median(g_times["bare/" + p->name]);
        // The program's median over the bare median, e.g. 600 ms over 150 ms prints 4.000. It
        // prints 0 when there is no bare time.
        std::printf("startup %s/bare: %.3f\n", p->name.c_str(),
                    bare > 0 ? median(g_times[p->name]) / bare : 0.0);
    }
    return 0;
}
