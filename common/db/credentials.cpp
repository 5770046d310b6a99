/*
 * Reads the account a connection logs in with from a small key=value file, falling back to the
 * built-in pair when no file name is set or the file is absent. The file name lives in one
 * function-local static that starts as the platform default, so setCredentialsFile changes what
 * every later credentialsFile() call returns. An unreadable or malformed file becomes a DbError
 * whose Portuguese message names the file and, for a bad line, only its number.
 * loginRefusedMessage picks its wording by whether the account came from a file.
 */
#include "db/credentials.h"

#include "db/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace lx {

namespace {
const char *const kBuiltInUser = "SYSDBA";
const char *const kBuiltInPassword = "vorpaldex";

// A function-local static is built on the first call of either accessor, so the default name
// exists whenever it is first read or replaced.
QString &fileSetting()
{
    static QString file = defaultCredentialsFile();
    return file;
}

DbError unreadable(const QString &file, const QString &why)
{
    return DbError(QStringLiteral("Não foi possível ler o arquivo de credenciais %1: %2.\nO "
                                  "arquivo deve ter dono root, grupo lembrix e modo 640, e "
                                  "quem usa o programa deve pertencer ao grupo lembrix.")
                       .arg(file, why));
}

DbError malformed(const QString &file, const QString &why)
{
    return DbError(QStringLiteral("O arquivo de credenciais %1 está malformado: %2.\nEle deve "
                                  "ter uma linha usuario= e uma linha senha=, como "
                                  "scripts/servidor o escreve.")
                       .arg(file, why));
}
} // namespace

Credentials builtInCredentials()
{
    return {QString::fromLatin1(kBuiltInUser), QString::fromLatin1(kBuiltInPassword), {}};
}

QString defaultCredentialsFile()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\lembrix-qor\\conexao.conf");
#else
    return QStringLiteral("/etc/lembrix-qor/conexao.conf");
#endif
}

QString credentialsFile()
{
    return fileSetting();
}

void setCredentialsFile(const QString &file)
{
    fileSetting() = file;
}

Credentials readCredentials(const QString &file)
{
    const QFileInfo info(file);
    // An empty name and a missing path both give the built-in account with an empty file field,
    // and that empty field is what makes loginRefusedMessage choose its built-in wording.
    if (file.isEmpty() || !info.exists())
        return builtInCredentials();
    // A folder exists, so it must fail here instead of falling back to the built-in account.
    if (info.isDir())
        throw unreadable(file, QStringLiteral("é uma pasta, não um arquivo"));
    QFile f(file);
    // The reason depends on readability: without read permission the message gives a fixed
    // Portuguese text, otherwise Qt's own error string.
    if (!f.open(QIODevice::ReadOnly))
        throw unreadable(file, info.isReadable() ? f.errorString()
                                                 : QStringLiteral("sem permissão de leitura"));

    Credentials c;
    c.file = file;
    bool seenUser = false, seenPassword = false;
    // Line numbers, never the lines themselves: a message must not show the password.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming drops the "\r" of CRLF files and the blanks around the line; key and value are
        // trimmed again, so "senha = x" yields "x".
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // With no "=", eq is -1, and "=abc" gives 0; the eq > 0 tests below send both cases to the
        // malformed error.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool *seen = nullptr;
        QString *target = nullptr;
        // The key comparison is case-sensitive, so "Usuario=" is malformed.
        if (eq > 0 && key == QLatin1String("usuario")) {
            seen = &seenUser;
            target = &c.user;
        } else if (eq > 0 && key == QLatin1String("senha")) {
            seen = &seenPassword;
            target = &c.password;
        } else {
            throw malformed(file,
                            QStringLiteral("a linha %1 não é usuario= nem senha=").arg(i + 1));
        }
        // A repeated key is rejected even when both lines carry the same value.
        if (*seen)
            throw malformed(file, QStringLiteral("a linha %1 repete %2=").arg(i + 1).arg(key));
        if (value.isEmpty())
            throw malformed(file,
                            QStringLiteral("a linha %1 (%2=) está vazia").arg(i + 1).arg(key));
        *seen = true;
        *target = value;
    }
    // Both lines are required; a file with only comments and blank lines fails here.
    if (!seenUser)
        throw malformed(file, QStringLiteral("falta a linha usuario="));
    if (!seenPassword)
        throw malformed(file, QStringLiteral("falta a linha senha="));
    return c;
}

QString loginRefusedMessage(const Credentials &account)
{
    if (account.file.isEmpty())
        return QStringLiteral("O servidor do banco de dados recusou o usuário %1 e a senha do "
                              "Lembrix QOR.\nUm servidor preparado por scripts/servidor dá a "
                              "cada computador o arquivo %2, com a conta que ele aceita.")
            .arg(account.user, defaultCredentialsFile());
    return QStringLiteral("O servidor do banco de dados recusou o usuário %1 e a senha do arquivo "
                          "%2.\nCopie de novo para este computador o arquivo de credenciais que "
                          "scripts/servidor mostra no servidor.")
        .arg(account.user, account.file);
}

} // namespace lx
