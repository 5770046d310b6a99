#pragma once

#include "backup/autobackup.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QSpinBox;

namespace lx::ui {

/// "Cópias Automáticas": whether a program makes a backup when it closes, and how many days
/// apart.
class BackupSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    BackupSettingsDialog(const backup::AutoSettings &value, const QString &folder,
                         QWidget *parent = nullptr);

    backup::AutoSettings value() const;

    QCheckBox *chkAutomaticas;
    QSpinBox *spnIntervalo;
    QDialogButtonBox *buttons;
};

} // namespace lx::ui
