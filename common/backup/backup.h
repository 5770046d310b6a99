#pragma once

#include "db/credentials.h"

#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QString>

namespace lx::backup {

/// What a backup or restore came to. The message is for the user (Portuguese); the details
/// are gbak's own words, for the error box's details.
struct Outcome
{
    bool ok = false;
    QString message;
    QString details;
    QString file;     ///< the backup written, or the database restored
    QString previous; ///< a restore over a database: where the old one was kept
};

/// A connection string with a server ("host:/path", "host/port:/path") rather than a file.
bool isRemote(const QString &database);
/// The default name of a backup made at the given moment: FINANCEIRO-YYYYMMDD-HHMMSS.fbk.
QString defaultFileName(const QDateTime &when);
/// The moment a backup was made, read from a default name; invalid for any other name.
QDateTime timeFromFileName(const QString &fileName);
/// Where a restore keeps the database it replaces: DB.anterior-YYYYMMDD-HHMMSS.
QString previousName(const QString &database, const QDateTime &when);

/// Whether a process has the database file open. Every embedded engine and server that has it
/// open holds a lock on the file itself, whoever runs it, so this sees other users' programs.
bool inUse(const QString &database);

/// One backup or restore through Firebird's gbak, run as a process of its own so the program
/// stays responsive and may cancel it. Windows follow progress() and finished(); tools and
/// tests call wait(). The engine configuration (FIREBIRD, FIREBIRD_LOCK) is the running
/// program's, so gbak shares the database file with the programs as they share it.
///
/// The rules, the same for the programs and scripts/backup and scripts/restore:
/// - a backup never replaces a file unless asked to (the user agreed); it is written under a
///   temporary name and renamed when complete, so a failed one leaves no half-written file;
/// - a restore goes into a new file first, checks it holds this suite's tables, and only then,
///   when no program has the database open, puts it in place of the database, which it keeps
///   beside as DB.anterior-YYYYMMDD-HHMMSS; any failure leaves the database as it was;
/// - on a server, a restore creates the database named (gbak refuses to replace one).
class Job : public QObject
{
    Q_OBJECT
public:
    enum Kind { Backup, Restore };

    /// credentials: the account gbak attaches with, the programs' connection's.
    explicit Job(const Credentials &credentials, QObject *parent = nullptr);
    ~Job() override;

    /// Starts a backup of database into file. replace: an existing file may be replaced.
    void startBackup(const QString &database, const QString &file, bool replace = false);
    /// Starts a restore of the backup file into database.
    void startRestore(const QString &file, const QString &database);
    /// Stops a running job; its outcome says it was cancelled and nothing was changed.
    void cancel();

    bool isRunning() const;
    /// Runs the job to its end without an event loop of the caller's; returns its outcome.
    Outcome wait();
    const Outcome &outcome() const { return m_outcome; }
    Kind kind() const { return m_kind; }

    /// The steps progress() counts to: one per table of the database, written or restored.
    static int stepCount();
    /// The gbak program used; empty when it is not installed.
    static QString gbakProgram();

signals:
    /// Tables done so far, up to stepCount().
    void progress(int step);
    void finished();

private:
    void start(const QStringList &arguments);
    void readOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void finishBackup(bool gbakOk);
    void finishRestore(bool gbakOk);
    void fail(const QString &message);
    void succeed(const QString &message);

    Credentials m_credentials;
    Kind m_kind = Backup;
    QProcess *m_process = nullptr;
    QByteArray m_output;
    QByteArray m_pending;
    int m_step = 0;
    bool m_cancelled = false;
    bool m_done = true;
    bool m_replace = false;
    QString m_source; ///< backup: the database; restore: the backup file
    QString m_target; ///< backup: the file asked for; restore: the database
    QString m_work;   ///< the temporary file gbak writes
    Outcome m_outcome;
};

} // namespace lx::backup
