/*
 * Checks how the credentials file becomes an account, with no database involved. readCredentials
 * gives the built-in SYSDBA account, with an empty file field, when the path is empty or no file
 * exists there. A readable file is parsed as one usuario= line and one senha= line. Any other
 * content, or a file that cannot be read, throws a DbError whose message names the file and what
 * is wrong and never repeats a password. loginRefusedMessage words a refused login differently
 * depending on whether the account came from a file.
 */
#include "db/credentials.h"
#include "db/dberror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace lx;

// The credentials file that a server set up by scripts/servidor gives each desktop.
class TstCredentials : public QObject
{
    Q_OBJECT
private slots:
    void noFileIsTheProgramsOwnAccount();
    void read_data();
    void read();
    void unreadableFile();
    void refusedLoginMessage();
};

void TstCredentials::noFileIsTheProgramsOwnAccount()
{
    QTemporaryDir dir;
    // Both a path where no file exists and an empty path must give the built-in account.
    for (const QString &file : {dir.filePath("conexao.conf"), QString()}) {
        const Credentials c = readCredentials(file);
        QCOMPARE(c.user, QString("SYSDBA"));
        QCOMPARE(c.password, builtInCredentials().password);
        // An empty file field marks the built-in account; loginRefusedMessage uses it to choose
        // its wording.
        QVERIFY(c.file.isEmpty());
    }
}

void TstCredentials::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // An empty error means the content must parse into the user and password given.
    QTest::addColumn<QString>("error"); ///< what the malformed-file message says is wrong

    QTest::newRow("as scripts/servidor writes it")
        << QByteArray("# Lembrix QOR\n# em cada computador\nusuario=LEMBRIX\nsenha=Ab12cd34\n")
        << "LEMBRIX"
        << "Ab12cd34"
        << "";
    // Keys and values are trimmed, CRLF endings and blank lines are skipped, and an indented "#
    // fim" with no final line end still counts as a comment.
    QTest::newRow("blank lines, spaces, Windows line ends, no last line end")
        << QByteArray("\r\n  usuario = LEMBRIX \r\n\r\n\tsenha= Ab12 \r\n  # fim") << "LEMBRIX"
        << "Ab12"
        << "";
    // The value runs from the first = to the end of the line, so "a=b==" stays whole, and the two
    // lines may come in either order.
    QTest::newRow("password holding =") << QByteArray("senha=a=b==\nusuario=CASA\n") << "CASA"
                                        << "a=b=="
                                        << "";
    // An empty file reports the missing usuario= line, which is checked before senha=, as the "no
    // user" row confirms.
    QTest::newRow("empty file") << QByteArray() << ""
                                << ""
                                << "falta a linha usuario=";
    QTest::newRow("no password") << QByteArray("usuario=LEMBRIX\n") << ""
                                 << ""
                                 << "falta a linha senha=";
    QTest::newRow("no user") << QByteArray("senha=segredo\n") << ""
                             << ""
                             << "falta a linha usuario=";
    QTest::newRow("empty password") << QByteArray("usuario=LEMBRIX\nsenha=  \n") << ""
                                    << ""
                                    << "a linha 2 (senha=) está vazia";
    QTest::newRow("repeated password")
        << QByteArray("usuario=A\nsenha=segredo\nsenha=outra\n") << ""
        << ""
        << "a linha 3 repete senha=";
    QTest::newRow("line without =") << QByteArray("usuario=A\nsegredo\nsenha=x\n") << ""
                                    << ""
                                    << "a linha 2 não é usuario= nem senha=";
    QTest::newRow("other key") << QByteArray("usuario=A\nsenha=x\nporta=3050\n") << ""
                               << ""
                               << "a linha 3 não é usuario= nem senha=";
    // Keys are case-sensitive: USUARIO is not a known key.
    QTest::newRow("key in upper case") << QByteArray("USUARIO=A\nsenha=x\n") << ""
                                       << ""
                                       << "a linha 1 não é usuario= nem senha=";
    // A line with no key before the = is refused as an unknown line, and the message must not echo
    // the value after it.
    QTest::newRow("= with no key") << QByteArray("=segredo\nusuario=A\nsenha=x\n") << ""
                                   << ""
                                   << "a linha 1 não é usuario= nem senha=";
}

void TstCredentials::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString file = dir.filePath("conexao.conf");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    // A single try covers both outcomes. A parse that succeeds must have an empty error column,
    // and a thrown DbError must have a non-empty one.
    try {
        const Credentials c = readCredentials(file);
        QVERIFY2(error.isEmpty(), "a malformed file must be refused");
        QCOMPARE(c.user, user);
        QCOMPARE(c.password, password);
        QCOMPARE(c.file, file);
    } catch (const DbError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        // The reason is wrapped in a fixed text: arg fills %1 with the path and %2 with the
        // reason.
        QCOMPARE(e.message(), QString("O arquivo de credenciais %1 está malformado: %2.\nEle deve "
                                      "ter uma linha usuario= e uma linha senha=, como "
                                      "scripts/servidor o escreve.")
                                  .arg(file, error));
        // The message may be shown to anyone at the desk: never a password.
        for (const char *secret : {"segredo", "outra"})
            QVERIFY(!e.message().contains(secret));
    }
}

void TstCredentials::unreadableFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("pasta");
    QVERIFY(QDir().mkdir(folder));
    // The call is made twice: once to check that it throws, then again to read the message, which
    // adds the owner, group and mode the file needs.
    QVERIFY_THROWS_EXCEPTION(DbError, readCredentials(folder));
    try {
        readCredentials(folder);
    } catch (const DbError &e) {
        QCOMPARE(e.message(),
                 QString("Não foi possível ler o arquivo de credenciais %1: é uma pasta, não um "
                         "arquivo.\nO arquivo deve ter dono root, grupo lembrix e modo 640, e "
                         "quem usa o programa deve pertencer ao grupo lembrix.")
                     .arg(folder));
    }

    // A root process reads files whatever their mode bits are, so the permission half can only run
    // as another user.
    if (geteuid() == 0)
        QSKIP("root reads any file: the permission case needs another user");
    const QString file = dir.filePath("conexao.conf");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("usuario=LEMBRIX\nsenha=x\n");
    f.close();
    // Write-only for the owner: the file exists but cannot be read, and that must throw rather
    // than give the built-in account.
    QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
    try {
        readCredentials(file);
        QFAIL("a file this user may not read must not fall back to the programs' own account");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith("Não foi possível ler o arquivo de credenciais " + file +
                                        ": sem permissão de leitura.\n"),
                 qPrintable(e.message()));
    }
}

void TstCredentials::refusedLoginMessage()
{
    // With a file, the message names the user and the file. With the built-in account, it points
    // to defaultCredentialsFile instead.
    QCOMPARE(loginRefusedMessage({"LEMBRIX", "x", "/etc/lembrix-qor/conexao.conf"}),
             QString("O servidor do banco de dados recusou o usuário LEMBRIX e a senha do arquivo "
                     "/etc/lembrix-qor/conexao.conf.\nCopie de novo para este computador o "
                     "arquivo de credenciais que scripts/servidor mostra no servidor."));
    // Without the file the programs' own account was refused: say where a server's goes.
    QCOMPARE(loginRefusedMessage(builtInCredentials()),
             QString("O servidor do banco de dados recusou o usuário SYSDBA e a senha do Lembrix "
                     "QOR.\nUm servidor preparado por scripts/servidor dá a cada computador o "
                     "arquivo %1, com a conta que ele aceita.")
                 .arg(defaultCredentialsFile()));
}

QTEST_GUILESS_MAIN(TstCredentials)
#include "tst_credentials.moc"
