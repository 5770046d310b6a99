/*
 * Turns the backup, restore and automatic-backup entries into dialogs around backup::Job runs on
 * the program's connection. Each action builds a Job from the connection's own user and password
 * and starts it. follow then keeps events flowing under a cancellable progress dialog until the
 * job sends finished, and wait hands back the outcome shown to the user. Backup and restore share
 * the start folder and the flag saying whether the user has picked one. The settings store is
 * created on first need unless setSettings gave one, and a successful restore sets m_restarting so
 * that runAutomatic does nothing afterwards.
 */
#include "ui/backupactions.h"

#include "backup/autobackup.h"
#include "db/connection.h"
#include "ui/backupsettingsdialog.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>
#include <QWidget>

namespace lx::ui {

namespace {
const QString kFilter = QStringLiteral("Cópias de segurança (*.fbk);;Todos os arquivos (*)");
} // namespace

// The window is the QObject parent, so these actions are destroyed with it; the clock reads the
// current local time until setClock replaces it.
BackupActions::BackupActions(Connection &connection, QWidget *window)
    : QObject(window), m_connection(connection), m_window(window),
      m_clock([] { return QDateTime::currentDateTime(); }), m_startFolder(QDir::homePath())
{
}

BackupActions::~BackupActions() = default;

void BackupActions::setSettings(std::unique_ptr<QSettings> settings)
{
    m_store = std::move(settings);
}

Credentials BackupActions::credentials() const
{
    // The account the program's connection logs in with (its own, or the credentials file's).
    Credentials account;
    account.user = m_connection.param(QStringLiteral("User_name"));
    account.password = m_connection.param(QStringLiteral("Password"));
    return account;
}

// Returns at once for a job that has already ended, so no dialog is built for it.
void BackupActions::follow(backup::Job &job, const QString &label)
{
    if (!job.isRunning())
        return;
    // The range is counted in the job's steps, so each progress value moves the bar straight away.
    QProgressDialog progress(label, QStringLiteral("Cancelar"), 0, backup::Job::stepCount(),
                             m_window);
    progress.setWindowTitle(Dialogs::applicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    // Jobs that end within half a second never show the dialog.
    progress.setMinimumDuration(500);
    // With auto close and auto reset off, reaching the last step neither hides nor resets the
    // dialog; only the job's finished signal ends the wait.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&job, &backup::Job::progress, &progress, &QProgressDialog::setValue);
    connect(&progress, &QProgressDialog::canceled, &job, &backup::Job::cancel);
    QEventLoop loop;
    connect(&job, &backup::Job::finished, &loop, &QEventLoop::quit);
    // If the job ended after the first check, finished was already sent before the connection
    // above, and exec would never return.
    if (job.isRunning())
        loop.exec();
}

void BackupActions::backup()
{
    const QString database = m_connection.databasePath();
    const QString suggested =
        QDir(m_startFolder).filePath(backup::defaultFileName(m_clock()));
    // The dialog asks before replacing the file that will be written, ".fbk" included.
    const QString file = Dialogs::saveFileName(
        m_window, QStringLiteral("Cópia de Segurança"), suggested, kFilter,
        [](const QString &chosen) {
            // A name without a suffix gets one: "copia" becomes "copia.fbk", while "copia.bak" is
            // kept as it is.
            return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".fbk")
                                                        : chosen;
        });
    if (file.isEmpty())
        return;
    // The box has already confirmed any overwrite, so an existing file here tells the job it may
    // replace it.
    const bool replace = QFileInfo::exists(file);
    backup::Job job(credentials());
    job.startBackup(database, file, replace);
    follow(job, QStringLiteral("Fazendo a cópia de segurança..."));
    const backup::Outcome outcome = job.wait();
    if (outcome.ok)
        Dialogs::message(m_window, outcome.message);
    else
        Dialogs::error(m_window, outcome.message, outcome.details);
    // The next box opens in this file's folder even when the backup failed.
    m_startFolder = QFileInfo(file).absolutePath();
    m_folderPicked = true;
}

void BackupActions::restore()
{
    const QString database = m_connection.databasePath();
    // A database on a server is not restored from here; nothing is closed or changed.
    if (backup::isRemote(database)) {
        Dialogs::message(m_window,
                         QStringLiteral("O banco está no servidor (%1): a restauração é feita "
                                        "no próprio servidor.")
                             .arg(database));
        return;
    }
    // Until the user has picked a folder, the automatic backups' is where to look first.
    const QString automatic = backup::autoFolder(database);
    // The automatic folder is used only while no folder has been picked and only if it exists as a
    // directory; otherwise the last folder or the home folder is used.
    const QString folder =
        !m_folderPicked && !automatic.isEmpty() && QFileInfo(automatic).isDir() ? automatic
                                                                                 : m_startFolder;
    const QString file = Dialogs::openFileName(
        m_window, QStringLiteral("Restaurar Cópia de Segurança"), folder, kFilter);
    if (file.isEmpty())
        return;
    if (!Dialogs::confirm(m_window,
                          QStringLiteral("Os dados atuais serão substituídos pelos da cópia %1; "
                                         "o banco atual fica guardado ao lado dele. Os outros "
                                         "programas que usam o banco precisam estar fechados. "
                                         "Deseja restaurar?")
                              .arg(file)))
        return;
    // The folder is remembered only once the user has confirmed the restore.
    m_startFolder = QFileInfo(file).absolutePath();
    m_folderPicked = true;
    // This program's own connection holds the file too: it goes first, and comes back by
    // itself on the next read if the restore does not take place.
    m_connection.close();
    backup::Job job(credentials());
    job.startRestore(file, database);
    follow(job, QStringLiteral("Restaurando a cópia de segurança..."));
    const backup::Outcome outcome = job.wait();
    if (!outcome.ok) {
        Dialogs::error(m_window, outcome.message, outcome.details);
        return;
    }
    Dialogs::message(m_window, outcome.message +
                                   QStringLiteral("\nO programa será aberto de novo com os "
                                                  "dados restaurados."));
    // Set before the restart so that a runAutomatic reached while the program closes skips its
    // backup.
    m_restarting = true;
    if (m_restartHandler)
        m_restartHandler();
    else
        restartProgram();
}

void BackupActions::restartProgram()
{
    // mid(1) drops the program path from the arguments, so the new process gets the same arguments
    // as this one.
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
    QCoreApplication::quit();
}

void BackupActions::editSettings()
{
    if (!m_store)
        m_store = backup::userSettings();
    auto *dialog = new BackupSettingsDialog(backup::readAutoSettings(*m_store),
                                            backup::autoFolder(m_connection.databasePath()),
                                            m_window);
    Dialogs::showModal(dialog);
    // Cancel leaves the stored settings unchanged.
    if (dialog->result() == QDialog::Accepted)
        backup::writeAutoSettings(*m_store, dialog->value());
    dialog->deleteLater();
}

void BackupActions::reportAutoFailure()
{
    if (!m_store)
        m_store = backup::userSettings();
    const QString failure = backup::takeAutoFailure(*m_store);
    // An empty text means there is no failure to report.
    if (!failure.isEmpty())
        Dialogs::error(m_window, failure);
}

void BackupActions::runAutomatic()
{
    const QString database = m_connection.databasePath();
    // No automatic backup is made while a restart is pending, when there is no automatic folder,
    // or when the database file does not exist on this machine.
    if (m_restarting || backup::autoFolder(database).isEmpty() || !QFileInfo::exists(database))
        return;
    if (!m_store)
        m_store = backup::userSettings();
    // The callback lets the job that runAutomatic starts run under the same progress dialog as a
    // manual backup.
    backup::runAutomatic(database, credentials(), *m_store, m_clock(), [this](backup::Job &job) {
        follow(job, QStringLiteral("Fazendo a cópia de segurança automática..."));
    });
}

} // namespace lx::ui
