/*
 * Checks how the agenda starts the separate finance program. FinanceLauncher looks for the program
 * in its folder first and then on PATH. Clicking btnFinancas starts it, closes the agenda's own
 * connection and leaves the agenda usable, reconnecting on its next database access. Helpers read
 * /proc to tell whether a process is still alive and whether it holds the database file open;
 * Started ends a launched process when it goes out of scope. Tests replace PATH with a temporary
 * directory and put it back, so lookups see only the programs written for them.
 */
#include "agenda/agendadata.h"
#include "agenda/core/financelauncher.h"
#include "agenda/tflogin.h"
#include "agenda/tfmenu.h"
#include "agenda/tfprincipal.h"
#include "db/connection.h"
#include "db/tablecache.h"
#include "support/agendafixture.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
/// Whether process pid has file open.
bool holdsOpen(qint64 pid, const QString &file)
{
    // Each entry in /proc/<pid>/fd is a symlink to a file the process has open. The canonical path
    // of the target lets it match the link text. If the process is gone, the directory lists
    // nothing and the result is false.
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    // The stat line reads "pid (name) state ...", and the name may itself contain ')', so the last
    // one is searched for. The state letter sits two bytes after it: for "123 (sh) S", close is 7
    // and mid(9, 1) is "S". A zombie ("Z") has exited, so it counts as not running.
    const int close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) != "Z";
}

/// Ends the process the test started, by its id, when the test ends.
struct Started
{
    qint64 pid = 0;
    // Asks the process to end with SIGTERM, then waits at most 100 × 50 ms = 5 s before forcing it
    // with SIGKILL. A pid of zero, or one already ended, is left alone.
    ~Started()
    {
        if (pid <= 0 || !running(pid))
            return;
        ::kill(pid_t(pid), SIGTERM);
        for (int i = 0; i < 100 && running(pid); ++i)
            QTest::qWait(50);
        if (running(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
};

void writeExecutable(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A script that does nothing and exits 0. With the owner's execute bit set, it is enough for
    // the lookup to find a program of that name.
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}
} // namespace

class TstFinanceLaunch : public QObject
{
    Q_OBJECT
private slots:
    void programLookedForBesideFirst();
    void startsFinanceWhileAgendaKeepsWorking();
    void missingFinanceProgramIsSilent();
};

// The default folder is the application's own directory. With neither directory holding the
// program, there is no program, start() fails and lastPid stays 0. With only PATH holding it, the
// PATH copy is found. Once the folder holds it too, the folder's copy wins.
void TstFinanceLaunch::programLookedForBesideFirst()
{
    QTemporaryDir beside, onPath;
    const QByteArray oldPath = qgetenv("PATH");
    // PATH becomes only the empty temporary directory, so a finance program installed elsewhere
    // cannot be found.
    qputenv("PATH", onPath.path().toLocal8Bit());
    FinanceLauncher l;
    QCOMPARE(l.folder(), QCoreApplication::applicationDirPath());
    l.setFolder(beside.path());
    QVERIFY(l.program().isEmpty());
    QVERIFY(!l.start());
    QCOMPARE(l.lastPid(), 0);
    writeExecutable(onPath.filePath(FinanceLauncher::programName()));
    QCOMPARE(l.program(), onPath.filePath(FinanceLauncher::programName()));
    writeExecutable(beside.filePath(FinanceLauncher::programName()));
    QCOMPARE(l.program(), beside.filePath(FinanceLauncher::programName()));
    qputenv("PATH", oldPath);
}

void TstFinanceLaunch::startsFinanceWhileAgendaKeepsWorking()
{
    // Either file would point the finance program away from the test's folder, so holdsOpen below
    // could never become true.
    if (QFileInfo::exists(defaultAliasFile()))
        QSKIP("an alias file would lead the finance program to another database");
    if (QFileInfo::exists(defaultCredentialsFile()))
        QSKIP("a credentials file would give the finance program another account");
    Fx f;
    // The finance program beside the agenda finds the database in its own folder, the one
    // the agenda reaches through its alias file.
    const QString folder = f.db.folder();
    // The finance program opens a database of this name in its own folder, which is the same file
    // the agenda uses.
    const QString database = folder + "FINANCEIRO.GDB";
    const QString program = folder + FinanceLauncher::programName();
    // LX_FINANCE_PROGRAM is the path, fixed at build time, of the program copied into the database
    // folder under the name the launcher looks for.
    QVERIFY(QFile::copy(QStringLiteral(LX_FINANCE_PROGRAM), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    qInfo("finance program: %s", LX_FINANCE_REAL ? "PTostara as built" : "test stand-in");

    TFPrincipal *w = f.program->FPrincipal;
    w->launcher().setFolder(folder);
    f.program->FLogin->show();
    // Logging in shows the main window and opens the agenda's connection, which the click below
    // must then close.
    f.program->FLogin->btnEntrarClick();
    QVERIFY(w->isVisible());
    Connection *conn = &f.dm().SQLConnection1;
    QVERIFY(conn->isOpen());

    QTest::mouseClick(w->btnFinancas, Qt::LeftButton);
    // Wrapping the pid right away ensures the finance process is ended even if a later check
    // fails.
    Started finance{w->launcher().lastPid()};
    QVERIFY(finance.pid > 0);
    // After the click, the agenda's connection is closed while its window stays open and no dialog
    // is shown.
    QVERIFY(!conn->isOpen());
    QVERIFY(w->isVisible());
    QVERIFY(Dialogs::shown().isEmpty());
    // Startup may be slow, so the test allows up to 30 s for the finance program to open the
    // database file.
    QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(finance.pid, database), 30000);

    // The agenda goes on with the same file: its next access connects again.
    TableCache *appointments = f.dm().TBCOMPROMISSO;
    // The new code is taken from max(codigo) on the server. applyUpdates is the first database
    // access after the launch, so the connection must be open again afterwards.
    appointments->insertWithServerCode("select max(codigo) from TCOMPROMISSO", "CODIGO");
    appointments->setValue("TITULO", QString("Depois das finanças"));
    appointments->setValue("DATA", QDate::currentDate());
    appointments->setValue("HORA", QTime(10, 0));
    appointments->applyUpdates();
    QVERIFY(conn->isOpen());
    // Closing and reopening reloads the grid from the database, so the single row shown is the one
    // just stored.
    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    QTest::mouseClick(w->btnAbrir, Qt::LeftButton);
    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);
    QCOMPARE(w->DBGrid1->model()->index(0, 0).data().toString(), QString("Depois das finanças"));
    QCOMPARE(f.db.scalar("select count(*) from TCOMPROMISSO").toInt(), 1);

    // All the while the finance program kept the file open.
    QVERIFY(running(finance.pid));
    QVERIFY(holdsOpen(finance.pid, database));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstFinanceLaunch::missingFinanceProgramIsSilent()
{
    QTemporaryDir empty;
    const QByteArray oldPath = qgetenv("PATH");
    // With both PATH and the folder empty, no finance program can be found anywhere.
    qputenv("PATH", empty.path().toLocal8Bit());
    Fx f;
    TFPrincipal *w = f.program->FPrincipal;
    w->launcher().setFolder(empty.path());
    f.program->FLogin->show();
    f.program->FLogin->btnEntrarClick();
    QTest::mouseClick(w->btnFinancas, Qt::LeftButton);
    // PATH is put back as soon as the lookup has been done by the click.
    qputenv("PATH", oldPath);
    // A missing program gives no pid and no dialog, but the connection is still closed, just as
    // when the program starts.
    QCOMPARE(w->launcher().lastPid(), 0);
    QVERIFY(Dialogs::shown().isEmpty());
    QVERIFY(!f.dm().SQLConnection1.isOpen());
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    QTest::mouseClick(w->btnAbrir, Qt::LeftButton);
    // Reopening the grid reconnects the agenda, still without any dialog.
    QVERIFY(f.dm().SQLConnection1.isOpen());
    QVERIFY(Dialogs::shown().isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstFinanceLaunch t;
    return agendatest::run(t, argc, argv);
}

#include "tst_financelaunch.moc"
