/*
 * Shows the monthly cash summaries read-only, on two tabs that share the module's DSCAIXAMES
 * source and TBCAIXAMES cache. The first tab has bound boxes for the current summary and
 * first/prior/next/last buttons. The second has a grid of all months and a month-and-year search.
 * Because the source is shared, moving in the grid or finding a month changes what the boxes show,
 * and a double click on a grid row switches to the boxes tab. On show, the cache is re-read and
 * placed on its last row. The year field starts holding placeholder text, which is cleared when
 * the field is clicked or changed to exactly that text.
 */
#include "finance/tfcaixames.h"

#include "db/tablecache.h"
#include "finance/core/caixa.h"
#include "finance/look.h"
#include "finance/tdm.h"
#include "ui/buttons.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lx::finance {

// This is real field text, not a Qt placeholder: it is the year box's initial value and is
// compared against to tell an untouched field.
const QString TFCaixaMes::yearPlaceholder = QStringLiteral("Digite o Ano");

TFCaixaMes::TFCaixaMes(TDM &dm, QWidget *parent) : ui::FormDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FCaixaMes"));
    setWindowTitle(QStringLiteral("Caixa do Mês"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Nothing here edits a summary: the bound boxes stay read-only.
    dm.DSCAIXAMES->setAutoEdit(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildMonthTab(), QStringLiteral("Consulta do Mês"));
    PageControl1->addTab(buildAllMonthsTab(), QStringLiteral("Consulta de Todos os Meses"));
    auto *window = new QVBoxLayout(this);
    window->addWidget(PageControl1);
    resize(620, 360);
}

QWidget *TFCaixaMes::buildMonthTab()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    ui::DataSource *source = m_dm.DSCAIXAMES;
    auto *grid = new QGridLayout(TabSheet1);
    // The box member is a reference bound to the dialog's pointer member, so the assignment in the
    // loop sets DBEdit3 to DBEdit7 themselves.
    const struct
    {
        ui::DBEdit *&box;
        const char *name;
        const char *label;
        const char *field;
    } boxes[] = {
        {DBEdit3, "DBEdit3", "Mês", "CAINOMEMES"},
        {DBEdit4, "DBEdit4", "Ano", "CAIANO"},
        {DBEdit5, "DBEdit5", "Valor Disponível", "CAIVALORDISPONIVEL"},
        {DBEdit6, "DBEdit6", "Valor Gasto", "CAIVALORGASTO"},
        {DBEdit7, "DBEdit7", "Valor das Entradas", "CAIVALORRECEBIDO"},
    };
    // Each box uses two grid rows, label above box. After five boxes, row is 10, which the
    // navigation row below takes.
    int row = 0;
    for (const auto &b : boxes) {
        auto *label = new QLabel(QString::fromUtf8(b.label), TabSheet1);
        b.box = new ui::DBEdit(source, QString::fromLatin1(b.field), TabSheet1);
        b.box->setObjectName(QString::fromLatin1(b.name));
        b.box->setMaximumWidth(220);
        label->setBuddy(b.box);
        grid->addWidget(label, row++, 0);
        grid->addWidget(b.box, row++, 0);
    }
    btnSair = barButton(TabSheet1, "btnSair", QString(), picture(QStringLiteral("sair")),
                        QStringLiteral("Sair"));
    btnSair->setIconSize(QSize(32, 32));
    // The exit button spans rows 0–1 of column 2, at the top right beside the first box.
    grid->addWidget(btnSair, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);

    QStyle *s = style();
    auto *moves = new QHBoxLayout;
    moves->addStretch();
    btnPrimeiro = barButton(TabSheet1, "btnPrimeiro", QString(),
                            s->standardIcon(QStyle::SP_MediaSkipBackward));
    btnAnterior = barButton(TabSheet1, "btnAnterior", QString(),
                            s->standardIcon(QStyle::SP_MediaSeekBackward));
    btnProximo =
        barButton(TabSheet1, "btnProximo", QString(), s->standardIcon(QStyle::SP_MediaSeekForward));
    btnUltimo =
        barButton(TabSheet1, "btnUltimo", QString(), s->standardIcon(QStyle::SP_MediaSkipForward));
    TableCache *cache = m_dm.TBCAIXAMES;
    // Pairs each button with the TableCache member function that moves the cursor.
    const std::pair<QToolButton *, void (TableCache::*)()> steps[] = {
        {btnPrimeiro, &TableCache::first},
        {btnAnterior, &TableCache::prior},
        {btnProximo, &TableCache::next},
        {btnUltimo, &TableCache::last}};
    for (const auto &[button, move] : steps) {
        moves->addWidget(button);
        // The member pointer is copied into the capture as m, because a structured binding cannot
        // be captured by a lambda before C++20.
        ui::on(button, &QToolButton::clicked, this, [cache, m = move] {
            // A click while the cache is closed does nothing.
            if (cache->isOpen())
                (cache->*m)();
        });
    }
    grid->addLayout(moves, row, 0, 1, 3);
    // Row 9 holds the last box. Stretching it takes the spare height and keeps the navigation row
    // at the bottom.
    grid->setRowStretch(row - 1, 1);
    // Column 1 is empty; stretching it pushes the exit button to the right edge.
    grid->setColumnStretch(1, 1);
    ui::on(btnSair, &QToolButton::clicked, this, [this] { btnSairClick(); });
    return TabSheet1;
}

QWidget *TFCaixaMes::buildAllMonthsTab()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *search = new QHBoxLayout;
    Label6 = new QLabel(QStringLiteral("Buscar: "), TabSheet2);
    CBMes = new QComboBox(TabSheet2);
    CBMes->setObjectName(QStringLiteral("CBMes"));
    // Item index i stands for month i + 1, which btnBuscarClick relies on.
    CBMes->addItems(monthNames());
    CBMes->setPlaceholderText(QStringLiteral("Selecione o Mês"));
    // With no current item, the Qt placeholder shows, and a search passes month 0.
    CBMes->setCurrentIndex(-1);
    txtAno = new QLineEdit(yearPlaceholder, TabSheet2);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setMaximumWidth(120);
    // Mouse presses on the year field go through eventFilter, which clears the initial text.
    txtAno->installEventFilter(this);
    btnBuscar = barButton(TabSheet2, "btnBuscar", QString(),
                          style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnSair2 = barButton(TabSheet2, "btnSair2", QString(), picture(QStringLiteral("sair")),
                         QStringLiteral("Sair"));
    search->addWidget(Label6);
    search->addWidget(CBMes);
    search->addWidget(txtAno);
    search->addWidget(btnBuscar);
    search->addStretch();
    search->addWidget(btnSair2);

    DBGrid1 =
        new ui::DBGrid(m_dm.DSCAIXAMES,
                       {{QStringLiteral("CAINOMEMES"), QStringLiteral("Mês")},
                        {QStringLiteral("CAIANO"), QStringLiteral("Ano"), Qt::AlignCenter},
                        {QStringLiteral("CAIVALORDISPONIVEL"), QStringLiteral("Valor Disponivel"),
                         Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("CAIVALORGASTO"), QStringLiteral("Valor Gasto"),
                         Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("CAIVALORRECEBIDO"), QStringLiteral("Valor das Entradas"),
                         Qt::AlignRight | Qt::AlignVCenter}},
                       TabSheet2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowIndicator(true);
    auto *page = new QVBoxLayout(TabSheet2);
    page->addLayout(search);
    page->addWidget(DBGrid1, 1);

    ui::on(btnBuscar, &QToolButton::clicked, this, [this] { btnBuscarClick(); });
    ui::on(btnSair2, &QToolButton::clicked, this, [this] { btnSairClick(); });
    // txtAnoClick clears only on an exact match with the initial text. Text typed next to it is
    // therefore left as it is.
    ui::on(txtAno, &QLineEdit::textChanged, this, [this] { txtAnoChange(); });
    ui::on(DBGrid1, &ui::DBGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });
    return TabSheet2;
}

void TFCaixaMes::FormShow()
{
    // The summaries as the server holds them now, written since the cache was read included.
    m_dm.TBCAIXAMES->refresh();
    m_dm.TBCAIXAMES->last();
}

void TFCaixaMes::btnBuscarClick()
{
    const QString missing =
        searchMonth(*m_dm.TBCAIXAMES, CBMes->currentIndex() + 1, txtAno->text());
    if (!missing.isEmpty())
        ui::Dialogs::message(this, missing);
}

void TFCaixaMes::txtAnoClick()
{
    // A year the user has typed survives later clicks, because only the untouched initial text is
    // cleared.
    if (txtAno->text() == yearPlaceholder)
        txtAno->clear();
}

void TFCaixaMes::txtAnoChange()
{
    txtAnoClick();
}

void TFCaixaMes::DBGrid1DblClick()
{
    // The grid and the boxes share one source, so the boxes tab opens on the double-clicked row.
    PageControl1->setCurrentWidget(TabSheet1);
}

void TFCaixaMes::btnSairClick()
{
    close();
}

bool TFCaixaMes::eventFilter(QObject *watched, QEvent *event)
{
    // The press is then passed to the base filter and its result returned, so the field still
    // receives the click and the cursor.
    if (watched == txtAno && event->type() == QEvent::MouseButtonPress)
        ui::guard(this, [this] { txtAnoClick(); });
    return ui::FormDialog::eventFilter(watched, event);
}

} // namespace lx::finance
