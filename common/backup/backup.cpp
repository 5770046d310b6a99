#include "backup/backup.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace lx::backup {

namespace {

const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

/// Holds an exclusive lock on a database file for as long as it lives, if it could take one:
/// an engine holds a shared lock on every database file it has open, so no engine can open
/// the file meanwhile, nor can one that has it open go unnoticed.
class FileLock
{
public:
#ifdef Q_OS_UNIX
    explicit FileLock(const QString &file)
    {
        m_fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        int rc;
        do
            rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        m_locked = rc == 0;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // also lets the lock go
    }
#else
    // Elsewhere an open database file cannot be renamed: the restore then fails, unchanged.
    explicit FileLock(const QString &file) : m_fd(QFileInfo::exists(file) ? 0 : -1), m_locked(true)
    {
    }
#endif
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool opened() const { return m_fd >= 0; }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

QString inUseText(const QString &database)
{
    return QStringLiteral("O banco %1 está aberto por um programa (PCaderlo, PTostara ou outro, "
                          "também de outro usuário): feche-o e tente de novo. Nada foi alterado.")
        .arg(database);
}

/// The tables every database of the suite has had from its first version. Tables added since
/// (statement import) are created by the programs when a database lacks them, so an older
/// backup without them is still the suite's.
const QStringList kFoundingTables{
    QStringLiteral("TGASTO"),   QStringLiteral("TRECEBIMENTO"), QStringLiteral("TCAIXAMES"),
    QStringLiteral("TTIPOGASTO"), QStringLiteral("TTIPORECEB"), QStringLiteral("TCONTA"),
    QStringLiteral("TCONTPAG"), QStringLiteral("TUSUARIO"),     QStringLiteral("TCONTATO"),
    QStringLiteral("TCOMPROMISSO")};

/// Whether a restored database holds the suite's founding tables, each with the columns the
/// programs read; a backup of some other database restores well but is not this suite's.
bool holdsSuiteTables(const QString &database, const Credentials &credentials, QString *error)
{
    static QAtomicInt serial;
    const QString name =
        QStringLiteral("lxbackup-check-%1").arg(serial.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(database);
        db.setUserName(credentials.user);
        db.setPassword(credentials.password);
        if (!db.open()) {
            *error = QStringLiteral("não foi possível abrir o banco restaurado");
            ok = false;
        }
        for (const TableDef &table : schema::tables()) {
            if (!ok)
                break;
            if (!kFoundingTables.contains(table.name))
                continue;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            QStringList columns;
            for (const ColumnDef &c : table.columns)
                columns << c.name;
            // No rows are read: the statement only has to be valid on this database.
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                            .arg(columns.join(QStringLiteral(", ")), table.name))) {
                *error = QStringLiteral("falta a tabela %1 ou uma de suas colunas").arg(table.name);
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

/// The restored file takes the replaced database's mode and group, so every user who could
/// use the old one (the users of a shared database's group) can use the new one.
void copyAccess(const QString &from, const QString &to)
{
    if (!QFileInfo::exists(from))
        return;
    QFile::setPermissions(to, QFile::permissions(from));
#ifdef Q_OS_UNIX
    const QFileInfo old(from);
    if (::chown(QFile::encodeName(to).constData(), static_cast<uid_t>(-1),
                static_cast<gid_t>(old.groupId())) != 0) {
        // Not a member of that group: the folder's group (set-group-ID folder) stays.
    }
#endif
}

} // namespace

bool isRemote(const QString &database)
{
#ifdef Q_OS_WIN
    // "C:\folder" is a local path; a server's is "host:C:\folder".
    return database.indexOf(QLatin1Char(':')) > 1;
#else
    return database.contains(QLatin1Char(':'));
#endif
}

QString defaultFileName(const QDateTime &when)
{
    return QStringLiteral("FINANCEIRO-%1.fbk").arg(when.toString(kStampFormat));
}

QDateTime timeFromFileName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^FINANCEIRO-(\\d{8}-\\d{6})\\.fbk$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return {};
    return QDateTime::fromString(m.captured(1), kStampFormat);
}

QString previousName(const QString &database, const QDateTime &when)
{
    return database + QStringLiteral(".anterior-") + when.toString(kStampFormat);
}

bool inUse(const QString &database)
{
    const FileLock lock(database);
    return lock.opened() && !lock.locked();
}

Job::Job(const Credentials &credentials, QObject *parent)
    : QObject(parent), m_credentials(credentials)
{
}

Job::~Job()
{
    if (isRunning())
        cancel();
}

QString Job::gbakProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

int Job::stepCount()
{
    return static_cast<int>(schema::tables().size());
}

bool Job::isRunning() const
{
    return !m_done;
}

void Job::startBackup(const QString &database, const QString &file, bool replace)
{
    m_kind = Backup;
    m_source = database;
    m_target = file;
    m_replace = replace;
    m_outcome = Outcome{};
    m_outcome.file = file;
    m_done = false;
    if (!isRemote(database) && !QFileInfo(database).isFile())
        return fail(QStringLiteral("O banco %1 não existe.").arg(database));
    if (QFileInfo::exists(file) && !replace)
        return fail(QStringLiteral("O arquivo %1 já existe; escolha outro nome.").arg(file));
    const QFileInfo target(file);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("A pasta %1 não existe.").arg(target.absolutePath()));
    m_work = file + QStringLiteral(".gravando-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(m_work);
    start({QStringLiteral("-b"), QStringLiteral("-v"), database, m_work});
}

void Job::startRestore(const QString &file, const QString &database)
{
    m_kind = Restore;
    m_source = file;
    m_target = database;
    m_outcome = Outcome{};
    m_outcome.file = database;
    m_done = false;
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("A cópia de segurança %1 não existe.").arg(file));
    if (isRemote(database)) {
        // The server keeps its files to itself: the database named must be a new one.
        m_work.clear();
        start({QStringLiteral("-c"), QStringLiteral("-v"), file, database});
        return;
    }
    if (QFileInfo::exists(database) && inUse(database))
        return fail(inUseText(database));
    const QFileInfo target(database);
    if (!target.absoluteDir().exists() && !QDir().mkpath(target.absolutePath()))
        return fail(QStringLiteral("Não foi possível criar a pasta %1.").arg(target.absolutePath()));
    m_work = database + QStringLiteral(".restaurando-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(m_work);
    start({QStringLiteral("-c"), QStringLiteral("-v"), file, m_work});
}

void Job::start(const QStringList &arguments)
{
    const QString gbak = gbakProgram();
    if (gbak.isEmpty())
        return fail(QStringLiteral("O programa gbak não foi encontrado: instale o pacote "
                                   "firebird3.0-utils."));
    m_output.clear();
    m_pending.clear();
    m_step = 0;
    m_cancelled = false;
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // At the end of a cut-short backup gbak asks for the next volume: nobody answers here.
    m_process->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes by the environment, not the command line that others may read.
    env.insert(QStringLiteral("ISC_USER"), m_credentials.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), m_credentials.password);
    // gbak's own words stay in English: they go to the details, under our message.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_process->setProcessEnvironment(env);
    connect(m_process, &QProcess::readyRead, this, &Job::readOutput);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &Job::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            processFinished(-1, QProcess::CrashExit);
    });
    m_process->start(gbak, arguments);
}

void Job::readOutput()
{
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAll();
    m_output += chunk;
    m_pending += chunk;
    int newline;
    while ((newline = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(newline);
        m_pending.remove(0, newline + 1);
        if (line.contains("writing data for table") || line.contains("restoring data for table")) {
            m_step = qMin(m_step + 1, stepCount());
            emit progress(m_step);
        }
    }
}

void Job::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_done || !m_process)
        return;
    readOutput();
    const bool gbakOk = status == QProcess::NormalExit && exitCode == 0 && !m_cancelled;
    m_outcome.details = QString::fromLocal8Bit(m_output).trimmed();
    if (m_kind == Backup)
        finishBackup(gbakOk);
    else
        finishRestore(gbakOk);
}

void Job::finishBackup(bool gbakOk)
{
    if (m_cancelled) {
        QFile::remove(m_work);
        return fail(QStringLiteral("Cópia de segurança cancelada: nenhum arquivo foi gravado."));
    }
    if (!gbakOk) {
        QFile::remove(m_work);
        return fail(QStringLiteral("Não foi possível fazer a cópia de segurança de %1.")
                        .arg(m_source));
    }
    if (QFileInfo::exists(m_target)) {
        if (!m_replace) {
            QFile::remove(m_work);
            return fail(QStringLiteral("O arquivo %1 já existe; escolha outro nome.").arg(m_target));
        }
        QFile::remove(m_target);
    }
    if (!QFile::rename(m_work, m_target)) {
        QFile::remove(m_work);
        return fail(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(m_target));
    }
    succeed(QStringLiteral("Cópia de segurança gravada em %1").arg(m_target));
}

void Job::finishRestore(bool gbakOk)
{
    const QString notValid =
        QStringLiteral("O arquivo %1 não é uma cópia de segurança válida do Lembrix QOR. "
                       "Nada foi alterado.")
            .arg(m_source);
    if (isRemote(m_target)) {
        if (m_cancelled)
            return fail(QStringLiteral("Restauração cancelada."));
        if (!gbakOk)
            return fail(QStringLiteral("Não foi possível restaurar a cópia de segurança %1 em %2.")
                            .arg(m_source, m_target));
        return succeed(QStringLiteral("Banco restaurado em %1").arg(m_target));
    }
    if (m_cancelled) {
        QFile::remove(m_work);
        return fail(QStringLiteral("Restauração cancelada. Nada foi alterado."));
    }
    if (!gbakOk) {
        QFile::remove(m_work);
        return fail(notValid);
    }
    QString why;
    if (!holdsSuiteTables(m_work, m_credentials, &why)) {
        QFile::remove(m_work);
        m_outcome.details = why;
        return fail(QStringLiteral("O arquivo %1 não é uma cópia de segurança do Lembrix QOR (%2). "
                                   "Nada foi alterado.")
                        .arg(m_source, why));
    }
    copyAccess(m_target, m_work);
    if (QFileInfo::exists(m_target)) {
        // Held while the files change places, so no program opens the old one meanwhile.
        const FileLock lock(m_target);
        if (!lock.locked()) {
            QFile::remove(m_work);
            return fail(inUseText(m_target));
        }
        const QString previous = previousName(m_target, QDateTime::currentDateTime());
        if (!QFile::rename(m_target, previous)) {
            QFile::remove(m_work);
            return fail(QStringLiteral("Não foi possível renomear o banco %1. Nada foi alterado.")
                            .arg(m_target));
        }
        if (!QFile::rename(m_work, m_target)) {
            QFile::rename(previous, m_target);
            QFile::remove(m_work);
            return fail(QStringLiteral("Não foi possível pôr o banco restaurado em %1. Nada foi "
                                       "alterado.")
                            .arg(m_target));
        }
        m_outcome.previous = previous;
    } else if (!QFile::rename(m_work, m_target)) {
        QFile::remove(m_work);
        return fail(QStringLiteral("Não foi possível criar o banco %1.").arg(m_target));
    }
    QString text = QStringLiteral("Banco restaurado em %1").arg(m_target);
    if (!m_outcome.previous.isEmpty())
        text += QStringLiteral("\nO banco anterior foi guardado em %1").arg(m_outcome.previous);
    succeed(text);
}

void Job::fail(const QString &message)
{
    m_outcome.ok = false;
    m_outcome.message = message;
    m_done = true;
    emit finished();
}

void Job::succeed(const QString &message)
{
    m_outcome.ok = true;
    m_outcome.message = message;
    m_step = stepCount();
    emit progress(m_step);
    m_done = true;
    emit finished();
}

void Job::cancel()
{
    if (m_done || !m_process)
        return;
    m_cancelled = true;
    m_process->kill();
    m_process->waitForFinished(10000);
    if (!m_done)
        processFinished(-1, QProcess::CrashExit);
}

Outcome Job::wait()
{
    while (!m_done && m_process) {
        if (!m_process->waitForFinished(-1) && !m_done)
            processFinished(-1, QProcess::CrashExit);
    }
    return m_outcome;
}

} // namespace lx::backup
