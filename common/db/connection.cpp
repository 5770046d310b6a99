/*
 * Finds the database file and opens a named connection to it through Qt's QIBASE driver. Each
 * Connection registers a Qt connection under its name plus a process-wide serial and starts with a
 * fixed default parameter list. setUp then replaces those parameters with the located path and
 * account and opens the connection. The free functions locate the database from an alias file or
 * the program folder, and point the engine at the first candidate root that holds firebird.conf.
 */
#include "db/connection.h"

#include "db/dberror.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

namespace lx {

namespace {
const QString kDatabaseFile = QStringLiteral("FINANCEIRO.GDB");
// Incremented once per Connection and atomic across threads, so two Connections named "main"
// register as "main#0" and "main#1" and never clash.
QAtomicInt g_serial;

} // namespace

QString defaultAliasFile()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\aliaslembrix.txt");
#else
    return QStringLiteral("/etc/aliaslembrix.txt");
#endif
}

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

QString useOwnFirebirdRoot(const QString &folder)
{
    // The root beside the program is tried before any built-in root, so it wins when both exist.
    QStringList candidates{QDir(folder).filePath(QStringLiteral("firebird"))};
#ifdef LX_FIREBIRD_ROOT
    candidates << QStringLiteral(LX_FIREBIRD_ROOT);
#endif
    for (const QString &root : candidates) {
        if (!QFileInfo::exists(QDir(root).filePath(QStringLiteral("firebird.conf"))))
            continue;
        const QString absolute = QDir(root).absolutePath();
        // Sets the FIREBIRD environment variable for this process, so the client library finds
        // this root; it only takes effect for connections opened afterwards.
        qputenv("FIREBIRD", QFile::encodeName(absolute));
        // An installed suite shares the engine's lock files among the users of its group: its
        // root then holds "lock", leading to a folder they all may write. Without it the
        // engine keeps its default (/tmp/firebird), which only the user who made it may use.
        const QFileInfo lock(QDir(absolute).filePath(QStringLiteral("lock")));
        // An already set FIREBIRD_LOCK is left as it is.
        if (lock.isDir() && qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lock.canonicalFilePath()));
        return absolute;
    }
    // Empty when no candidate holds firebird.conf; the environment is then left unchanged.
    return {};
}

DatabaseLocation locateDatabase(const QString &aliasFile, const QString &programFolder)
{
    DatabaseLocation loc;
    // The alias file wins whenever it exists. Otherwise programFolder is joined to the file name
    // with no separator added, so it must end with one, as programFolder() does.
    if (QFileInfo::exists(aliasFile)) {
        QFile f(aliasFile);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            loc.aliasUnreadable = true;
            loc.error = QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(aliasFile, f.errorString());
            return loc;
        }
        // Only the first line is used, with its newline dropped: a line "/srv/data\n" gives
        // "/srv/data" plus a separator plus the database file name.
        QByteArray line = f.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        loc.aliasUsed = true;
        loc.path = QString::fromLocal8Bit(line) + QDir::separator() + kDatabaseFile;
        return loc;
    }
    loc.path = programFolder + kDatabaseFile;
    return loc;
}

Connection::Connection(const QString &name)
    : m_name(name), m_qtName(QStringLiteral("%1#%2").arg(name).arg(g_serial.fetchAndAddRelaxed(1))),
      m_params(designTimeParams()), m_account(builtInCredentials())
{
    // Registering does not open anything; it lets applyParams, database() and the other methods
    // find the connection from construction on.
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_qtName);
    applyParams();
}

Connection::~Connection()
{
    {
        // The copy lives in its own scope so it is gone before removeDatabase, which Qt warns
        // about while copies are still in use.
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
}

Connection::Params Connection::designTimeParams()
{
    return {
        {"DriverName", "Interbase"},
        {"Database", "C:\\Lembrix QOR\\FINANCEIRO.GDB"},
        {"RoleName", "RoleName"},
        {"User_Name", builtInCredentials().user.toLower()},
        {"Password", builtInCredentials().password},
        {"ServerCharSet", ""},
        {"SQLDialect", "3"},
        {"BlobSize", "-1"},
        {"CommitRetain", "False"},
        {"WaitOnLocks", "True"},
        {"ErrorResourceFile", ""},
        {"LocaleCode", "0000"},
        {"Interbase TransIsolation", "ReadCommited"},
        {"Trim Char", "False"},
    };
}

QString Connection::param(const QString &key) const
{
    // The first case-insensitive match wins, so "User_name" finds "User_Name"; a missing key gives
    // an empty string.
    for (const auto &p : m_params)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void Connection::setUp(const QString &aliasFile, const QString &folder)
{
    setUp(aliasFile, folder, readCredentials(credentialsFile()));
}

void Connection::setUp(const QString &aliasFile, const QString &folder, const Credentials &account)
{
    const DatabaseLocation loc = locateDatabase(aliasFile, folder);
    // Thrown before close, so a connection that is already open stays as it was.
    if (loc.aliasUnreadable)
        throw DbError(loc.error);
    close();
    m_account = account;
    // Only these four parameters remain; with no RoleName, applyParams sets no connect options.
    m_params = {
        {"Database", loc.path},
        {"User_name", account.user},
        {"Password", account.password},
        {"SQLDialect", "3"},
    };
    applyParams();
    ensureOpen();
}

void Connection::applyParams()
{
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    db.setDatabaseName(param(QStringLiteral("Database")));
    db.setUserName(param(QStringLiteral("User_name")));
    db.setPassword(param(QStringLiteral("Password")));
    const QString role = param(QStringLiteral("RoleName"));
    db.setConnectOptions(role.isEmpty() ? QString()
                                        : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role);
}

void Connection::ensureOpen()
{
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    // An open connection is not reopened, so new parameters take effect only after a close, which
    // is why setUp closes first.
    if (db.isOpen())
        return;
    if (db.open())
        return;
    // A refused login is rethrown with a message naming the account, keeping the details and the
    // kind; any other error is thrown as sqlError built it.
    const DbError e = sqlError(db.lastError(), databasePath());
    if (e.kind() == DbError::LoginRefused)
        throw DbError(loginRefusedMessage(m_account), e.details(), e.kind());
    throw e;
}

void Connection::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    db.close();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_qtName, false);
}

} // namespace lx
