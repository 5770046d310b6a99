// Backs up or restores the suite's database with the same rules as the programs' own
// "Cópia de Segurança..." and "Restaurar Cópia de Segurança..." (scripts/backup and
// scripts/restore run it).
#include "backup/backup.h"
#include "db/connection.h"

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

lx::backup::Credentials credentials()
{
    // The programs' own account, as their connection carries it.
    const auto params = lx::Connection::designTimeParams();
    lx::backup::Credentials c;
    for (const auto &p : params) {
        if (p.first.compare(QLatin1String("User_Name"), Qt::CaseInsensitive) == 0)
            c.user = p.second;
        else if (p.first.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            c.password = p.second;
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    lx::backup::Job job(credentials());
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
