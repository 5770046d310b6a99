/*
 * Runs real backup and restore Jobs on a fresh test database and checks the files and rows they
 * leave behind. backupOf and restore start a Job and block in wait() for its Outcome; the tests
 * then look at its ok, message, details and previous fields. read opens a separate Firebird
 * connection to look into files the TestDb does not manage. The whole case is skipped when the
 * database runs on a server or gbak is missing. The tests cover backups taken during concurrent
 * writes, refusing to replace files unasked or restore over an open database, keeping the replaced
 * database beside the restored one, and bad backups refused with nothing changed.
 */
#include "backup/backup.h"
#include "db/connection.h"
#include "db/credentials.h"
#include "db/dberror.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;
using namespace lx::backup;

// Backups and restores of the embedded database file, as the programs and the tools make them.
class TstBackupJob : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileNames();
    void backupWhileAnotherConnectionWrites();
    void backupNeverReplacesUnasked();
    void restoreRefusedWhileOpenElsewhere();
    void restoreOnClosedDatabase();
    void restoreIntoNewFile();
    void badBackupRefusedWithNothingChanged_data();
    void badBackupRefusedWithNothingChanged();

private:
    static Credentials credentials();
    /// One value read from a database file on a connection of its own.
    static QVariant read(const QString &database, const QString &sql);
    static Outcome backupOf(const QString &database, const QString &file);
    static Outcome restore(const QString &file, const QString &database);
    static QStringList files(const QString &folder);
};

Credentials TstBackupJob::credentials()
{
    return builtInCredentials();
}

// Used for files the TestDb does not hold: restored copies and the previous databases kept beside
// them.
QVariant TstBackupJob::read(const QString &database, const QString &sql)
{
    QVariant value;
    {
        // The inner scope destroys the QSqlDatabase and QSqlQuery handles before removeDatabase.
        // Qt needs this to free the "read" connection name without a still-in-use warning.
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "read");
        db.setDatabaseName(database);
        db.setUserName(credentials().user);
        db.setPassword(credentials().password);
        if (!db.open())
            throw DbError(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            throw DbError(q.lastError().text());
        value = q.value(0);
        // Finishing the query and closing leave the file detached from this process, since
        // restores refuse a database that is open elsewhere.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("read");
    return value;
}

// Blocks until the backup ends. The third startBackup argument is left out here, and in that case
// an existing file makes the backup fail.
Outcome TstBackupJob::backupOf(const QString &database, const QString &file)
{
    Job job(credentials());
    job.startBackup(database, file);
    return job.wait();
}

Outcome TstBackupJob::restore(const QString &file, const QString &database)
{
    Job job(credentials());
    job.startRestore(file, database);
    return job.wait();
}

QStringList TstBackupJob::files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void TstBackupJob::initTestCase()
{
    // A QSKIP in initTestCase skips every test of the case.
    if (test::TestDb::serverMode())
        QSKIP("backups of the embedded database file");
    if (Job::gbakProgram().isEmpty())
        QSKIP("gbak is not installed (firebird3.0-utils)");
}

void TstBackupJob::fileNames()
{
    // A minute and second below ten check zero padding: 23:05:09 becomes 230509 in the name.
    const QDateTime when(QDate(2026, 2, 28), QTime(23, 5, 9));
    QCOMPARE(defaultFileName(when), QString("FINANCEIRO-20260228-230509.fbk"));
    QCOMPARE(timeFromFileName(defaultFileName(when)), when);
    // A suffix after .fbk makes the name no backup name, so timeFromFileName returns an invalid
    // time.
    QVERIFY(!timeFromFileName("FINANCEIRO-20260228-230509.fbk.gravando-12").isValid());
    QVERIFY(!timeFromFileName("copia.fbk").isValid());
    // The previous database's name is its own path, then ".anterior-", then the same timestamp as
    // the backup names.
    QCOMPARE(previousName("/d/FINANCEIRO.GDB", when),
             QString("/d/FINANCEIRO.GDB.anterior-20260228-230509"));
    QVERIFY(isRemote("dbhost:/srv/lembrix/FINANCEIRO.GDB"));
    // A host prefix before the colon marks a remote database, with or without a part after a
    // slash. A plain absolute path is local.
    QVERIFY(isRemote("dbhost/3051:/srv/lembrix/FINANCEIRO.GDB"));
    QVERIFY(!isRemote("/var/lib/lembrix-qor/FINANCEIRO.GDB"));
}

void TstBackupJob::backupWhileAnotherConnectionWrites()
{
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    // A second connection, separate from the Job, that writes while the backup runs.
    auto writer = db.connect();
    QSqlDatabase w = writer->database();

    QTemporaryDir out;
    Job job(credentials());
    // The backup runs in the background; isRunning tells the loop when it has ended.
    job.startBackup(path, out.filePath("copia.fbk"));
    // Each write puts one row into two tables in one transaction: a consistent copy holds
    // both rows of a pair or neither.
    int written = 0;
    // The loop stops when the job finishes or after 5000 pairs, whichever comes first.
    while (job.isRunning() && written < 5000) {
        ++written;
        QVERIFY(w.transaction());
        QSqlQuery q(w);
        QVERIFY2(q.exec(QString("INSERT INTO TTIPOGASTO VALUES (%1, 'gasto %1')").arg(written)),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("INSERT INTO TTIPORECEB VALUES (%1, 'receb %1')").arg(written)),
                 qPrintable(q.lastError().text()));
        QVERIFY(w.commit());
        // Keeps the event loop turning between writes while the test waits on the job.
        QCoreApplication::processEvents();
    }
    const Outcome outcome = job.wait();
    QVERIFY2(outcome.ok, qPrintable(outcome.message + "\n" + outcome.details));
    // More than one pair written means the writes overlapped the backup.
    QVERIFY(written > 1);
    QVERIFY(QFile::exists(out.filePath("copia.fbk")));
    // Only the finished backup is left, under the name asked for.
    QCOMPARE(files(out.path()), QStringList{"copia.fbk"});

    // The restaurado folder does not exist yet; restore has to create it.
    const QString copy = out.filePath("restaurado/FINANCEIRO.GDB");
    const Outcome restored = restore(out.filePath("copia.fbk"), copy);
    QVERIFY2(restored.ok, qPrintable(restored.message + "\n" + restored.details));
    const int expenses = read(copy, "SELECT COUNT(*) FROM TTIPOGASTO").toInt();
    // Equal counts mean no pair was split. The counts also cannot exceed the pairs written, since
    // a fresh TestDb has no rows in these tables (restoreOnClosedDatabase counts one after a
    // single insert).
    QCOMPARE(read(copy, "SELECT COUNT(*) FROM TTIPORECEB").toInt(), expenses);
    QVERIFY(expenses <= written);
}

void TstBackupJob::backupNeverReplacesUnasked()
{
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    QTemporaryDir out;
    const QString file = out.filePath("copia.fbk");
    // A file the user already has, sitting where the backup should go.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a copy the user keeps");
    old.close();

    Outcome outcome = backupOf(path, file);
    QVERIFY(!outcome.ok);
    // The backup is refused with a message containing "já existe", and the file keeps its old
    // bytes.
    QVERIFY2(outcome.message.contains("já existe"), qPrintable(outcome.message));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("a copy the user keeps"));
    old.close();

    // Once the user agreed, the file is replaced by a whole backup.
    Job job(credentials());
    // The third argument true allows the existing file to be replaced.
    job.startBackup(path, file, true);
    outcome = job.wait();
    QVERIFY2(outcome.ok, qPrintable(outcome.message + "\n" + outcome.details));
    QVERIFY(QFileInfo(file).size() > 1000);
    // The file is replaced in place, with no second file left beside it.
    QCOMPARE(files(out.path()), QStringList{"copia.fbk"});

    // A database that is not there gives a clear message and no file.
    outcome = backupOf(out.filePath("nada/FINANCEIRO.GDB"), out.filePath("outra.fbk"));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains("não existe"), qPrintable(outcome.message));
    // No outra.fbk was made for the missing database.
    QCOMPARE(files(out.path()), QStringList{"copia.fbk"});
}

void TstBackupJob::restoreRefusedWhileOpenElsewhere()
{
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    QTemporaryDir out;
    const QString file = out.filePath("copia.fbk");
    QVERIFY(backupOf(path, file).ok);

    // Another program has the database open and saves after the backup.
    auto program = db.connect("AGENDA");
    // A connection under another name stands for another program holding the database open. It
    // stays open after db.disconnect closes the TestDb's own connection.
    program->ensureOpen();
    db.exec("INSERT INTO TTIPOGASTO VALUES (9, 'depois da cópia')");
    db.disconnect();

    // The restore goes onto the very file that is open elsewhere.
    const Outcome outcome = restore(file, path);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains("aberto"), qPrintable(outcome.message));
    // Row 9, inserted after the backup, is still there and no .anterior copy exists, so nothing
    // was replaced.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM TTIPOGASTO WHERE TGACODIGO = 9").toInt(), 1);
    QCOMPARE(files(db.folder()), QStringList{"FINANCEIRO.GDB"});
}

void TstBackupJob::restoreOnClosedDatabase()
{
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    db.exec("INSERT INTO TTIPOGASTO VALUES (1, 'na cópia')");
    QTemporaryDir out;
    const QString file = out.filePath("copia.fbk");
    QVERIFY(backupOf(path, file).ok);
    // Row 2 comes after the backup, so it exists only in the database that restore will set aside.
    db.exec("INSERT INTO TTIPOGASTO VALUES (2, 'depois da cópia')");
    // A distinct mode, so the last check can see the restored file take the old file's
    // permissions. That check masks with 0x0FFF, which keeps Qt's user, group and other flags and
    // drops its separate owner flags.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup);
    // Closes the TestDb's own connection so the file is not open elsewhere when restore runs.
    db.disconnect();

    const Outcome outcome = restore(file, path);
    QVERIFY2(outcome.ok, qPrintable(outcome.message + "\n" + outcome.details));
    // The replaced database is moved aside under the name previousName builds, beside the restored
    // file.
    QVERIFY(outcome.previous.startsWith(path + ".anterior-"));
    QCOMPARE(files(db.folder()),
             (QStringList{"FINANCEIRO.GDB", QFileInfo(outcome.previous).fileName()}));
    // The restored data in place, the old kept beside with the row saved after the backup.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM TTIPOGASTO").toInt(), 1);
    QCOMPARE(db.scalar("SELECT TGADESCRICAO FROM TTIPOGASTO").toString(), QString("na cópia"));
    db.disconnect();
    // The old file kept beside still holds both rows.
    QCOMPARE(read(outcome.previous, "SELECT COUNT(*) FROM TTIPOGASTO").toInt(), 2);
    // Whoever could use the old file can use the new one.
    QCOMPARE(QFile::permissions(path) & 0x0FFF, QFile::permissions(outcome.previous) & 0x0FFF);
}

void TstBackupJob::restoreIntoNewFile()
{
    test::TestDb db;
    // A row in the contact table to check after the restore.
    db.exec("INSERT INTO TCONTATO (CODIGO, NOME) VALUES (1, 'José Araújo')");
    // A database of an earlier version, without the tables the programs add when missing, is
    // still the suite's.
    db.exec("DROP TABLE TEXTRATO");
    db.exec("DROP TABLE TMODELOEXTRATO");
    QTemporaryDir out;
    QVERIFY(backupOf(db.folder() + "FINANCEIRO.GDB", out.filePath("copia.fbk")).ok);
    const QString copy = out.filePath("nova/pasta/FINANCEIRO.GDB");
    // Both folders on the path are new; restore creates them.
    const Outcome outcome = restore(out.filePath("copia.fbk"), copy);
    QVERIFY2(outcome.ok, qPrintable(outcome.message + "\n" + outcome.details));
    // No database was replaced, so there is no previous file.
    QVERIFY(outcome.previous.isEmpty());
    QCOMPARE(read(copy, "SELECT NOME FROM TCONTATO").toString(), QString("José Araújo"));
    QCOMPARE(files(out.filePath("nova/pasta")), QStringList{"FINANCEIRO.GDB"});
}

void TstBackupJob::badBackupRefusedWithNothingChanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a backup") << "garbage";
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("backup of another database") << "foreign";
    QTest::newRow("missing file") << "missing";
}

void TstBackupJob::badBackupRefusedWithNothingChanged()
{
    QFETCH(QString, kind);
    test::TestDb db;
    const QString path = db.folder() + "FINANCEIRO.GDB";
    db.exec("INSERT INTO TTIPOGASTO VALUES (7, 'atual')");
    QTemporaryDir out;
    const QString file = out.filePath("copia.fbk");
    // Garbage: 64 KiB of one repeated byte.
    if (kind == "garbage") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    } else if (kind == "truncated") {
        QVERIFY(backupOf(path, file).ok);
        QFile f(file);
        // A real backup cut to half its size.
        QVERIFY(f.resize(f.size() / 2));
    } else if (kind == "foreign") {
        // A Firebird database of some other program: it restores, but holds none of our tables.
        const QString other = out.filePath("outro.fdb");
        // The SQL goes to isql on standard input; closeWriteChannel sends end of input so isql can
        // finish.
        QProcess isql;
        isql.start("isql-fb", {"-q"});
        isql.write(QString("CREATE DATABASE '%1' USER '%2' PASSWORD '%3';"
                           "CREATE TABLE CLIENTES (ID INTEGER);COMMIT;")
                       .arg(other, credentials().user, credentials().password)
                       .toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(60000));
        // If the database file was not created, isql's error output becomes the failure message.
        QVERIFY2(QFile::exists(other), isql.readAllStandardError().constData());
        QVERIFY(backupOf(other, file).ok);
    }
    // For "missing" nothing was written, so restore gets a path with no file behind it.
    db.disconnect();

    const Outcome outcome = restore(file, path);
    QVERIFY(!outcome.ok);
    // A missing file gets its own message; every other kind is named as a bad backup.
    QVERIFY2(outcome.message.contains(kind == "missing" ? "não existe" : "cópia de segurança"),
             qPrintable(outcome.message));
    // For a missing file the needle is empty, which any string contains. Only the other kinds must
    // carry the "Nada foi alterado" sentence.
    QVERIFY2(outcome.message.contains(kind == "missing" ? "" : "Nada foi alterado"),
             qPrintable(outcome.message));
    // Only the database is in the folder, with no .anterior copy, and row 7 still reads "atual".
    QCOMPARE(files(db.folder()), QStringList{"FINANCEIRO.GDB"});
    QCOMPARE(db.scalar("SELECT TGADESCRICAO FROM TTIPOGASTO WHERE TGACODIGO = 7").toString(),
             QString("atual"));
}

QTEST_GUILESS_MAIN(TstBackupJob)
#include "tst_backupjob.moc"
