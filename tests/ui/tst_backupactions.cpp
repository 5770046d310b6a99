/*
 * Drives the programs' backup and restore entries on a fresh template database. The dialogs are
 * scripted: each test queues file names and answers, then checks the boxes recorded. The clock and
 * the restart handler are replaced, so file names and restarts can be checked. The settings file
 * lives in a temporary folder, so no test sees the machine's own settings. init builds every
 * object anew for each test, and cleanup destroys them in the reverse order of their dependencies.
 */
#include "backup/autobackup.h"
#include "db/connection.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "support/testmain.h"
#include "ui/backupactions.h"
#include "ui/backupsettingsdialog.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lx;
using ui::BackupActions;
using ui::Dialogs;

// The programs' backup entries as a user works them: the boxes asked, what is written or
// replaced, and the program started again on restored data.
class TstBackupActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void backupToAChosenFile();
    void backupAsksBeforeReplacing();
    void restoreRefusedWhileAnotherProgramHasTheDatabase();
    void restoreStartsTheProgramAgainOnTheRestoredData();
    void automaticSettingsAndFailureReport();

private:
    int countTypes();

    std::unique_ptr<test::TestDb> m_db;
    std::unique_ptr<Connection> m_conn;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<BackupActions> m_actions;
    std::unique_ptr<QTemporaryDir> m_out;
    int m_restarts = 0;
};

void TstBackupActions::initTestCase()
{
    // Restoring replaces the database file on disk, so server mode is skipped because the file
    // there is the server's, and a missing gbak makes every backup impossible.
    if (test::TestDb::serverMode() || backup::Job::gbakProgram().isEmpty())
        QSKIP("needs gbak and the embedded database file");
}

void TstBackupActions::init()
{
    Dialogs::clearShown();
    m_db = std::make_unique<test::TestDb>();
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (1, 'Mercado')");
    // Closes TestDb's owner connection after the setup insert. Otherwise this process would still
    // hold the file, and the restore tests would find the database in use.
    m_db->disconnect();
    m_conn = m_db->connect();
    m_window = std::make_unique<QWidget>();
    m_actions = std::make_unique<BackupActions>(*m_conn, m_window.get());
    m_out = std::make_unique<QTemporaryDir>();
    m_actions->setStartFolder(m_out->path());
    m_actions->setSettings(
        std::make_unique<QSettings>(m_out->filePath("s.ini"), QSettings::IniFormat));
    // A fixed instant, so the offered backup name is predictable: 2026-12-11 09:15:30 becomes
    // FINANCEIRO-20261211-091530.fbk.
    m_actions->setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(9, 15, 30)); });
    m_restarts = 0;
    // Counts restarts instead of starting the program again, so a test can check that a restore
    // asked for exactly one.
    m_actions->setRestartHandler([this] { ++m_restarts; });
}

void TstBackupActions::cleanup()
{
    // The actions hold a reference to m_conn and were given the window, so they go first. The
    // database goes after its connection, and TestDb's destructor only hands the folder to the
    // end-of-process cleanup.
    m_actions.reset();
    m_window.reset();
    m_conn.reset();
    m_db.reset();
    m_out.reset();
}

int TstBackupActions::countTypes()
{
    // A restore may have closed the program's connection, so it is reopened before querying.
    // finish() releases the result set, so the connection does not keep a query open across the
    // next restore.
    m_conn->ensureOpen();
    QSqlQuery q(m_conn->database());
    q.exec("SELECT COUNT(*) FROM TTIPOGASTO");
    q.next();
    const int n = q.value(0).toInt();
    q.finish();
    return n;
}

void TstBackupActions::backupToAChosenFile()
{
    // The file box offers a name with the date and time; a name typed without an extension
    // gets ".fbk".
    Dialogs::queueSaveFileName(m_out->filePath("minha-copia"));
    m_actions->backup();
    QCOMPARE(Dialogs::shown().first().kind, Dialogs::SaveFile);
    QCOMPARE(Dialogs::shown().first().text, m_out->filePath("FINANCEIRO-20261211-091530.fbk"));
    // More than 1000 bytes shows that gbak really wrote a backup, not an empty file.
    QVERIFY(QFileInfo(m_out->filePath("minha-copia.fbk")).size() > 1000);
    QCOMPARE(Dialogs::texts(Dialogs::Message),
             QStringList{"Cópia de segurança gravada em " + m_out->filePath("minha-copia.fbk")});

    // Cancelling the file box does nothing.
    Dialogs::clearShown();
    // Nothing is queued now, so the scripted file box returns no name. The only recorded box is
    // the file box itself: no message and no backup.
    m_actions->backup();
    QCOMPARE(Dialogs::shown().size(), 1);
}

void TstBackupActions::backupAsksBeforeReplacing()
{
    const QString file = m_out->filePath("copia.fbk");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();

    Dialogs::queueSaveFileName(file);
    Dialogs::queueConfirm(false);
    m_actions->backup();
    QCOMPARE(Dialogs::texts(Dialogs::Confirm),
             QStringList{"O arquivo " + file + " já existe. Deseja substituí-lo?"});
    QVERIFY(Dialogs::texts(Dialogs::Message).isEmpty());
    // Seven bytes is the length of "keep me", so refusing left the existing file untouched.
    QCOMPARE(QFileInfo(file).size(), qint64(7));

    Dialogs::clearShown();
    Dialogs::queueSaveFileName(file);
    Dialogs::queueConfirm(true);
    m_actions->backup();
    QVERIFY(QFileInfo(file).size() > 1000);
    QCOMPARE(Dialogs::texts(Dialogs::Message).size(), 1);
}

void TstBackupActions::restoreRefusedWhileAnotherProgramHasTheDatabase()
{
    const QString file = m_out->filePath("copia.fbk");
    Dialogs::queueSaveFileName(file);
    m_actions->backup();
    QVERIFY(QFile::exists(file));

    // A second connection, opened as another program would, keeps the database in use. The restore
    // must then refuse and leave the current file in place.
    auto other = m_db->connect("AGENDA");
    other->ensureOpen();
    Dialogs::clearShown();
    Dialogs::queueOpenFileName(file);
    Dialogs::queueConfirm(true);
    m_actions->restore();
    const QStringList errors = Dialogs::texts(Dialogs::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("está aberto"), qPrintable(errors.first()));
    QCOMPARE(m_restarts, 0);
    // The program goes on with its database.
    QCOMPARE(countTypes(), 1);
    QCOMPARE(QDir(m_db->folder()).entryList(QDir::Files), QStringList{"FINANCEIRO.GDB"});
}

void TstBackupActions::restoreStartsTheProgramAgainOnTheRestoredData()
{
    const QString file = m_out->filePath("copia.fbk");
    Dialogs::queueSaveFileName(file);
    m_actions->backup();
    m_db->exec("INSERT INTO TTIPOGASTO VALUES (2, 'depois da cópia')");
    // The owner connection is closed again so that only m_conn holds the file when restore asks it
    // to let go.
    m_db->disconnect();
    QCOMPARE(countTypes(), 2);

    // Answering No to the question changes nothing.
    Dialogs::clearShown();
    Dialogs::queueOpenFileName(file);
    Dialogs::queueConfirm(false);
    m_actions->restore();
    QCOMPARE(Dialogs::texts(Dialogs::Confirm).size(), 1);
    QCOMPARE(countTypes(), 2);

    // Yes: the program's own connection lets the file go, the copy takes its place.
    Dialogs::clearShown();
    Dialogs::queueOpenFileName(file);
    Dialogs::queueConfirm(true);
    m_actions->restore();
    QVERIFY2(Dialogs::texts(Dialogs::Error).isEmpty(),
             qPrintable(Dialogs::texts(Dialogs::Error).join("\n")));
    QCOMPARE(m_restarts, 1);
    const QStringList messages = Dialogs::texts(Dialogs::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("O banco anterior foi guardado em"),
             qPrintable(messages.first()));
    QCOMPARE(countTypes(), 1);
    // Two files means the restored database plus the previous one kept aside, as the message says.
    QCOMPARE(QDir(m_db->folder()).entryList(QDir::Files).size(), 2);
    // The program starting again does not make an automatic backup of what it just restored.
    m_actions->runAutomatic();
    QVERIFY(!QDir(m_db->folder()).exists("copias"));
}

void TstBackupActions::automaticSettingsAndFailureReport()
{
    // The settings window: turned off, and the interval kept for when it is turned on again.
    test::ModalScript modal([](QDialog *d) {
        // The script runs once the settings dialog is up. The first two checks are the defaults:
        // enabled, every 7 days.
        auto *w = qobject_cast<ui::BackupSettingsDialog *>(d);
        QVERIFY(w);
        QVERIFY(w->chkAutomaticas->isChecked());
        QCOMPARE(w->spnIntervalo->value(), 7);
        w->spnIntervalo->setValue(14);
        w->chkAutomaticas->setChecked(false);
        // Unchecking disables the interval box but keeps its value, so 14 is what gets saved.
        QVERIFY(!w->spnIntervalo->isEnabled());
        w->accept();
    });
    m_actions->editSettings();
    QSettings saved(m_out->filePath("s.ini"), QSettings::IniFormat);
    QCOMPARE(backup::readAutoSettings(saved).enabled, false);
    QCOMPARE(backup::readAutoSettings(saved).intervalDays, 14);
    m_actions->runAutomatic();
    QVERIFY(!QDir(m_db->folder()).exists("copias"));

    // A failure of the last automatic backup is told once, at the next start.
    backup::recordAutoFailure(saved, "O banco não existe.", QDateTime(QDate(2026, 12, 10), {}));
    // A fresh QSettings on the same file, so the actions read the failure just recorded by the
    // other instance.
    m_actions->setSettings(
        std::make_unique<QSettings>(m_out->filePath("s.ini"), QSettings::IniFormat));
    m_actions->reportAutoFailure();
    // Called twice, yet only one error may appear: the failure is reported once and then
    // forgotten.
    m_actions->reportAutoFailure();
    QCOMPARE(Dialogs::texts(Dialogs::Error),
             QStringList{"A cópia de segurança automática de 10/12/2026 00:00 falhou: "
                         "O banco não existe."});
}

int main(int argc, char **argv)
{
    // Widgets and modal dialogs need a QApplication, not just a core application.
    QApplication app(argc, argv);
    TstBackupActions t;
    return test::runTests(t, argc, argv);
}

#include "tst_backupactions.moc"
