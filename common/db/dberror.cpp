/*
 * Turns the Firebird server's text into a DbError with a Portuguese message, a Kind and the raw
 * text as details. Each function lowercases the text and tests fixed phrases in a set order, and
 * the first match decides. serverError is the general entry, and sqlError feeds it the driver's
 * text. creationError first checks the failures specific to creating a file and then hands the
 * rest to serverError. splitServer separates a host from the path so that messages show
 * "host:file", and fileError prefers the file name the engine itself reported.
 */
#include "db/dberror.h"

#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

namespace lx {

namespace {

/// The first capture of pattern in text; empty when it does not match.
QString capture(const QString &text, const QString &pattern)
{
    // The pattern is compiled on each call and matched case-insensitively, so "FOR FILE" matches
    // as well; only capture group 1 is returned.
    const QRegularExpressionMatch m =
        QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

/// Splits a connection string "host:path" or "host/port:path" from a local path. A single
/// letter before the colon is a Windows drive, not a host.
void splitServer(const QString &databasePath, QString *host, QString *file)
{
    // A colon at index 0 or 1 means a local path, so "C:\dados\x.fdb" stays local, while
    // "srv/3050:/d/x.fdb" gives host "srv/3050" and file "/d/x.fdb". A path starting with "/"
    // stays local even when it contains a colon.
    const int colon = databasePath.indexOf(QLatin1Char(':'));
    if (colon > 1 && !databasePath.startsWith(QLatin1Char('/'))) {
        *host = databasePath.left(colon);
        *file = databasePath.mid(colon + 1);
    } else {
        host->clear();
        *file = databasePath;
    }
}

// An empty file name puts the placeholder CAMINHO into the command shown.
QString creationHint(const QString &file)
{
    return QStringLiteral("Para criar um banco novo, execute scripts/run ou "
                          "build/tools/criabanco %1")
        .arg(file.isEmpty() ? QStringLiteral("CAMINHO") : file);
}

/// A database file the engine could not open: held by another program, missing, or not one
/// it can read.
DbError fileError(const QString &serverText, const QString &host, const QString &file)
{
    // Matching uses the lowercased text; the captures below run on the original text so names keep
    // their case.
    const QString t = serverText.toLower();
    auto has = [&](const char *words) { return t.contains(QLatin1String(words)); };
    // The file the engine names is the one it tried; the path asked for otherwise.
    QString tried = capture(serverText, QStringLiteral("for file \"([^\"]*)\""));
    // The fallback order is: the quoted name after "for file", then whatever precedes "is not a
    // valid database", then the path that was asked for.
    if (tried.isEmpty())
        tried = capture(serverText, QStringLiteral("file (.*) is not a valid database"));
    if (tried.isEmpty())
        tried = file;
    // The host is put back in front of the path, so host "srv" and "/d/x.fdb" show as
    // "srv:/d/x.fdb".
    const QString shown = host.isEmpty() ? tried : host + QLatin1Char(':') + tried;
    // This test runs before the missing-file test, so a lock failure is reported as a database in
    // use and not as a missing one.
    if (has("during \"lock\" operation") || has("already opened") ||
        has("incompatible with current"))
        return DbError(QStringLiteral("O banco de dados %1 já está aberto por outro programa "
                                      "que não o compartilha.\nFeche o outro programa e "
                                      "tente de novo.")
                           .arg(shown),
                       serverText, DbError::DatabaseInUse);
    if (has("no such file or directory") || has("cannot find the file") ||
        has("cannot find the path"))
        return DbError(QStringLiteral("O arquivo do banco de dados não foi encontrado: %1\n%2")
                           .arg(shown, creationHint(tried)),
                       serverText, DbError::DatabaseMissing);
    // Any other open failure counts as unreadable; the hint shows the placeholder because a file
    // is already there.
    return DbError(QStringLiteral("O arquivo %1 não pôde ser aberto como banco de dados: "
                                  "falta permissão de leitura e escrita, ou ele não é um "
                                  "banco de dados do Firebird.\n%2")
                       .arg(shown, creationHint(QString())),
                   serverText, DbError::DatabaseUnreadable);
}

} // namespace

QString sqlErrorText(const QSqlError &error)
{
    // The server's own text is preferred; Qt's general text is used only when that is empty.
    const QString t = error.databaseText().trimmed();
    return t.isEmpty() ? error.text().trimmed() : t;
}

DbError sqlError(const QSqlError &error, const QString &databasePath)
{
    return serverError(sqlErrorText(error), databasePath);
}

DbError serverError(const QString &serverText, const QString &databasePath)
{
    const QString t = serverText.toLower();
    QString host, file;
    splitServer(databasePath, &host, &file);
    auto has = [&](const char *words) { return t.contains(QLatin1String(words)); };

    // An exception raised by the database's own code carries a message written for the user
    // (after its number and name; the trigger's position follows it).
    const QStringList parts = serverText.split(QStringLiteral(" - "));
    // "exception 12 - E_SALDO - Saldo insuficiente - At trigger …" splits into four parts, and
    // parts[2], "Saldo insuficiente", becomes the message with Kind Other. Because this runs
    // first, a message that contains a phrase tested below is still shown as written.
    if (parts.size() >= 3 &&
        QRegularExpression(QStringLiteral("^exception \\d+$")).match(parts[0].trimmed()).hasMatch())
        return DbError(parts[2].trimmed(), serverText);

    // I/O and format failures go to fileError, which decides between in use, missing and
    // unreadable.
    if (has("i/o error during") || has("is not a valid database") ||
        has("unsupported on-disk structure"))
        return fileError(serverText, host, file);
    if (has("unable to complete network request") || has("failed to establish a connection") ||
        has("connection refused") || has("connection rejected by remote interface") ||
        has("error reading data from the connection") ||
        has("error writing data to the connection") || has("connection shutdown") ||
        has("connection lost")) {
        // A host named in the server's text is preferred over the host taken from the path; when
        // neither exists the " em …" part is left out.
        QString server = capture(serverText, QStringLiteral("to host \"([^\"]*)\""));
        if (server.isEmpty())
            server = host;
        return DbError(QStringLiteral("Não foi possível falar com o servidor do banco de "
                                      "dados%1.\nVerifique se o servidor Firebird está em "
                                      "execução e se o arquivo de alias indica o servidor e a "
                                      "porta certos.")
                           .arg(server.isEmpty() ? QString() : QStringLiteral(" em ") + server),
                       serverText, DbError::ServerUnreachable);
    }
    if (has("user name and password are not defined") || has("login failed") ||
        has("password is not valid")) {
        // The connection names the account and where it came from (loginRefusedMessage).
        return DbError(QStringLiteral("O servidor do banco de dados recusou o usuário e a senha "
                                      "da conexão."),
                       serverText, DbError::LoginRefused);
    }
    if (has("violation of primary or unique key constraint")) {
        // The value runs from '" = ' to the next ')', so '("CODIGO" = 42)' gives "42"; without it
        // the message names no code.
        const QString value = capture(serverText, QStringLiteral("\" = ([^)]*)\\)"));
        return DbError(value.isEmpty()
                           ? QStringLiteral("Já existe um registro com este código.")
                           : QStringLiteral("Já existe um registro com o código %1.").arg(value),
                       serverText, DbError::DuplicateKey);
    }
    // Update conflicts, locks, deadlocks and vanished rows all become RowConflict, since a retry
    // is the user's remedy in each case.
    if (has("update conflicts with concurrent update") || has("lock conflict") || has("deadlock") ||
        has("lock time-out") || has("record not found for user")) {
        return DbError(QStringLiteral("O registro foi alterado ou está bloqueado por outro "
                                      "programa. Tente de novo em instantes."),
                       serverText, DbError::RowConflict);
    }
    if (has("string right truncation")) {
        // "expected length 40, actual 52" gives "40" as the limit shown.
        const QString limit = capture(serverText, QStringLiteral("expected length (\\d+)"));
        return DbError(limit.isEmpty()
                           ? QStringLiteral("Um texto é mais longo do que o campo aceita.")
                           : QStringLiteral("Um texto é mais longo do que o campo aceita (até %1 "
                                            "caracteres).")
                                 .arg(limit),
                       serverText, DbError::TextTooLong);
    }
    if (has("conversion error from string")) {
        const QString value =
            capture(serverText, QStringLiteral("conversion error from string \"([^\"]*)\""));
        return DbError(
            QStringLiteral("O valor \"%1\" não pôde ser convertido para o tipo do campo.")
                .arg(value),
            serverText, DbError::Conversion);
    }
    // Range failures share Kind Conversion with the string conversion case but carry a message
    // that names no value.
    if (has("numeric overflow") || has("numeric value is out of range") ||
        has("value exceeds the range") || has("invalid date") || has("value out of range")) {
        return DbError(QStringLiteral("Um valor está fora do intervalo que o campo aceita."),
                       serverText, DbError::Conversion);
    }
    // A permission failure keeps Kind Other; only its message differs.
    if (has("no permission for") || has("there is no privilege for this operation"))
        return DbError(QStringLiteral("A conta com que o programa entra no banco de dados não tem "
                                      "permissão para esta operação."),
                       serverText);
    return DbError(QStringLiteral("O banco de dados não pôde concluir a operação."), serverText);
}

DbError creationError(const QString &serverText, const QString &databasePath)
{
    const QString t = serverText.toLower();
    auto has = [&](const char *words) { return t.contains(QLatin1String(words)); };
    QString host, file;
    splitServer(databasePath, &host, &file);
    // The folder ends at the last slash or backslash: "/d/x.fdb" gives "/d", "/x.fdb" gives "/",
    // and "x.fdb" (cut -1) gives ".".
    const int cut =
        std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    QString folder = cut > 0 ? file.left(cut) : (cut == 0 ? file.left(1) : QStringLiteral("."));
    if (!host.isEmpty())
        folder = host + QLatin1Char(':') + folder;

    // An existing file is checked first; the message shows the whole databasePath, host included.
    if (has("file exists"))
        return DbError(
            QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(databasePath),
            serverText);
    if (has("no such file or directory") || has("cannot find the path") ||
        has("cannot find the file"))
        return DbError(QStringLiteral("Não foi possível criar o banco de dados %1: a pasta %2 não "
                                      "existe.")
                           .arg(databasePath, folder),
                       serverText);
    if (has("permission denied") || has("access is denied") || has("read-only file system") ||
        has("operation not permitted"))
        return DbError(QStringLiteral("Não foi possível criar o banco de dados %1: falta "
                                      "permissão para criar arquivos na pasta %2.")
                           .arg(databasePath, folder),
                       serverText);
    // An I/O error that matched none of the causes above gets a message that gives no cause.
    if (has("i/o error during"))
        return DbError(
            QStringLiteral("Não foi possível criar o banco de dados %1.").arg(databasePath),
            serverText);
    // An unreachable server or a refused login reads as it does when connecting.
    return serverError(serverText, databasePath);
}

} // namespace lx
