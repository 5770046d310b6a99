/*
 * Main window: a row of large buttons and a menu bar that open the program's windows, run backup
 * tools and start the bank statement import. The constructor sets the global FMenu and builds the
 * widgets. FormCreate then creates the TDM data module and the backup actions, and reports a setup
 * error without stopping. Each window is reached through a global QPointer that nulls itself when
 * the window is destroyed. Closing the main window quits the application, and the destructor
 * deletes its direct child dialogs before the data module goes.
 */
#include "finance/tfmenu.h"

#include "finance/look.h"
#include "finance/menubarstyle.h"
#include "finance/tdm.h"
#include "finance/tfcaixames.h"
#include "finance/tfcontasapagar.h"
#include "finance/tffiltrorelatorio.h"
#include "finance/tfgasto.h"
#include "finance/tfgraficos.h"
#include "finance/tfimportarextrato.h"
#include "finance/tfrecebimento.h"
#include "finance/tftipoentrada.h"
#include "finance/tftipogasto.h"
#include "ui/backupactions.h"
#include "ui/buttons.h"
#include "ui/formdialog.h"
#include "ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace lx::finance {

// Points to the live main window; the destructor clears it only if it still points to that window.
TFMenu *FMenu = nullptr;

// Each pointer is passed to open() or importarExtrato and becomes null when its window is
// destroyed.
QPointer<TFGasto> FGasto;
QPointer<TFRecebimento> FRecebimento;
QPointer<TFCaixaMes> FCaixaMes;
QPointer<TFGraficos> FGraficos;
QPointer<TFContasAPagar> FContasAPagar;
QPointer<TFFiltroRelatorio> FFiltroRelatorio;
QPointer<TFTipoGasto> FTipoGasto;
QPointer<TFTipoEntrada> FTipoEntrada;
QPointer<TFImportarExtrato> FImportarExtrato;

namespace {} // namespace

// Delegates with the default alias file and the program folder.
TFMenu::TFMenu(QWidget *parent) : TFMenu(defaultAliasFile(), lx::programFolder(), parent) {}

TFMenu::TFMenu(const QString &aliasFile, const QString &programFolder, QWidget *parent)
    : QMainWindow(parent)
{
    FMenu = this;
    // The widgets are built before FormCreate, so a setup error dialog already has a complete
    // window as its parent.
    build();
    FormCreate(aliasFile, programFolder);
    // FormShow runs on every show; it centres the window only the first time.
    ui::onShow(this, [this] { FormShow(); });
}

TFMenu::~TFMenu()
{
    // Another TFMenu may have taken FMenu since; only a pointer to this window is cleared.
    if (FMenu == this)
        FMenu = nullptr;
    // The windows go before the data module whose caches their controls are bound to.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
}

void TFMenu::build()
{
    setObjectName(QStringLiteral("FMenu"));
    setWindowTitle(QStringLiteral("Tostara"));

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    btnGasto = button("btnGasto", QStringLiteral("Informar Gasto"), QStringLiteral("gasto"),
                      &TFMenu::btnGastoClick);
    btnRecebimento = button("btnRecebimento", QStringLiteral("Informar Entrada"),
                            QStringLiteral("entrada"), &TFMenu::btnRecebimentoClick);
    btnCaixa = button("btnCaixa", QStringLiteral("Consultar Caixa"), QStringLiteral("caixa"),
                      &TFMenu::btnCaixaClick);
    btnGraficos = button("btnGraficos", QStringLiteral("Ver Gráficos"), QStringLiteral("graficos"),
                         &TFMenu::btnGraficosClick);
    btnSair =
        button("btnSair", QStringLiteral("Sair"), QStringLiteral("sair"), &TFMenu::btnSairClick);
    // Buttons go left to right in this order, and the stretch keeps them packed to the left.
    for (QToolButton *b : {btnGasto, btnRecebimento, btnCaixa, btnGraficos, btnSair})
        row->addWidget(b);
    row->addStretch();
    column->addWidget(panel);

    auto *separator = new QFrame(central);
    separator->setObjectName(QStringLiteral("Panel2"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setLineWidth(1);
    separator->setFixedHeight(1);
    column->addWidget(separator);

    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap fundo(QStringLiteral(":/finance/images/fundo.jpg"));
    Image1->setPixmap(fundo);
    Image1->setScaledContents(true);
    // The minimum size is the picture's own size, so the fixed size set at the end makes room for
    // the whole background.
    Image1->setMinimumSize(fundo.size());
    column->addWidget(Image1, 1);
    setCentralWidget(central);

    QMenuBar *bar = menuBar();
    auto *barStyle = new MenuBarStyle;
    // A widget does not own its style: the bar's child lives exactly as long as the bar.
    barStyle->setParent(bar);
    bar->setStyle(barStyle);

    Sadas1 = bar->addMenu(picture(QStringLiteral("saidas")), QStringLiteral("Saídas"));
    Sadas1->setObjectName(QStringLiteral("Sadas1"));
    InformarGasto1 = entry(Sadas1, "InformarGasto1", QStringLiteral("Informar Gasto"),
                           QStringLiteral("gasto"), &TFMenu::InformarGasto1Click);
    CadastrodeTiposdeGastos1 =
        entry(Sadas1, "CadastrodeTiposdeGastos1", QStringLiteral("Cadastro de Tipos de Gastos"),
              QStringLiteral("tiposgasto"), &TFMenu::CadastrodeTiposdeGastos1Click);
    ContasPagar1 = entry(Sadas1, "ContasPagar1", QStringLiteral("Contas à Pagar"),
                         QStringLiteral("contas"), &TFMenu::ContasPagar1Click);

    Entradas1 = bar->addMenu(picture(QStringLiteral("entradas")), QStringLiteral("Entradas"));
    Entradas1->setObjectName(QStringLiteral("Entradas1"));
    InformarEntrada1 = entry(Entradas1, "InformarEntrada1", QStringLiteral("Informar Entrada"),
                             QStringLiteral("entrada"), &TFMenu::InformarEntrada1Click);
    CadastrodeTiposdeEntradas1 = entry(
        Entradas1, "CadastrodeTiposdeEntradas1", QStringLiteral("Cadastro de Tipos de Entradas"),
        QStringLiteral("tiposentrada"), &TFMenu::CadastrodeTiposdeEntradas1Click);

    Relatrios1 = bar->addMenu(picture(QStringLiteral("relatorios")), QStringLiteral("Relatórios"));
    Relatrios1->setObjectName(QStringLiteral("Relatrios1"));
    Grficos1 = entry(Relatrios1, "Grficos1", QStringLiteral("Gráficos"), QStringLiteral("graficos"),
                     &TFMenu::Grficos1Click);
    Listagens1 = entry(Relatrios1, "Listagens1", QStringLiteral("Listagens"),
                       QStringLiteral("listagens"), &TFMenu::Listagens1Click);

    Ferramentas1 =
        bar->addMenu(picture(QStringLiteral("ferramentas")), QStringLiteral("Ferramentas"));
    Ferramentas1->setObjectName(QStringLiteral("Ferramentas1"));
    CopiadeSeguranca1 =
        entry(Ferramentas1, "CopiadeSeguranca1", QStringLiteral("Cópia de Segurança..."),
              QStringLiteral("copia"), &TFMenu::CopiadeSeguranca1Click);
    RestaurarCopiadeSeguranca1 = entry(
        Ferramentas1, "RestaurarCopiadeSeguranca1", QStringLiteral("Restaurar Cópia de Segurança..."),
        QStringLiteral("restaurar"), &TFMenu::RestaurarCopiadeSeguranca1Click);
    CopiasAutomaticas1 =
        entry(Ferramentas1, "CopiasAutomaticas1", QStringLiteral("Cópias Automáticas..."),
              QStringLiteral("copia"), &TFMenu::CopiasAutomaticas1Click);
    Ferramentas1->addSeparator();
    ImportarExtrato1 =
        entry(Ferramentas1, "ImportarExtrato1", QStringLiteral("Importar Extrato Bancário..."),
              QStringLiteral("extrato"), &TFMenu::ImportarExtrato1Click);

    // Not in the menu bar, yet its shortcut works: it belongs to the window itself.
    Sair1 = new QAction(QStringLiteral("Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // Shift+F4 closes the main window like Sair.
    Sair1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    ui::on(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    // The window gets a fixed size from its layout's size hint and cannot be resized.
    setFixedSize(sizeHint());
}

// Builds a tool button with its caption under a 40-pixel icon, at least 96 pixels wide, with a
// blue caption and able to take focus.
QToolButton *TFMenu::button(const char *name, const QString &caption, const QString &pictureName,
                            void (TFMenu::*handler)())
{
    ui::ButtonLook look;
    look.style = Qt::ToolButtonTextUnderIcon;
    look.iconSize = 40;
    look.takesFocus = true;
    look.minimumSize = QSize(96, 0);
    look.captionColor = Qt::blue;
    QToolButton *b =
        ui::makeButton(this, QString::fromLatin1(name), caption, picture(pictureName), look);
    // The handler is a pointer to a member function, called on this window when the button is
    // clicked.
    ui::on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
}

// Same as button, for a menu entry whose triggered signal calls the handler.
QAction *TFMenu::entry(QMenu *menu, const char *name, const QString &caption,
                       const QString &pictureName, void (TFMenu::*handler)())
{
    QAction *a = menu->addAction(picture(pictureName), caption);
    a->setObjectName(QString::fromLatin1(name));
    ui::on(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

void TFMenu::FormCreate(const QString &aliasFile, const QString &programFolder)
{
    m_programFolder = programFolder;
    // The data module is a child of this window, so it is destroyed after the destructor body has
    // deleted the dialogs.
    m_dm = new TDM(this);
    // The backup actions use the data module's connection and are created before DataModuleCreate
    // sets up the data.
    m_backups = new ui::BackupActions(m_dm->SQLConnection1, this);
    const QString error = m_dm->DataModuleCreate(aliasFile, m_programFolder);
    // A setup error is shown with its details, but the window is still built and shown.
    if (!error.isEmpty())
        ui::Dialogs::error(this, error, m_dm->setUpDetails());
}

void TFMenu::FormShow()
{
    if (!m_centred) {
        ui::centerOnScreen(this);
        m_centred = true;
    }
    activateWindow();
    setFocus();
}

void TFMenu::closeEvent(QCloseEvent *event)
{
    // The base handler runs first; the application quits only if the close was accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}

void TFMenu::FormClose()
{
    // Ending the event loop closes every other window as well.
    QCoreApplication::quit();
}

void TFMenu::btnGastoClick()
{
    open(FGasto);
}
void TFMenu::btnRecebimentoClick()
{
    open(FRecebimento);
}
void TFMenu::btnCaixaClick()
{
    open(FCaixaMes);
}
void TFMenu::btnGraficosClick()
{
    open(FGraficos);
}
void TFMenu::btnSairClick()
{
    close();
}
void TFMenu::InformarGasto1Click()
{
    // Menu and button share one handler.
    btnGastoClick();
}
void TFMenu::CadastrodeTiposdeGastos1Click()
{
    open(FTipoGasto);
}
void TFMenu::ContasPagar1Click()
{
    open(FContasAPagar);
}
void TFMenu::InformarEntrada1Click()
{
    // Clicking the button emits clicked, which reaches btnRecebimentoClick through its connection.
    btnRecebimento->click();
}
void TFMenu::CadastrodeTiposdeEntradas1Click()
{
    open(FTipoEntrada);
}
void TFMenu::Grficos1Click()
{
    btnGraficosClick();
}
void TFMenu::Listagens1Click()
{
    open(FFiltroRelatorio);
}
void TFMenu::ImportarExtrato1Click()
{
    // The global pointer lets a new import replace the previous preview window.
    importarExtrato(this, *m_dm, FImportarExtrato);
}
void TFMenu::Sair1Click()
{
    close();
}
void TFMenu::CopiadeSeguranca1Click()
{
    // Backup, restore and automatic copy settings are all handled by the BackupActions created in
    // FormCreate.
    m_backups->backup();
}
void TFMenu::RestaurarCopiadeSeguranca1Click()
{
    m_backups->restore();
}
void TFMenu::CopiasAutomaticas1Click()
{
    m_backups->editSettings();
}

} // namespace lx::finance
