/*
 * Brings about the database server's common errors for real, on TestDb embedded or through a
 * server, and checks the DbError each becomes: its kind, a Portuguese message, and details that
 * keep the server's text. Covered are failed connections, a wrong password, failing statements,
 * write-back conflicts in TableCache::applyUpdates, database creation through
 * schema::createDatabase, and the criabanco tool. Errors that cannot be produced on every machine
 * are fed as server text straight into serverError and creationError. reachableFolder and
 * aliasLineFor give a folder the engine can reach and the path to it as an alias file would write
 * it.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace lx;

// The server's common errors, each produced for real, as the user reads them.
class TstDbErrors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void connecting_data();
    void connecting();
    void wrongPassword();
    void statements_data();
    void statements();
    void rowChangedByAnotherConnection();
    void rowChangedBeforeTheApply();
    void serverTexts_data();
    void serverTexts();
    void creating_data();
    void creating();
    void creationTexts_data();
    void creationTexts();
    void criabancoSaysWhatWentWrong();

private:
    /// Where a test may put a database file of its own that the engine (or server) reaches,
    /// and the alias line that leads there.
    QString reachableFolder(QTemporaryDir &dir) const;
    QString aliasLineFor(const QString &folder) const;
};

void TstDbErrors::initTestCase()
{
    // Skipping here skips every test of the class when a server was asked for but is not there.
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

QString TstDbErrors::reachableFolder(QTemporaryDir &dir) const
{
    // In server mode, the temporary folder moves under LX_TEST_SERVER_DIR so the server can reach
    // it. The caller's dir takes it over by assignment and removes it afterwards.
    if (test::TestDb::serverMode())
        dir = QTemporaryDir(qEnvironmentVariable("LX_TEST_SERVER_DIR") + "/err-XXXXXX");
    // Read, write and search rights for others let an engine running as another user create or
    // open files in the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    return dir.path();
}

QString TstDbErrors::aliasLineFor(const QString &folder) const
{
    // Through a server, the folder is prefixed with the LX_TEST_SERVER value and a colon, so "S"
    // and "/f" give "S:/f"; embedded, it is the folder alone.
    return test::TestDb::serverMode() ? qEnvironmentVariable("LX_TEST_SERVER") + ":" + folder
                                      : folder;
}

void TstDbErrors::connecting_data()
{
    QTest::addColumn<QString>("setting");
    // The kind is carried as an int, since DbError's kind enum is not registered as a meta-type
    // here.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("server"); // a fragment of the server's own text
    QTest::newRow("no database file")
        << "missing" << int(DbError::DatabaseMissing) << "No such file or directory";
    QTest::newRow("not a database")
        << "garbage" << int(DbError::DatabaseUnreadable) << "not a valid database";
    QTest::newRow("nobody listening")
        << "unreachable" << int(DbError::ServerUnreachable) << "Unable to complete network request";
}

void TstDbErrors::connecting()
{
    QFETCH(QString, setting);
    QFETCH(int, kind);
    QFETCH(QString, server);
    QTemporaryDir dir;
    const QString folder = reachableFolder(dir);
    const QString file = folder + "/FINANCEIRO.GDB";
    QString aliasLine = aliasLineFor(folder);
    if (setting == "garbage") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 16384-byte file of 'x' takes the database's place, and others may read and write it so
        // that a server can open it and find it is not a database.
        f.write(QByteArray(16384, 'x'));
        f.close();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                        QFile::WriteOther);
    } else if (setting == "unreachable") {
        // Nothing listens on port 1, so the connection cannot reach any server.
        aliasLine = "127.0.0.1/1:" + folder; // no server on port 1
    }
    QTemporaryDir aliasDir;
    // The alias file sits in a folder of its own and holds the one alias line. TOSTARA leads to
    // FINANCEIRO.GDB under that line, as the messages below show.
    const QString alias = aliasDir.filePath("aliaslembrix.txt");
    QFile a(alias);
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write(aliasLine.toLocal8Bit() + "\n");
    a.close();

    Connection conn("TOSTARA");
    try {
        conn.setUp(alias, "/nonexistent/");
        QFAIL("the connection must fail");
    } catch (const DbError &e) {
        QCOMPARE(int(e.kind()), kind);
        QVERIFY2(e.details().contains(server), qPrintable(e.details()));
        const QString m = e.message();
        switch (e.kind()) {
        // The missing-file message starts with the path as the alias line gives it but ends with
        // the local file path for criabanco.
        case DbError::DatabaseMissing:
            // Which path was tried, and how to make one there.
            QVERIFY2(m.startsWith("O arquivo do banco de dados não foi encontrado: " + aliasLine +
                                  "/FINANCEIRO.GDB\n"),
                     qPrintable(m));
            QVERIFY2(m.endsWith("Para criar um banco novo, execute scripts/run ou "
                                "build/tools/criabanco " +
                                file),
                     qPrintable(m));
            break;
        case DbError::DatabaseUnreadable:
            QVERIFY2(m.startsWith("O arquivo " + aliasLine +
                                  "/FINANCEIRO.GDB não pôde ser aberto como banco de dados"),
                     qPrintable(m));
            break;
        default:
            QCOMPARE(m, QString("Não foi possível falar com o servidor do banco de dados em "
                                "127.0.0.1.\nVerifique se o servidor Firebird está em execução "
                                "e se o arquivo de alias indica o servidor e a porta certos."));
        }
    }
    QVERIFY(!conn.isOpen());
}

void TstDbErrors::wrongPassword()
{
    if (!test::TestDb::serverMode())
        QSKIP("the embedded engine takes any password; the server test checks it");
    test::TestDb db;
    // What the connection does, with a password the server does not know.
    QSqlDatabase raw = QSqlDatabase::addDatabase("QIBASE", "wrong-password");
    raw.setDatabaseName(db.databasePath());
    raw.setUserName("SYSDBA");
    raw.setPassword("not-the-password");
    QVERIFY(!raw.open());
    const DbError e = sqlError(raw.lastError(), db.databasePath());
    // Dropping the last handle before removeDatabase keeps Qt from warning that the named
    // connection is still in use.
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase("wrong-password");
    // Without a Connection around it, the message has neither the user nor a file. tst_connection
    // checks the version that adds them.
    QCOMPARE(e.kind(), DbError::LoginRefused);
    // The connection adds the account and where it came from (tst_connection).
    QCOMPARE(e.message(),
             QString("O servidor do banco de dados recusou o usuário e a senha da conexão."));
    QVERIFY2(e.details().contains("user name and password are not defined"),
             qPrintable(e.details()));
}

void TstDbErrors::statements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("server");
    // Code 7 is inserted first in statements(), so this insert collides with it, and the message
    // quotes the code.
    QTest::newRow("duplicate key")
        << "INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)"
        << QVariantList{7, "Luz"} << int(DbError::DuplicateKey)
        << "Já existe um registro com o código 7."
        << "PK_TTIPOGASTO";
    // 41 characters against a 40-character field.
    QTest::newRow("text too long")
        << "INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)"
        << QVariantList{8, QString(41, QChar('a'))} << int(DbError::TextTooLong)
        << "Um texto é mais longo do que o campo aceita (até 40 caracteres)."
        << "string right truncation";
    QTest::newRow("text that is no number")
        << "INSERT INTO TTIPOGASTO (TGACODIGO) VALUES ('doze')" << QVariantList{}
        << int(DbError::Conversion)
        << "O valor \"doze\" não pôde ser convertido para o tipo do campo."
        << "conversion error from string";
    QTest::newRow("number out of range")
        << "INSERT INTO TTIPOGASTO (TGACODIGO) VALUES (99999999999)" << QVariantList{}
        << int(DbError::Conversion) << "Um valor está fora do intervalo que o campo aceita."
        << "out of range";
}

void TstDbErrors::statements()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, server);
    test::TestDb db;
    // This row gives the duplicate-key case its collision; the other cases fail without it.
    db.exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (7, 'Água')");
    auto conn = db.connect();
    QSqlQuery q(conn->database());
    QVERIFY(q.prepare(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY(!q.exec());
    // The database path is given so the message can name the database when an error is about the
    // file.
    const DbError e = sqlError(q.lastError(), conn->databasePath());
    QCOMPARE(int(e.kind()), kind);
    QCOMPARE(e.message(), message);
    QVERIFY2(e.details().contains(server), qPrintable(e.details()));
}

void TstDbErrors::rowChangedByAnotherConnection()
{
    test::TestDb db;
    db.exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (1, 'Luz')");
    auto first = db.connect("TOSTARA");
    auto second = db.connect("TOSTARA");
    TableCache mine(first.get(), "TTIPOGASTO");
    TableCache theirs(second.get(), "TTIPOGASTO");
    mine.open();
    theirs.open();

    // mine's change is posted but not applied when the transaction below starts.
    mine.edit();
    mine.setValue("TGADESCRICAO", QString("Luz elétrica"));
    mine.post();
    // This program's transaction is under way when the other one commits its change.
    Transaction tx(*first);
    theirs.edit();
    theirs.setValue("TGADESCRICAO", QString("Energia"));
    theirs.post();
    theirs.applyUpdates();
    try {
        mine.applyUpdates();
        QFAIL("a change to a row another program changed must be refused");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::RowConflict);
        QCOMPARE(e.message(), QString("O servidor recusou a gravação. O registro foi alterado ou "
                                      "está bloqueado por outro programa. Tente de novo em "
                                      "instantes.\nNenhuma alteração foi gravada."));
        QVERIFY2(e.details().contains("update conflicts with concurrent update"),
                 qPrintable(e.details()));
    }
    // After the rollback, mine's pending change and typed value stay while the database keeps
    // Energia, so the user can apply again.
    tx.rollback();
    // What was typed stays, the other program's change too.
    QCOMPARE(mine.pendingCount(), 1);
    QCOMPARE(mine.value("TGADESCRICAO").toString(), QString("Luz elétrica"));
    QCOMPARE(db.scalar("SELECT TGADESCRICAO FROM TTIPOGASTO").toString(), QString("Energia"));
}

void TstDbErrors::rowChangedBeforeTheApply()
{
    test::TestDb db;
    db.exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (1, 'Luz')");
    auto conn = db.connect();
    TableCache cache(conn.get(), "TTIPOGASTO");
    cache.open();
    // The row is deleted behind the cache after it was read. The update then matches no row and
    // gets the "since the last read" wording, with the table named in the details.
    db.exec("DELETE FROM TTIPOGASTO");
    cache.edit();
    cache.setValue("TGADESCRICAO", QString("Energia"));
    cache.post();
    try {
        cache.applyUpdates();
        QFAIL("a change to a row deleted elsewhere must be refused");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::RowConflict);
        QCOMPARE(e.message(), QString("O servidor recusou a gravação. O registro foi alterado ou "
                                      "excluído por outro programa desde a última leitura.\n"
                                      "Nenhuma alteração foi gravada."));
        QVERIFY2(e.details().contains("TTIPOGASTO"), qPrintable(e.details()));
    }
}

// Answers that depend on the machine (its engine's mode, the file's owner, a server going away)
// and cannot be brought about everywhere, as the engine words them.
void TstDbErrors::serverTexts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("held by an engine that does not share")
        << "I/O error during \"lock\" operation for file \"/srv/FINANCEIRO.GDB\" - Database "
           "already opened with engine instance, incompatible with current"
        << int(DbError::DatabaseInUse)
        << "O banco de dados dbhost/3051:/srv/FINANCEIRO.GDB já está aberto por outro programa que "
           "não o "
           "compartilha.\nFeche o outro programa e tente de novo.";
    QTest::newRow("no permission")
        << "I/O error during \"open\" operation for file \"/srv/FINANCEIRO.GDB\" - Error while "
           "trying to open file - Permission denied"
        << int(DbError::DatabaseUnreadable)
        << "O arquivo dbhost/3051:/srv/FINANCEIRO.GDB não pôde ser aberto como banco de dados: "
           "falta "
           "permissão de leitura e escrita, ou ele não é um banco de dados do Firebird.\nPara "
           "criar um banco novo, execute scripts/run ou build/tools/criabanco CAMINHO";
    QTest::newRow("server gone") << "Error reading data from the connection."
                                 << int(DbError::ServerUnreachable)
                                 << "Não foi possível falar com o servidor do banco de dados em "
                                    "dbhost/3051.\nVerifique se o servidor Firebird está em "
                                    "execução e se o arquivo de alias indica o servidor e a "
                                    "porta certos.";
}

void TstDbErrors::serverTexts()
{
    QFETCH(QString, server);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // The path has the form "host/port:file". The messages quote it whole, except when the server
    // is unreachable, which names only "dbhost/3051", the part before the colon. The details keep
    // the server text unchanged.
    const DbError e = serverError(server, "dbhost/3051:/srv/FINANCEIRO.GDB");
    QCOMPARE(int(e.kind()), kind);
    QCOMPARE(e.message(), message);
    QCOMPARE(e.details(), server);
}

// A database file that cannot be created, for real: said in Portuguese, and for what it is.
void TstDbErrors::creating_data()
{
    QTest::addColumn<QString>("setting");
    // said.arg(path, folder) fills %1 and %2, both in alias form.
    QTest::addColumn<QString>("said"); // %1 the file asked for, %2 its folder
    QTest::newRow("folder missing")
        << "missing"
        << "Não foi possível criar o banco de dados %1: a pasta %2 não existe.";
    // Not even root may create a file in /sys.
    QTest::newRow("no permission") << "forbidden"
                                   << "Não foi possível criar o banco de dados %1: falta "
                                      "permissão para criar arquivos na pasta %2.";
    QTest::newRow("file exists") << "exists"
                                 << "O arquivo %1 já existe; nada foi alterado.";
}

void TstDbErrors::creating()
{
    QFETCH(QString, setting);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QString folder = reachableFolder(dir);
    if (setting == "missing") {
        // Two levels that do not exist under the reachable folder; the message names the deepest
        // folder, not the first one missing.
        folder += "/nao/existe";
    } else if (setting == "forbidden") {
        if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir())
            QSKIP("no /sys on this machine");
        folder = "/sys";
    } else {
        // A file with known content stands where the database would go, so the check below can
        // prove it was left untouched.
        QFile f(folder + "/FINANCEIRO.GDB");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // The path is in alias form, so in server mode the creation goes through the server.
    const QString path = aliasLineFor(folder) + "/FINANCEIRO.GDB";
    try {
        schema::createDatabase(path);
        QFAIL("the database must not be created");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), said.arg(path, aliasLineFor(folder)));
    }
    // An existing file keeps its bytes. In the other cases no database file may be left behind.
    if (setting == "exists") {
        QFile f(folder + "/FINANCEIRO.GDB");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    } else {
        QVERIFY(!QFile::exists(folder + "/FINANCEIRO.GDB"));
    }
}

// The engine's words for a file it cannot create, on machines and servers the tests cannot
// reproduce (a Windows server, a file made between the check and the creation).
void TstDbErrors::creationTexts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("file exists on a server")
        << "I/O error during \"open O_CREAT\" operation for file \"/srv/FINANCEIRO.GDB\"\nError "
           "while trying to create file\nFile exists"
        << "dbhost:/srv/FINANCEIRO.GDB"
        << "O arquivo dbhost:/srv/FINANCEIRO.GDB já existe; nada foi alterado.";
    QTest::newRow("Windows folder missing")
        << "I/O error during \"CreateFile (create)\" operation for file \"D:\\Dados\\F.GDB\"\n"
           "Error while trying to create file\nThe system cannot find the path specified."
        << "winhost:D:\\Dados\\F.GDB"
        << "Não foi possível criar o banco de dados winhost:D:\\Dados\\F.GDB: a pasta "
           "winhost:D:\\Dados não existe.";
    QTest::newRow("Windows access denied")
        << "I/O error during \"CreateFile (create)\" operation for file \"C:\\F.GDB\"\n"
           "Error while trying to create file\nAccess is denied."
        << "winhost:C:\\F.GDB"
        << "Não foi possível criar o banco de dados winhost:C:\\F.GDB: falta permissão para "
           "criar arquivos na pasta winhost:C:.";
    // When the server cannot be reached during creation, the message is the one used when
    // connecting, naming the host dbhost.
    QTest::newRow("server unreachable reads as when connecting")
        << "Unable to complete network request to host \"dbhost\".\nFailed to establish a "
           "connection."
        << "dbhost:/srv/FINANCEIRO.GDB"
        << "Não foi possível falar com o servidor do banco de dados em dbhost.\nVerifique se o "
           "servidor Firebird está em execução e se o arquivo de alias indica o servidor e a "
           "porta certos.";
}

void TstDbErrors::creationTexts()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(QString, message);
    const DbError e = creationError(server, path);
    QCOMPARE(e.message(), message);
    QCOMPARE(e.details(), server);
}

void TstDbErrors::criabancoSaysWhatWentWrong()
{
    if (test::TestDb::serverMode())
        QSKIP("the tool is the same through a server; the embedded run checks it");
    // Runs the criabanco executable whose path LX_CRIABANCO gives, on a file two folders down that
    // do not exist, and waits up to 60 seconds for it to finish.
    QTemporaryDir dir;
    const QString path = dir.filePath("nao/existe/FINANCEIRO.GDB");
    QProcess tool;
    tool.start(LX_CRIABANCO, {path});
    QVERIFY(tool.waitForFinished(60000));
    // Exit code 1 with nothing on standard output; what went wrong is on standard error.
    QCOMPARE(tool.exitCode(), 1);
    // What went wrong first, in Portuguese; the engine's own words may follow.
    const QStringList lines = QString::fromUtf8(tool.readAllStandardError()).split('\n');
    // Only the first line is compared: the tool's prefix, then the same message
    // schema::createDatabase gives. The engine's text may follow on later lines.
    QCOMPARE(lines.first(), "criabanco: Não foi possível criar o banco de dados " + path +
                                ": a pasta " + dir.filePath("nao/existe") + " não existe.");
    QVERIFY(tool.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TstDbErrors)
#include "tst_dberrors.moc"
