/*
 * Tests for two startup helpers from db/connection.h. locateDatabase builds the database path from
 * an alias file or the program folder, and useOwnFirebirdRoot sets the FIREBIRD and FIREBIRD_LOCK
 * environment variables from an installed folder layout. Each case builds its files inside a
 * QTemporaryDir that is deleted when the case ends. The environment is process-wide, so the
 * Firebird case saves both variables first and restores them at its end.
 */
#include "db/connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

class TstPathRule : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void unreadableAlias();
    void firebirdRootAndLockFolder_data();
    void firebirdRootAndLockFolder();
};

// Only the first line of the alias file is used, cut at "\n" or "\r\n" and never trimmed, and a
// separator is always added before FINANCEIRO.GDB. For example, "/dados\n/outra" gives "/dados" +
// separator + "FINANCEIRO.GDB". Without an alias file the name is appended straight to the program
// folder, which already ends in "/".
void TstPathRule::rule_data()
{
    QTest::addColumn<bool>("aliasExists");
    QTest::addColumn<QByteArray>("aliasContent");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("expected");

    const QString sep = QDir::separator();
    QTest::newRow("first line only") << true << QByteArray("/dados\n/outra\n/mais") << "/apps/"
                                     << "/dados" + sep + "FINANCEIRO.GDB";
    QTest::newRow("trailing separator doubled") << true << QByteArray("/dados/\n") << "/apps/"
                                                << "/dados/" + sep + "FINANCEIRO.GDB";
    // An empty alias file still counts as used and yields a path made of only the separator and
    // the file name.
    QTest::newRow("empty alias file") << true << QByteArray() << "/apps/" << sep + "FINANCEIRO.GDB";
    QTest::newRow("no trimming") << true << QByteArray("  /dados  \n") << "/apps/"
                                 << "  /dados  " + sep + "FINANCEIRO.GDB";
    // A host/port:path alias is not checked for form and is used like any folder.
    QTest::newRow("server alias") << true << QByteArray("dbhost/3051:/srv/lembrix") << "/apps/"
                                  << "dbhost/3051:/srv/lembrix" + sep + "FINANCEIRO.GDB";
    QTest::newRow("windows line end") << true << QByteArray("/dados\r\n/x") << "/apps/"
                                      << "/dados" + sep + "FINANCEIRO.GDB";
    QTest::newRow("no alias file") << false << QByteArray() << "/apps/"
                                   << "/apps/FINANCEIRO.GDB";
}

void TstPathRule::rule()
{
    QFETCH(bool, aliasExists);
    QFETCH(QByteArray, aliasContent);
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString alias = dir.filePath("aliaslembrix.txt");
    // When no alias is wanted the file is never created, so the path names nothing on disk.
    if (aliasExists) {
        QFile f(alias);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The QFile is closed when it leaves this block, so the content is on disk before
        // locateDatabase reads it.
        f.write(aliasContent);
    }
    const DatabaseLocation loc = locateDatabase(alias, programFolder);
    QCOMPARE(loc.path, expected);
    QCOMPARE(loc.aliasUsed, aliasExists);
    QVERIFY(!loc.aliasUnreadable);
}

// The alias path exists but is a directory, so locateDatabase must flag it as unreadable and give
// a non-empty error instead of falling back silently.
void TstPathRule::unreadableAlias()
{
    // A folder in the alias file's place exists but cannot be read as a file.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("aliaslembrix.txt"));
    const DatabaseLocation loc = locateDatabase(dir.filePath("aliaslembrix.txt"), "/apps/");
    QVERIFY(loc.aliasUnreadable);
    QVERIFY(!loc.error.isEmpty());
}

void TstPathRule::firebirdRootAndLockFolder_data()
{
    QTest::addColumn<bool>("withLock");
    QTest::addColumn<QString>("lockBefore");
    QTest::addColumn<bool>("lockSet");
    // The installed root leads the engine's lock files to the group's folder; a root without
    // "lock" (the build tree's) leaves the engine's default, and so does a FIREBIRD_LOCK set
    // by whoever started the program.
    QTest::newRow("installed root") << true << "" << true;
    QTest::newRow("build tree root") << false << "" << false;
    QTest::newRow("lock folder given") << true << "/elsewhere" << false;
}

// Lays out programs/firebird/firebird.conf inside a temporary folder and, for some rows, adds a
// "lock" symlink to a sibling "locks" folder. The helper must return the firebird folder and set
// FIREBIRD to it. FIREBIRD_LOCK must point to the resolved locks folder only when there is a lock
// link and the variable was unset beforehand.
void TstPathRule::firebirdRootAndLockFolder()
{
    QFETCH(bool, withLock);
    QFETCH(QString, lockBefore);
    QFETCH(bool, lockSet);
    // Saved before anything is changed. qgetenv gives a null QByteArray for an unset variable,
    // which decides at the end whether to unset or restore FIREBIRD_LOCK.
    const QByteArray savedRoot = qgetenv("FIREBIRD");
    const QByteArray savedLock = qgetenv("FIREBIRD_LOCK");
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("programs/firebird");
    QFile conf(dir.filePath("programs/firebird/firebird.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.close();
    if (withLock) {
        QDir(dir.path()).mkdir("locks");
        // QVERIFY makes the row fail where a symbolic link cannot be created.
        QVERIFY(QFile::link(dir.filePath("locks"), dir.filePath("programs/firebird/lock")));
    }
    // An empty lockBefore means the variable must be absent, not set to an empty value.
    if (lockBefore.isEmpty())
        qunsetenv("FIREBIRD_LOCK");
    else
        qputenv("FIREBIRD_LOCK", lockBefore.toLocal8Bit());

    QCOMPARE(useOwnFirebirdRoot(dir.filePath("programs") + "/"), dir.filePath("programs/firebird"));
    QCOMPARE(qEnvironmentVariable("FIREBIRD"), dir.filePath("programs/firebird"));
    // canonicalFilePath resolves the lock symlink and any links in the temporary path, so the
    // expected value is the real locks folder.
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"),
             lockSet ? QFileInfo(dir.filePath("locks")).canonicalFilePath() : lockBefore);

    qputenv("FIREBIRD", savedRoot);
    if (savedLock.isNull())
        qunsetenv("FIREBIRD_LOCK");
    else
        qputenv("FIREBIRD_LOCK", savedLock);
}

QTEST_GUILESS_MAIN(TstPathRule)
#include "tst_pathrule.moc"
