/*
 * Decides whether an automatic backup of a local database is due, makes it with a backup Job into
 * a "copias" folder beside the database, and keeps only the newest files there. Each backup's time
 * is read from its file name, so the newest one and the order for rotation come from the names
 * alone. The on/off switch, the interval in days and one pending failure message live in QSettings
 * under the keys below. runAutomatic chains folder lookup, the due check, folder creation, the
 * job, then rotation on success or a recorded failure on error; takeAutoFailure later hands that
 * message over once and clears it.
 */
#include "backup/autobackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace lx::backup {

namespace {
const QString kEnabledKey = QStringLiteral("copias/automaticas");
const QString kIntervalKey = QStringLiteral("copias/intervalodias");
const QString kFailureKey = QStringLiteral("copias/falha");

/// The automatic backups of the folder, oldest first.
QStringList autoBackups(const QString &folder)
{
    QStringList names;
    const QStringList entries =
        QDir(folder).entryList({QStringLiteral("FINANCEIRO-*.fbk")}, QDir::Files, QDir::Name);
    for (const QString &name : entries)
        if (timeFromFileName(name).isValid())
            names << name;
    // The names sort as their times do.
    std::sort(names.begin(), names.end());
    return names;
}

/// Makes the folder; beside a database in a group's set-group-ID folder (the installed
/// suite's), it is made writable by that group too, so every user of it may add and rotate.
QString prepareFolder(const QString &folder)
{
    QDir dir(folder);
    // An existing folder is accepted as it is, and its permissions are not touched. An empty
    // string means success.
    if (dir.exists())
        return {};
    if (!QDir().mkpath(folder))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
    const QFileInfo parent(QFileInfo(folder).absolutePath());
    // Group write permission on the parent decides whether the new folder gets group read, write
    // and search added to its own mode.
    if (parent.permission(QFile::WriteGroup))
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ExeGroup);
    return {};
}
} // namespace

std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("Lembrix"), QStringLiteral("lembrix-qor"));
}

AutoSettings readAutoSettings(QSettings &settings)
{
    AutoSettings value;
    // A missing key keeps the default, on.
    value.enabled = settings.value(kEnabledKey, value.enabled).toBool();
    bool ok = false;
    const int days = settings.value(kIntervalKey, value.intervalDays).toInt(&ok);
    // Anything unreadable or outside 1 to 365 keeps the default of 7; e.g. 0 or 400 both give 7.
    if (ok && days >= 1 && days <= kMaxIntervalDays)
        value.intervalDays = days;
    return value;
}

void writeAutoSettings(QSettings &settings, const AutoSettings &value)
{
    settings.setValue(kEnabledKey, value.enabled);
    // Clamped on writing too: 0 is stored as 1, and 500 as 365.
    settings.setValue(kIntervalKey, std::clamp(value.intervalDays, 1, kMaxIntervalDays));
    settings.sync();
}

QString autoFolder(const QString &database)
{
    // An empty result makes autoDue answer false, so nothing is made for a server database.
    if (database.isEmpty() || isRemote(database))
        return {};
    return QDir(QFileInfo(database).absolutePath()).filePath(QStringLiteral("copias"));
}

QDateTime newestAuto(const QString &folder)
{
    const QStringList names = autoBackups(folder);
    // The list is sorted oldest first, so its last name is the newest.
    return names.isEmpty() ? QDateTime() : timeFromFileName(names.last());
}

bool autoDue(const QString &folder, const AutoSettings &settings, const QDateTime &now)
{
    if (!settings.enabled || folder.isEmpty())
        return false;
    const QDateTime newest = newestAuto(folder);
    // A newest one "from the future" (the clock was set back) does not hold backups off.
    return !newest.isValid() || newest.addDays(settings.intervalDays) <= now ||
           newest > now.addDays(1);
}

QStringList rotate(const QString &folder, int keep)
{
    QStringList names = autoBackups(folder);
    QStringList removed;
    // With keep 8 and ten files, the two oldest go. A file that cannot be removed is still taken
    // off the list, is not retried, and is left out of the names returned.
    while (names.size() > keep) {
        const QString oldest = names.takeFirst();
        if (QFile::remove(QDir(folder).filePath(oldest)))
            removed << oldest;
    }
    return removed;
}

Outcome runAutomatic(const QString &database, const Credentials &credentials,
                     QSettings &settings, const QDateTime &now,
                     const std::function<void(Job &)> &follow)
{
    const QString folder = autoFolder(database);
    // When no backup is due, the outcome is ok with no file or message, and the settings are not
    // written.
    if (!autoDue(folder, readAutoSettings(settings), now)) {
        Outcome none;
        none.ok = true;
        return none;
    }
    Outcome outcome;
    const QString error = prepareFolder(folder);
    if (!error.isEmpty()) {
        outcome.message = error;
    } else {
        Job job(credentials);
        job.startBackup(database, QDir(folder).filePath(defaultFileName(now)));
        // follow sees the job after it is started but before the wait. If startBackup already
        // failed, the job is done by then.
        if (follow)
            follow(job);
        outcome = job.wait();
    }
    // Old backups are rotated away only after a new one succeeded, so a failure never leaves fewer
    // copies.
    if (outcome.ok)
        rotate(folder);
    else
        recordAutoFailure(settings, outcome.message, now);
    return outcome;
}

void recordAutoFailure(QSettings &settings, const QString &text, const QDateTime &when)
{
    // Each failure overwrites the previous one, so only the latest waits to be shown.
    settings.setValue(kFailureKey,
                      QStringLiteral("A cópia de segurança automática de %1 falhou: %2")
                          .arg(when.toString(QStringLiteral("dd/MM/yyyy HH:mm")), text));
    settings.sync();
}

QString takeAutoFailure(QSettings &settings)
{
    const QString text = settings.value(kFailureKey).toString();
    // Removing and syncing happen only when something was stored, so an empty read writes nothing.
    if (!text.isEmpty()) {
        settings.remove(kFailureKey);
        settings.sync();
    }
    return text;
}

} // namespace lx::backup
