/*
 * Builds the automatic-backup settings dialog from an AutoSettings value and gives the edited
 * value back through value(). The check box turns the interval spin box on and off, and the
 * label's text depends on whether a folder was given. OK and Cancel end the dialog with accept or
 * reject, and a caller reads value() after Accepted.
 */
#include "ui/backupsettingsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lx::ui {

BackupSettingsDialog::BackupSettingsDialog(const backup::AutoSettings &value,
                                           const QString &folder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupSettingsDialog"));
    setWindowTitle(QStringLiteral("Cópias Automáticas"));
    auto *column = new QVBoxLayout(this);

    chkAutomaticas = new QCheckBox(QStringLiteral("Fazer uma cópia de segurança ao fechar o programa"),
                                   this);
    chkAutomaticas->setObjectName(QStringLiteral("chkAutomaticas"));
    chkAutomaticas->setChecked(value.enabled);
    column->addWidget(chkAutomaticas);

    auto *form = new QFormLayout;
    spnIntervalo = new QSpinBox(this);
    spnIntervalo->setObjectName(QStringLiteral("spnIntervalo"));
    // setValue below clamps to this range, so an interval of 0 shows, and is returned, as 1.
    spnIntervalo->setRange(1, backup::kMaxIntervalDays);
    spnIntervalo->setSuffix(QStringLiteral(" dias"));
    spnIntervalo->setValue(value.intervalDays);
    form->addRow(QStringLiteral("Quando a mais nova tiver mais de"), spnIntervalo);
    column->addLayout(form);
    connect(chkAutomaticas, &QCheckBox::toggled, spnIntervalo, &QWidget::setEnabled);
    // setChecked ran before the connection, and toggled fires only on a change, so the starting
    // state is set here by hand.
    spnIntervalo->setEnabled(value.enabled);

    // An empty folder gets the server text; any other folder is shown with the number of copies
    // kept.
    auto *where = new QLabel(
        folder.isEmpty()
            ? QStringLiteral("O banco está num servidor: os programas não fazem cópias automáticas "
                             "dele; elas se fazem no próprio servidor.")
            : QStringLiteral("As %1 cópias mais novas ficam em %2.").arg(backup::kAutoKeep).arg(folder),
        this);
    where->setWordWrap(true);
    column->addWidget(where);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The texts are set explicitly so the buttons read in Portuguese whatever translation Qt has
    // loaded.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

backup::AutoSettings BackupSettingsDialog::value() const
{
    backup::AutoSettings v;
    v.enabled = chkAutomaticas->isChecked();
    // The interval is returned even with the check box off, so switching backups off keeps the
    // chosen interval.
    v.intervalDays = spnIntervalo->value();
    return v;
}

} // namespace lx::ui
