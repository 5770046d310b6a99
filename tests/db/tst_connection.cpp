/*
 * Checks Connection against a real test database from test::TestDb, embedded or through a server.
 * setUp(alias file, program folder) either opens with exactly four parameters or throws a DbError
 * and keeps the design-time list. The account comes from a credentials file that
 * CredentialsFileFor points the process at for one test and then restores. Later tests show that a
 * failed or closed connection is opened again by TableCache::open, refresh or ensureOpen with the
 * parameters in place, and that EngineWarmUp starts only for an embedded database file it can
 * find.
 */
#include "db/connection.h"
#include "db/credentials.h"
#include "db/dberror.h"
#include "db/enginewarmup.h"
#include "db/tablecache.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace lx;

class TstConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setUpPutsInFourParameters_data();
    void setUpPutsInFourParameters();
    void unreadableAliasKeepsDesignTimeList();
    void credentialsFileGivesTheAccount();
    void badCredentialsFileKeepsDesignTimeList_data();
    void badCredentialsFileKeepsDesignTimeList();
    void refusedLoginNamesTheCredentialsFile();
    void missingDatabaseFailsThenLaterOpensRetry();
    void closedConnectionReconnectsOnNextOpen();
    void engineWarmUpOnlyForADatabaseFileSeenHere();
};

void TstConnection::initTestCase()
{
    // Skipping here skips every test of the class when a server was asked for but is not there.
    if (test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstConnection::setUpPutsInFourParameters_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("finance") << "TOSTARA";
    QTest::newRow("agenda") << "AGENDA";
}

// The parameters must be exactly these four entries, replacing the 14-entry design-time list that
// unreadableAliasKeepsDesignTimeList checks.
void TstConnection::setUpPutsInFourParameters()
{
    QFETCH(QString, name);
    test::TestDb db;
    auto conn = db.connect(name);
    QVERIFY(conn->isOpen());
    QCOMPARE(conn->name(), name);
    // Embedded, the programs' own account; through the server, the limited account of the
    // credentials file scripts/servidor wrote.
    const Credentials account = readCredentials(test::TestDb::credentialsFile());
    // The expected user depends on whether TestDb has a credentials file: none gives SYSDBA, and
    // the server's file gives LEMBRIX.
    QCOMPARE(account.user,
             QString(test::TestDb::credentialsFile().isEmpty() ? "SYSDBA" : "LEMBRIX"));
    const Connection::Params expected{{"Database", db.databasePath()},
                                      {"User_name", account.user},
                                      {"Password", account.password},
                                      {"SQLDialect", "3"}};
    QCOMPARE(conn->params(), expected);
}

namespace {
/// Points the connections' set-up at another credentials file while it lives.
struct CredentialsFileFor
{
    // The member initializer runs before the constructor body, so previous holds the file in use
    // before setCredentialsFile replaces it.
    QString previous = credentialsFile();
    explicit CredentialsFileFor(const QString &file) { setCredentialsFile(file); }
    // The destructor puts the earlier file back, so later tests in the same process read the usual
    // account.
    ~CredentialsFileFor() { setCredentialsFile(previous); }
};

// Writes content to conexao.conf in dir and returns its path. The QFile closes when it goes out of
// scope, before the caller reads the file.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString file = dir.filePath("conexao.conf");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return file;
}
} // namespace

void TstConnection::credentialsFileGivesTheAccount()
{
    // Only the embedded engine opens with the made-up CASA account, because the server would check
    // the password.
    if (test::TestDb::serverMode())
        QSKIP("the server checks the password: setUpPutsInFourParameters covers the server");
    test::TestDb db;
    QTemporaryDir dir;
    CredentialsFileFor use(writeFile(dir, "usuario=CASA\nsenha=Xy12\n"));
    auto conn = db.connect();
    QVERIFY(conn->isOpen());
    QCOMPARE(conn->param("User_name"), QString("CASA"));
    QCOMPARE(conn->param("Password"), QString("Xy12"));
}

void TstConnection::badCredentialsFileKeepsDesignTimeList_data()
{
    // When folder is true, the credentials path becomes a directory, which readCredentials refuses
    // as unreadable.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed") << false << QByteArray("usuario=LEMBRIX\n")
                               << "O arquivo de credenciais %1 está malformado: falta a linha "
                                  "senha=.";
    QTest::newRow("unreadable") << true << QByteArray()
                                << "Não foi possível ler o arquivo de credenciais %1: é uma "
                                   "pasta, não um arquivo.";
}

// A credentials file that cannot be used stops the set-up with its own message, as an
// unreadable alias file does: no silent fall-back to the programs' own account.
void TstConnection::badCredentialsFileKeepsDesignTimeList()
{
    QFETCH(bool, folder);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    test::TestDb db;
    QTemporaryDir dir;
    QString file = dir.filePath("conexao.conf");
    if (folder)
        QVERIFY(QDir().mkdir(file));
    else
        file = writeFile(dir, content);
    CredentialsFileFor use(file);
    Connection conn("AGENDA");
    try {
        // The program folder passed is one that does not exist, so only the alias file can lead to
        // a database.
        conn.setUp(db.aliasFile(), "/nonexistent/");
        QFAIL("the set-up must stop");
    } catch (const DbError &e) {
        // %1 takes the file's path. The message must begin with the credentials text and a line
        // break; more may follow.
        QVERIFY2(e.message().startsWith(message.arg(file) + "\n"), qPrintable(e.message()));
    }
    QVERIFY(!conn.isOpen());
    // A failed set-up leaves the connection closed with its design-time parameters.
    QCOMPARE(conn.params(), Connection::designTimeParams());
}

void TstConnection::refusedLoginNamesTheCredentialsFile()
{
    if (!test::TestDb::serverMode())
        QSKIP("the embedded engine takes any password");
    test::TestDb db;
    QTemporaryDir dir;
    // The password is one the server does not have. The message checked below names the user and
    // the file but must not contain this password.
    const QString file = writeFile(dir, "usuario=LEMBRIX\nsenha=naoEstaSenha\n");
    CredentialsFileFor use(file);
    Connection conn("TOSTARA");
    try {
        conn.setUp(db.aliasFile(), "/nonexistent/");
        QFAIL("the server must refuse the password");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::LoginRefused);
        QCOMPARE(e.message(),
                 "O servidor do banco de dados recusou o usuário LEMBRIX e a senha "
                 "do arquivo " +
                     file +
                     ".\nCopie de novo para este computador o "
                     "arquivo de credenciais que scripts/servidor mostra no servidor.");
        QVERIFY(!e.message().contains("naoEstaSenha"));
    }
    // The parameters stay in place: a later open tries them again.
    QCOMPARE(conn.param("User_name"), QString("LEMBRIX"));
    // The refused parameters stay in place, so ensureOpen tries them again and throws again.
    QVERIFY_THROWS_EXCEPTION(DbError, conn.ensureOpen());
}

void TstConnection::unreadableAliasKeepsDesignTimeList()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("alias"));
    Connection conn("TOSTARA");
    // The alias path is a directory, so setUp throws; the connection stays closed with all 14
    // design-time parameters.
    QVERIFY_THROWS_EXCEPTION(DbError, conn.setUp(dir.filePath("alias"), "/nonexistent/"));
    QVERIFY(!conn.isOpen());
    QCOMPARE(conn.params(), Connection::designTimeParams());
    QCOMPARE(conn.params().size(), 14);
}

void TstConnection::missingDatabaseFailsThenLaterOpensRetry()
{
    if (test::TestDb::serverMode())
        QSKIP("the program folder branch is embedded only");
    test::TestDb db;
    QTemporaryDir programDir;
    const QString folder = programDir.path() + "/";
    Connection conn("TOSTARA");
    try {
        // With no alias file, the database path falls back to the program folder plus
        // FINANCEIRO.GDB, which does not exist yet.
        conn.setUp(programDir.filePath("no-alias.txt"), folder);
        QFAIL("connecting to a missing database must fail");
    } catch (const DbError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(conn.databasePath(), folder + "FINANCEIRO.GDB");
    TableCache cache(&conn, "TTIPOGASTO");
    // While the file is missing, opening the cache throws and leaves the cache closed.
    QVERIFY_THROWS_EXCEPTION(DbError, cache.open());
    QVERIFY(!cache.isOpen());

    // Once the file is copied in, the same cache opens, and the connection opens again with the
    // path it already had.
    QVERIFY(QFile::copy(db.folder() + "FINANCEIRO.GDB", folder + "FINANCEIRO.GDB"));
    cache.open(); // connects again with the parameters in place
    QVERIFY(conn.isOpen());
    QVERIFY(cache.isOpen());
}

void TstConnection::closedConnectionReconnectsOnNextOpen()
{
    test::TestDb db;
    auto conn = db.connect("AGENDA");
    TableCache users(conn.get(), "TUSUARIO");
    users.open();
    // Closing the connection keeps the cache's single row in memory; refresh opens the connection
    // again and reads the row afresh.
    conn->close();
    QVERIFY(!conn->isOpen());
    QCOMPARE(users.recordCount(), 1); // the cache keeps its rows
    users.refresh();
    QVERIFY(conn->isOpen());
    QCOMPARE(users.recordCount(), 1);
}

QTEST_GUILESS_MAIN(TstConnection)
void TstConnection::engineWarmUpOnlyForADatabaseFileSeenHere()
{
    // The braces end warmUp's life before the two cases that must not start.
    test::TestDb db;
    QTemporaryDir dir;
    {
        // The database the alias leads to: an embedded file is opened ahead, one on a server
        // is not; the program's own connection works meanwhile all the same.
        const EngineWarmUp warmUp(db.aliasFile(), "/nonexistent/");
        // started is true only for an embedded database. Either way the program's own connection
        // and cache open while the warm-up exists.
        QCOMPARE(warmUp.started(), !test::TestDb::serverMode());
        auto conn = db.connect();
        TableCache cache(conn.get(), "TTIPOGASTO");
        cache.open();
        QVERIFY(cache.isOpen());
    }
    // No database in the program's folder; an alias file that cannot be read.
    QVERIFY(!EngineWarmUp(dir.filePath("no-alias.txt"), dir.path() + "/").started());
    QVERIFY(QDir(dir.path()).mkdir("alias"));
    QVERIFY(!EngineWarmUp(dir.filePath("alias"), "/nonexistent/").started());
}

#include "tst_connection.moc"
