#pragma once

#include "backup/backup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

namespace lx::backup {

/// The automatic backups' setting: made when a program closes and the newest is older than
/// the interval.
struct AutoSettings
{
    bool enabled = true;
    int intervalDays = 7;
};

/// How many automatic backups are kept; the oldest beyond that go.
constexpr int kAutoKeep = 8;
constexpr int kMaxIntervalDays = 365;

/// The settings both programs share, in the user's configuration folder.
std::unique_ptr<QSettings> userSettings();
AutoSettings readAutoSettings(QSettings &settings);
void writeAutoSettings(QSettings &settings, const AutoSettings &value);

/// Where the automatic backups of a database go: "copias" beside it. Empty for a database on
/// a server, whose files this machine cannot reach (backups of it are made on the server).
QString autoFolder(const QString &database);
/// When the newest automatic backup in the folder was made (read from its name); invalid when
/// there is none.
QDateTime newestAuto(const QString &folder);
/// Whether a program closing at now should make one.
bool autoDue(const QString &folder, const AutoSettings &settings, const QDateTime &now);
/// Removes all but the keep newest automatic backups of the folder; returns the names removed.
QStringList rotate(const QString &folder, int keep = kAutoKeep);

/// Makes an automatic backup of database when one is due: into its folder (made if needed,
/// writable by the group that may write the database's folder), then rotates. follow, when
/// given, sees the job started (a window shows its progress) before it is waited for. A failure
/// is recorded in the settings for the next start. Returns the outcome; ok with no file when
/// none was due.
Outcome runAutomatic(const QString &database, const Credentials &credentials,
                     QSettings &settings, const QDateTime &now,
                     const std::function<void(Job &)> &follow = {});

/// A failed automatic backup waits in the settings until a program shows it at its start.
void recordAutoFailure(QSettings &settings, const QString &text, const QDateTime &when);
/// The failure waiting, now cleared; empty when there is none.
QString takeAutoFailure(QSettings &settings);

} // namespace lx::backup
