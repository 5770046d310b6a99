#pragma once

#include "backup/backup.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace lx {
class Connection;
}

namespace lx::ui {

/// What a program's backup entries do, and its automatic backups, on the program's connection:
/// "Cópia de Segurança..." writes a backup to a file the user picks, "Restaurar Cópia de
/// Segurança..." puts a backup in place of the database and starts the program again on it,
/// "Cópias Automáticas..." sets the automatic backups made when the program closes. The rules
/// are lxbackup's; this adds the boxes, the progress dialog and the program's restart.
class BackupActions : public QObject
{
    Q_OBJECT
public:
    BackupActions(Connection &connection, QWidget *window);
    ~BackupActions() override;

    /// The three entries' handlers.
    void backup();
    void restore();
    void editSettings();

    /// At start-up: tells the user about an automatic backup that failed last time.
    void reportAutoFailure();
    /// When the program closes: makes an automatic backup if one is due. Not after a restore
    /// (the program is starting again) nor when the database is on a server.
    void runAutomatic();

    /// Starts the program again after a restore; by default a new process of the same program
    /// and the end of this one (tests count the calls instead).
    void setRestartHandler(std::function<void()> handler) { m_restartHandler = std::move(handler); }
    /// The settings the automatic backups read (tests give a file of their own).
    void setSettings(std::unique_ptr<QSettings> settings);
    /// What "now" is (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    /// Where the file boxes open first; by default the user's home folder (for a restore, the
    /// automatic backups' folder when there is one).
    void setStartFolder(const QString &folder)
    {
        m_startFolder = folder;
        m_folderPicked = true;
    }

private:
    Credentials credentials() const;
    /// Runs a started job to its end, with a progress dialog that may cancel it.
    void follow(backup::Job &job, const QString &label);
    void restartProgram();

    Connection &m_connection;
    QWidget *m_window;
    std::unique_ptr<QSettings> m_store;
    std::function<void()> m_restartHandler;
    std::function<QDateTime()> m_clock;
    QString m_startFolder;
    bool m_folderPicked = false;
    bool m_restarting = false;
};

} // namespace lx::ui
