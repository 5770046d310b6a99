/*
 * Checks the automatic backup rules against a fixed moment, kNow, and temporary folders. autoDue
 * decides from the newest backup in a folder whose name has the backup form and from the
 * AutoSettings. rotate trims a folder to its newest backups, and readAutoSettings and
 * writeAutoSettings keep the settings in a QSettings file. runAutomatic ties these together for a
 * real database file, so its test needs gbak and is skipped without it. The failure test leaves a
 * message that takeAutoFailure hands out once. Every test makes its own temporary folder and
 * settings file, so no state passes from one test to the next.
 */
#include "backup/autobackup.h"
#include "db/connection.h"
#include "db/credentials.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;
using namespace lx::backup;

// The automatic backups made when a program closes: when one is due, where it goes, how many
// are kept, and a failure waiting for the next start.
class TstAutoBackup : public QObject
{
    Q_OBJECT
private slots:
    void due_data();
    void due();
    void rotationKeepsTheNewest();
    void settingsRoundTrip();
    void runsWhenDueAndRotates();
    void failureWaitsForTheNextStart();

private:
    static void touch(const QString &path);
    static Credentials credentials();
};

namespace {
// A fixed moment stands in for the clock, so the expected file names and ages come out the same on
// every run.
const QDateTime kNow(QDate(2026, 3, 1), QTime(18, 30, 0));
}

// Makes a file with a few bytes, enough for the tests that judge backups by their names alone.
void TstAutoBackup::touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("backup");
}

Credentials TstAutoBackup::credentials()
{
    return builtInCredentials();
}

void TstAutoBackup::due_data()
{
    QTest::addColumn<QStringList>("backups");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("due");
    // kNow is 01/03/2026 18:30; February 2026 has 28 days.
    QTest::newRow("none yet") << QStringList{} << true << 7 << true;
    // Six days before kNow with an interval of seven: too young, so not due.
    QTest::newRow("six days old") << QStringList{"FINANCEIRO-20260223-183000.fbk"} << true << 7
                                  << false;
    // Exactly seven days before kNow, to the second, counts as due, so the rule is age at least
    // the interval, not strictly more.
    QTest::newRow("seven days old, to the second")
        << QStringList{"FINANCEIRO-20260222-183000.fbk"} << true << 7 << true;
    // One second younger than seven days falls short, so the boundary sits exactly on the second.
    QTest::newRow("a second short of seven days")
        << QStringList{"FINANCEIRO-20260222-183001.fbk"} << true << 7 << false;
    // The old backup alone would make the folder due, but the backup from about a day and a half
    // before kNow decides.
    QTest::newRow("newest counts, not oldest")
        << QStringList{"FINANCEIRO-20250101-000000.fbk", "FINANCEIRO-20260228-090000.fbk"}
        << true << 7 << false;
    // The same backup, about thirty-three and a half hours old, is due once the interval is one
    // day.
    QTest::newRow("interval of one day") << QStringList{"FINANCEIRO-20260228-090000.fbk"} << true
                                         << 1 << true;
    // Turned off means not due, even with no backup at all.
    QTest::newRow("turned off") << QStringList{} << false << 7 << false;
    // A name without the timestamp and one with a suffix after .fbk are both ignored, so the
    // folder counts as empty and is due.
    QTest::newRow("other files do not count")
        << QStringList{"copia.fbk", "FINANCEIRO-20260301-120000.fbk.gravando-42"} << true << 7
        << true;
    // A backup dated after kNow does not hold off the next one, so the folder is still due.
    QTest::newRow("dated after now (clock set back)")
        << QStringList{"FINANCEIRO-20270101-000000.fbk"} << true << 7 << true;
}

void TstAutoBackup::due()
{
    QFETCH(QStringList, backups);
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    QFETCH(bool, due);
    QTemporaryDir dir;
    // Every file gets about the same modification time, so the differing results show that autoDue
    // goes by the time written in each name.
    for (const QString &name : backups)
        touch(dir.filePath(name));
    QCOMPARE(autoDue(dir.path(), AutoSettings{enabled, interval}, kNow), due);
}

void TstAutoBackup::rotationKeepsTheNewest()
{
    QTemporaryDir dir;
    // Starting a few days before a year's end and stepping three days puts the later backups in
    // the next year. Name order still follows time order, because the timestamp is written year
    // first.
    QStringList made;
    // Ten backups over two years (the names sort by time across a year's turn) and other files.
    for (int i = 0; i < 10; ++i)
        made << defaultFileName(QDateTime(QDate(2025, 12, 20).addDays(i * 3), QTime(8, 0)));
    for (const QString &name : made)
        touch(dir.filePath(name));
    // Names that are not backup names are never touched by rotate; they are still present in the
    // expected listing below.
    touch(dir.filePath("copia-do-usuario.fbk"));
    touch(dir.filePath("FINANCEIRO.GDB"));

    // With ten backups, rotate removes the two oldest and keeps eight. It returns the names it
    // removed, oldest first.
    QCOMPARE(rotate(dir.path()), (QStringList{made[0], made[1]}));
    QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected = made.mid(2);
    expected << "FINANCEIRO.GDB" << "copia-do-usuario.fbk";
    // Sorted so its order matches entryList's order by name.
    expected.sort();
    QCOMPARE(left, expected);
    // A second pass over a folder already trimmed removes nothing and returns an empty list.
    QVERIFY(rotate(dir.path()).isEmpty());
}

void TstAutoBackup::settingsRoundTrip()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    // A settings file with nothing in it gives the defaults: turned on, every seven days.
    const AutoSettings fresh = readAutoSettings(settings);
    QVERIFY(fresh.enabled);
    QCOMPARE(fresh.intervalDays, 7);
    writeAutoSettings(settings, AutoSettings{false, 30});
    // A new QSettings on the same file reads what the first one wrote.
    QSettings again(dir.filePath("s.ini"), QSettings::IniFormat);
    QCOMPARE(readAutoSettings(again).enabled, false);
    QCOMPARE(readAutoSettings(again).intervalDays, 30);
    // Out of range: written within the range, read back as the default when stored outside it.
    writeAutoSettings(again, AutoSettings{true, 0});
    // An interval of 0 is stored as 1, the lowest interval, so this read gives 1.
    QCOMPARE(readAutoSettings(again).intervalDays, 1);
    // Writes text that is not a number under the key the two functions use, to reach the fallback
    // when reading.
    again.setValue("copias/intervalodias", "muitos");
    QCOMPARE(readAutoSettings(again).intervalDays, 7);
}

void TstAutoBackup::runsWhenDueAndRotates()
{
    // Only a local database file can be backed up here, and the backup itself needs gbak.
    if (test::TestDb::serverMode() || Job::gbakProgram().isEmpty())
        QSKIP("needs gbak and the embedded database file");
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    // For a local database, autoFolder is a "copias" folder beside the database file.
    const QString folder = autoFolder(path);
    QCOMPARE(folder, QDir(db.folder()).filePath("copias"));
    QTemporaryDir dir;
    // The settings live in a separate temporary folder. Whether a backup is due comes from the
    // files in the backup folder, not from these settings.
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);

    // The first close makes one; a close the next day does not; a week later another.
    Outcome o = runAutomatic(path, credentials(), settings, kNow);
    QVERIFY2(o.ok, qPrintable(o.message + "\n" + o.details));
    // The new backup is named from kNow and placed in the backup folder.
    QCOMPARE(o.file, QDir(folder).filePath("FINANCEIRO-20260301-183000.fbk"));
    // More than 1000 bytes shows a real backup was written, not an empty file.
    QVERIFY(QFileInfo(o.file).size() > 1000);
    o = runAutomatic(path, credentials(), settings, kNow.addDays(1));
    QVERIFY(o.ok);
    // A day later nothing is due: ok with an empty file name means the run was skipped, not that
    // it failed.
    QVERIFY(o.file.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

    // Eight older ones already there: after the new one, the eight newest stay.
    for (int i = 1; i <= 8; ++i)
        touch(QDir(folder).filePath(defaultFileName(kNow.addDays(-30 - i))));
    // At kNow plus seven days the newest backup is exactly seven days old, so one is due. The
    // folder then holds ten backups before rotation runs.
    o = runAutomatic(path, credentials(), settings, kNow.addDays(7));
    QVERIFY2(o.ok, qPrintable(o.message));
    const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Rotation leaves kAutoKeep backups; the name for thirty-eight days back, the oldest, is gone.
    QCOMPARE(left.size(), kAutoKeep);
    QCOMPARE(left.last(), defaultFileName(kNow.addDays(7)));
    QVERIFY(left.contains(defaultFileName(kNow)));
    QVERIFY(!left.contains(defaultFileName(kNow.addDays(-38))));
    // No run failed, so no failure message is waiting.
    QVERIFY(takeAutoFailure(settings).isEmpty());

    // Turned off: nothing, however old the newest.
    writeAutoSettings(settings, AutoSettings{false, 7});
    o = runAutomatic(path, credentials(), settings, kNow.addDays(100));
    QVERIFY(o.ok && o.file.isEmpty());
    // A database on a server has no folder here.
    QVERIFY(autoFolder("dbhost:/srv/lembrix/FINANCEIRO.GDB").isEmpty());
}

void TstAutoBackup::failureWaitsForTheNextStart()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    // The folder for the backups cannot be made: a file is in its place.
    QDir(dir.path()).mkdir("db");
    touch(dir.filePath("db/FINANCEIRO.GDB"));
    // A plain file takes the name of the backup folder, so the folder cannot be created. The
    // database path is only an empty placeholder file.
    touch(dir.filePath("db/copias"));
    // The run fails and stores its failure in the settings for takeAutoFailure.
    const Outcome o = runAutomatic(dir.filePath("db/FINANCEIRO.GDB"), credentials(), settings, kNow);
    QVERIFY(!o.ok);
    const QString failure = takeAutoFailure(settings);
    // The message starts with fixed text that gives kNow with the day first, then hours and
    // minutes.
    QVERIFY2(failure.startsWith("A cópia de segurança automática de 01/03/2026 18:30 falhou: "),
             qPrintable(failure));
    // The message names the folder that could not be made.
    QVERIFY2(failure.contains("copias"), qPrintable(failure));
    // Shown once.
    QVERIFY(takeAutoFailure(settings).isEmpty());
}

// Runs under a QCoreApplication with no GUI. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstAutoBackup)
#include "tst_autobackup.moc"
