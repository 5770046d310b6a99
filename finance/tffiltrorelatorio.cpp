/*
 * Collects a period and a listing kind and previews one listing per click of "Gerar Relatório".
 * The constructor lays out the radio group and the date boxes, and FormShow fills the dates from
 * listings::defaultPeriod for today. btnGerarClick picks TFRListagens for index 0 or TFRListagens2
 * for index 1, builds it for the parsed dates and previews it. Each listing becomes a child of the
 * window and is tracked through a QPointer in m_reports. When the dialog finishes, every listing
 * still alive is deleted.
 */
#include "finance/tffiltrorelatorio.h"

#include "db/clock.h"
#include "db/fieldformat.h"
#include "finance/core/listings.h"
#include "finance/core/movements.h"
#include "finance/look.h"
#include "finance/tdm.h"
#include "finance/tfrlistagens.h"
#include "finance/tfrlistagens2.h"
#include "report/preview.h"
#include "ui/guard.h"
#include "ui/keymap.h"
#include "ui/maskedit.h"
#include "ui/memory.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace lx::finance {

TFFiltroRelatorio::TFFiltroRelatorio(TDM &dm, QWidget *parent) : ui::FormDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FFiltroRelatorio"));
    setWindowTitle(QStringLiteral("Filtro de Relatório das Finanças"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    RGFinancas = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    RGFinancas->setObjectName(QStringLiteral("RGFinancas"));
    rbGastos = new QRadioButton(QStringLiteral("Apenas os Gastos"), RGFinancas);
    rbEntradas = new QRadioButton(QStringLiteral("Apenas as Entradas"), RGFinancas);
    m_items = new QButtonGroup(this);
    m_items->addButton(rbGastos, 0);
    m_items->addButton(rbEntradas, 1);
    rbGastos->setChecked(true);
    auto *items = new QVBoxLayout(RGFinancas);
    items->addWidget(rbGastos);
    items->addWidget(rbEntradas);

    Label1 = new QLabel(QStringLiteral("Período de: "), this);
    txtDataInicial = new ui::MaskEdit(ui::masks::date, this);
    txtDataInicial->setObjectName(QStringLiteral("txtDataInicial"));
    Label2 = new QLabel(QStringLiteral(" a "), this);
    txtDataFinal = new ui::MaskEdit(ui::masks::date, this);
    txtDataFinal->setObjectName(QStringLiteral("txtDataFinal"));
    // Each box's width is the measured text in the box's own font plus 16 pixels, so the width
    // follows the font rather than a fixed pixel count.
    for (ui::MaskEdit *box : {txtDataInicial, txtDataFinal}) {
        box->setMaxLength(10);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                           16);
    }
    Label1->setBuddy(txtDataInicial);

    btnGerar = barButton(this, "btnGerar", QStringLiteral("Gerar Relatório"),
                         picture(QStringLiteral("listagens")));
    btnSair = barButton(this, "btnSair", QStringLiteral("Sair"), picture(QStringLiteral("sair")),
                        QStringLiteral("Sair"));
    btnSair->setToolTip(QStringLiteral("Sair"));

    auto *period = new QHBoxLayout;
    period->addWidget(Label1);
    period->addWidget(txtDataInicial);
    period->addWidget(Label2);
    period->addWidget(txtDataFinal);
    period->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnGerar);
    buttons->addStretch();
    buttons->addWidget(btnSair);
    auto *window = new QVBoxLayout(this);
    window->addWidget(RGFinancas);
    window->addLayout(period);
    window->addLayout(buttons);

    setTabOrder(txtDataInicial, txtDataFinal);
    setTabOrder(txtDataFinal, rbGastos);
    setTabOrder(rbGastos, rbEntradas);

    // Escape in either date box runs the same path as clicking "Sair". Enter or Down in the final
    // date box runs the same path as clicking "Gerar Relatório".
    ui::keys(txtDataInicial).next().prev().on(Qt::Key_Escape, [this] { btnSair->click(); });
    ui::keys(txtDataFinal)
        .prev()
        .onEnter([this] { btnGerar->click(); })
        .on(Qt::Key_Down, [this] { btnGerar->click(); })
        .on(Qt::Key_Escape, [this] { btnSair->click(); });
    ui::on(btnGerar, &QToolButton::clicked, this, [this] { btnGerarClick(); });
    ui::on(btnSair, &QToolButton::clicked, this, [this] { btnSairClick(); });
    // The listings end with the window: a closed filter window is never shown again, and a
    // listing of years of rows is worth giving back at once.
    connect(this, &QDialog::finished, this, [this] {
        // reports() is used instead of m_reports so that listings already deleted, whose QPointer
        // reads null, are skipped rather than deleted twice.
        qDeleteAll(reports());
        m_reports.clear();
        ui::releaseFreedMemory();
    });
}

int TFFiltroRelatorio::itemIndex() const
{
    return m_items->checkedId();
}

void TFFiltroRelatorio::setItemIndex(int index)
{
    // For example, setItemIndex(1) checks rbEntradas. setItemIndex(-1) finds no button, clears
    // both, and itemIndex() then returns -1.
    if (QAbstractButton *b = m_items->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item chosen: the group lets go of its choice only while not exclusive.
    m_items->setExclusive(false);
    for (QAbstractButton *b : m_items->buttons())
        b->setChecked(false);
    m_items->setExclusive(true);
}

void TFFiltroRelatorio::FormShow()
{
    const listings::Period p = listings::defaultPeriod(clock::today());
    txtDataInicial->setMaskedText(formatDate(p.start));
    txtDataFinal->setMaskedText(formatDate(p.end));
    txtDataInicial->setFocus();
}

void TFFiltroRelatorio::btnGerarClick()
{
    const int index = itemIndex();
    // With no item chosen, checkedId() is -1 and the click does nothing.
    if (index != 0 && index != 1)
        return;
    // The listing stays in a unique_ptr until it is parented and stored, so it is deleted if
    // parsing a date or building throws first.
    std::unique_ptr<ListingReport> listing;
    if (index == 0)
        listing = std::make_unique<TFRListagens>(&m_dm.SQLConnection1);
    else
        listing = std::make_unique<TFRListagens2>(&m_dm.SQLConnection1);
    // A box that holds no date stops the action before any report is shown.
    const QDate start = Movements::parseDate(txtDataInicial->maskedText());
    const QDate end = Movements::parseDate(txtDataFinal->maskedText());
    listing->build(start, end);
    // Once parented, the window also deletes the listing if the window itself is destroyed; the
    // QPointer in m_reports then reads null.
    listing->setParent(this);
    ListingReport *shown = listing.release();
    m_reports << shown;
    report::preview(shown->report(), this);
}

void TFFiltroRelatorio::btnSairClick()
{
    close();
}

QList<ListingReport *> TFFiltroRelatorio::reports() const
{
    QList<ListingReport *> list;
    // A listing deleted elsewhere leaves a null QPointer behind and is left out of the list.
    for (const QPointer<ListingReport> &r : m_reports)
        if (r)
            list << r;
    return list;
}

} // namespace lx::finance
