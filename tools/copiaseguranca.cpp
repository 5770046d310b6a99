// Backs up or restores the suite's database with the same rules as the programs' own
// "Cópia de Segurança..." and "Restaurar Cópia de Segurança..." (scripts/backup and
// scripts/restore run it).
#include "backup/backup.h"
#include "db/connection.h"
#include "db/credentials.h"
#include "db/dberror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "uso: copiaseguranca copiar BANCO [ARQUIVO]\n"
                           "     copiaseguranca restaurar ARQUIVO BANCO\n";
    return 2;
}

/// The account the scripts and programs log in with: ISC_USER and ISC_PASSWORD when both are
/// set (an administrator's), else the credentials file's (LX_CREDENTIALS_FILE names another
/// one, empty for none), else the programs' own. Throws DbError for a bad credentials file.
lx::Credentials account()
{
    if (!qEnvironmentVariableIsEmpty("ISC_USER") && !qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
        lx::Credentials given;
        given.user = qEnvironmentVariable("ISC_USER");
        given.password = qEnvironmentVariable("ISC_PASSWORD");
        return given;
    }
    if (qEnvironmentVariableIsSet("LX_CREDENTIALS_FILE"))
        lx::setCredentialsFile(qEnvironmentVariable("LX_CREDENTIALS_FILE"));
    const QString file = lx::credentialsFile();
    return file.isEmpty() ? lx::builtInCredentials() : lx::readCredentials(file);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    lx::Credentials credentials;
    try {
        credentials = account();
    } catch (const lx::DbError &e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    lx::backup::Job job(credentials);
    if (args[0] == QLatin1String("copiar") && (args.size() == 2 || args.size() == 3)) {
        const QString database = args[1];
        QString file = args.value(2);
        if (file.isEmpty()) {
            const QString folder = lx::backup::isRemote(database)
                                       ? QDir::currentPath()
                                       : QFileInfo(database).absolutePath();
            file = QDir(folder).filePath(
                lx::backup::defaultFileName(QDateTime::currentDateTime()));
        }
        job.startBackup(database, file);
    } else if (args[0] == QLatin1String("restaurar") && args.size() == 3) {
        job.startRestore(args[1], args[2]);
    } else {
        return usage();
    }
    const lx::backup::Outcome outcome = job.wait();
    if (!outcome.ok) {
        QTextStream err(stderr);
        if (!outcome.details.isEmpty())
            err << outcome.details << "\n";
        err << outcome.message << "\n";
        return 1;
    }
    QTextStream(stdout) << outcome.message << "\n";
    return 0;
}
