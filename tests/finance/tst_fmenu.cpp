/*
 * Tests the main window: its start-up connection, its buttons, menus and picture, the ways it ends
 * the program, and how it opens other windows. The main window is built per test from a database
 * alias file. It sets the program-wide FMenu and DM pointers, and its data module is its child.
 * Child windows are opened through TFMenu::open. open makes each window on the data module,
 * parents it to the main window, and keeps it in a QPointer variable. It shows the window modally
 * and frees any instance it replaces. A small TestWindow class records creation order and whether
 * DM still existed when it was destroyed. This lets tests check teardown order. Messages recorded
 * by ui::Dialogs are cleared before each test.
 */
#include "db/tablecache.h"
#include "finance/application.h"
#include "finance/forms.h"
#include "finance/tdm.h"
#include "finance/tfcaixames.h"
#include "finance/tfcontasapagar.h"
#include "finance/tffiltrorelatorio.h"
#include "finance/tfgasto.h"
#include "finance/tfgraficos.h"
#include "finance/tfmenu.h"
#include "finance/tfrecebimento.h"
#include "support/financefixture.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {
/// A window opened through TFMenu::open, as the program's own windows are: made on the
/// data module, owned by the main window. Each one is numbered as it is made (a freed
/// window's address may be reused), and it notes whether the data module outlived it.
class TestWindow : public QDialog
{
public:
    // made is pre-incremented, so the first window ever made has serial 1.
    TestWindow(TDM &dm, QWidget *parent) : QDialog(parent), dataModule(&dm), serial(++made) {}
    // Reads the program-wide DM pointer at destruction time. Tests use this to tell whether the
    // window died before the data module.
    ~TestWindow() override { dataModuleAtEnd = DM != nullptr; }

    TDM *dataModule;
    const int serial;
    // Counts across all tests and is never reset, so tests compare serials only with each other.
    static inline int made = 0;
    // A test sets this to false before tearing down, so a stale true cannot pass.
    static inline bool dataModuleAtEnd = false;
};

/// Runs the application's own event loop, as the program does, and does action in it;
/// true when the application ends by itself.
bool endsTheApplication(const std::function<void()> &action, int ms = 3000)
{
    // Deferred with a zero timer, so the action runs only once exec below has started the loop.
    QTimer::singleShot(0, action);
    QTimer timeout;
    timeout.setSingleShot(true);
    // A guard: if nothing ends the loop within ms, the loop exits with 1 and the result is false.
    QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    timeout.start(ms);
    // Only an exit code of 0, as from quit(), counts as the application ending by itself.
    return QCoreApplication::exec() == 0;
}
} // namespace

class TstFMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsConnectedWithNoCacheOpen();
    void unreachableDatabaseShowsErrorThenWindow();
    void buttons();
    void windowTitlesAreExactlyTheCaptions();
    void pictureAndFixedCentredWindow();
    void menus_data();
    void menus();
    void menuBarShowsPictureAndCaption();
    void closing_data();
    void closing();
    void informarEntradaMenuClicksTheButton();
    void controlsOpenTheirWindows_data();
    void controlsOpenTheirWindows();
    void openingGivesFreshOwnedModalInstance();
    void windowsGoBeforeTheDataModule();
    void openingBlocksUntilClosed();

private:
    // Made once in initTestCase and shared by all tests. The main window is remade per test.
    std::unique_ptr<test::TestDb> m_db;
    std::unique_ptr<TFMenu> m_menu;
};

void TstFMenu::initTestCase()
{
    // Runs once, before the database and any window are made.
    initApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_db = std::make_unique<test::TestDb>();
}

void TstFMenu::init()
{
    // Dialogs keeps a record of every message shown. Clearing it lets each test see only its own.
    ui::Dialogs::clearShown();
    // Built from the test database's alias file. The second argument is a path that does not
    // exist.
    m_menu = std::make_unique<TFMenu>(m_db->aliasFile(), "/nonexistent/");
}

void TstFMenu::cleanup()
{
    // Destroying the main window also clears FMenu and DM, as windowsGoBeforeTheDataModule checks.
    m_menu.reset();
}

void TstFMenu::startsConnectedWithNoCacheOpen()
{
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(FMenu, m_menu.get());
    QVERIFY(DM);
    QCOMPARE(DM, m_menu->dm());
    QCOMPARE(DM->parent(), m_menu.get());
    QVERIFY(DM->SQLConnection1.isOpen());
    // No table cache is open straight after start-up. objectName names any cache that is.
    for (TableCache *c : DM->findChildren<TableCache *>())
        QVERIFY2(!c->isOpen(), qPrintable(c->objectName()));
}

void TstFMenu::unreachableDatabaseShowsErrorThenWindow()
{
    // The default window goes first, so the program-wide pointers refer only to the one built
    // below.
    m_menu.reset();
    QTemporaryDir nowhere;
    const QString alias = nowhere.filePath("alias.txt");
    QFile f(alias);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The alias names a directory that was never made inside the temporary one.
    f.write(nowhere.filePath("missing").toLocal8Bit());
    f.close();

    m_menu = std::make_unique<TFMenu>(alias, "/nonexistent/");
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error).size(), 1);
    QCOMPARE(ui::Dialogs::shown().first().caption, QString("Tostara"));
    // In Portuguese, naming the file tried; the engine's own words under the details.
    const QString tried = nowhere.filePath("missing") + "/FINANCEIRO.GDB";
    QCOMPARE(ui::Dialogs::shown().first().text,
             "O arquivo do banco de dados não foi encontrado: " + tried +
                 "\nPara criar um banco novo, execute scripts/run ou build/tools/criabanco " +
                 tried);
    // The engine's own error text appears only in the details, not in the main message.
    QVERIFY(ui::Dialogs::shown().first().details.contains("I/O error"));
    // A failed connection leaves the window hidden and the connection closed. It can still be
    // shown, without a second message.
    QVERIFY(!m_menu->isVisible());
    QVERIFY(!DM->SQLConnection1.isOpen());

    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QCOMPARE(ui::Dialogs::shown().size(), 1);
}

void TstFMenu::buttons()
{
    QCOMPARE(m_menu->windowTitle(), QString("Tostara"));
    QCOMPARE(ui::Dialogs::applicationTitle(), QString("Tostara"));
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));

    // Listed left to right. Each button must start past the right edge of the one before: lastX is
    // x + width - 1, so any overlap fails.
    const QList<QPair<QToolButton *, QString>> expected{
        {m_menu->btnGasto, "Informar Gasto"},
        {m_menu->btnRecebimento, "Informar Entrada"},
        {m_menu->btnCaixa, "Consultar Caixa"},
        {m_menu->btnGraficos, "Ver Gráficos"},
        {m_menu->btnSair, "Sair"}};
    int lastX = -1;
    for (const auto &[button, caption] : expected) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->isVisible());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(button->autoRaise());
        // Enabled captions are blue. Disabled captions must use another colour, so the disabled
        // state stays visible.
        QCOMPARE(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::blue));
        QVERIFY(button->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                QColor(Qt::blue));
        QCOMPARE(button->y(), m_menu->btnGasto->y());
        QVERIFY(button->x() > lastX);
        lastX = button->x() + button->width() - 1;
    }
    QVERIFY(m_menu->btnSair->isEnabled());
}

void TstFMenu::windowTitlesAreExactlyTheCaptions()
{
    // With no display name of its own, the window system appends nothing to the captions.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QCOMPARE(m_menu->windowTitle(), QString("Tostara"));

    test::ModalScript modal([](QDialog *d) { d->close(); });
    m_menu->btnGasto->click();
    // Clicking the expense button opens the expense window modally, and the script closes it at
    // once.
    QCOMPARE(modal.classNames(), QStringList{"lx::finance::TFGasto"});
    QDialog *expenses = modal.shown[0];
    QVERIFY(expenses);
    QCOMPARE(expenses->windowTitle(), QString("Gastos"));
    QVERIFY(ui::Dialogs::shown().isEmpty());
}

void TstFMenu::pictureAndFixedCentredWindow()
{
    // Reading the resource directly shows it is a JPEG that decodes. The label's pixmap must match
    // its size.
    QImageReader reader(":/finance/images/fundo.jpg");
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));

    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QLabel *picture = m_menu->Image1;
    QCOMPARE(picture->pixmap().size(), image.size());
    QVERIFY(picture->hasScaledContents());
    // The picture sits below the button row, spans the central widget's full width, and reaches
    // its last pixel row.
    QVERIFY(picture->y() > m_menu->btnGasto->geometry().bottom());
    QCOMPARE(picture->width(), m_menu->centralWidget()->width());
    QCOMPARE(picture->geometry().bottom(), m_menu->centralWidget()->height() - 1);

    // Equal minimum and maximum sizes make the window fixed size.
    QCOMPARE(m_menu->minimumSize(), m_menu->maximumSize());
    const QPoint centre = m_menu->screen()->availableGeometry().center();
    const QPoint mine = m_menu->frameGeometry().center();
    // Centred on the screen's free area to within 2 pixels, counted as horizontal plus vertical
    // distance.
    QVERIFY2((centre - mine).manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(mine.x()).arg(mine.y())));
}

// menu is the index among the menu bar's four menus. position indexes m->actions(), which counts
// every action in that menu.
void TstFMenu::menus_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("InformarGasto1") << 0 << "Saídas" << 0 << "InformarGasto1"
                                    << "Informar Gasto";
    QTest::newRow("CadastrodeTiposdeGastos1") << 0 << "Saídas" << 1 << "CadastrodeTiposdeGastos1"
                                              << "Cadastro de Tipos de Gastos";
    QTest::newRow("ContasPagar1") << 0 << "Saídas" << 2 << "ContasPagar1"
                                  << "Contas à Pagar";
    QTest::newRow("InformarEntrada1") << 1 << "Entradas" << 0 << "InformarEntrada1"
                                      << "Informar Entrada";
    QTest::newRow("CadastrodeTiposdeEntradas1")
        << 1 << "Entradas" << 1 << "CadastrodeTiposdeEntradas1"
        << "Cadastro de Tipos de Entradas";
    QTest::newRow("Grficos1") << 2 << "Relatórios" << 0 << "Grficos1"
                              << "Gráficos";
    QTest::newRow("Listagens1") << 2 << "Relatórios" << 1 << "Listagens1"
                                << "Listagens";
    QTest::newRow("CopiadeSeguranca1") << 3 << "Ferramentas" << 0 << "CopiadeSeguranca1"
                                       << "Cópia de Segurança...";
    QTest::newRow("RestaurarCopiadeSeguranca1")
        << 3 << "Ferramentas" << 1 << "RestaurarCopiadeSeguranca1"
        << "Restaurar Cópia de Segurança...";
    QTest::newRow("CopiasAutomaticas1") << 3 << "Ferramentas" << 2 << "CopiasAutomaticas1"
                                        << "Cópias Automáticas...";
    QTest::newRow("ImportarExtrato1") << 3 << "Ferramentas" << 4 << "ImportarExtrato1"
                                      << "Importar Extrato Bancário...";
}

void TstFMenu::menus()
{
    QFETCH(int, menu);
    QFETCH(QString, menuTitle);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const QList<QAction *> top = m_menu->menuBar()->actions();
    QCOMPARE(top.size(), 4);
    QMenu *m = top[menu]->menu();
    QVERIFY(m);
    QCOMPARE(m->title(), menuTitle);
    QVERIFY(!m->icon().isNull());

    const QList<QAction *> entries = m->actions();
    QVERIFY(position < entries.size());
    QAction *a = entries[position];
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    QVERIFY(!a->icon().isNull());
    QVERIFY(a->shortcut().isEmpty());
    // The action must also be found by its object name anywhere under the main window.
    QCOMPARE(m_menu->findChild<QAction *>(name), a);
}

void TstFMenu::menuBarShowsPictureAndCaption()
{
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QMenuBar *bar = m_menu->menuBar();
    // Each menu-bar entry must be wide enough for a small icon plus its text, so both are drawn.
    const int icon = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
    for (QAction *a : bar->actions()) {
        const int text = bar->fontMetrics().horizontalAdvance(a->text());
        QVERIFY2(bar->actionGeometry(a).width() >= icon + text, qPrintable(a->text()));
    }
}

// The four ways of closing must all end the application's event loop.
void TstFMenu::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Sair1 (Shift+F4)") << "Sair1";
    QTest::newRow("Shift+F4 key") << "key";
    QTest::newRow("Sair button") << "btnSair";
    QTest::newRow("close box") << "close";
}

void TstFMenu::closing()
{
    QFETCH(QString, how);
    TFMenu *w = m_menu.get();
    QAction *quitAction = w->Sair1;
    QCOMPARE(quitAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    QCOMPARE(quitAction->shortcutContext(), Qt::WindowShortcut);
    // Sair1 is added to the window itself and to no menu. Its window-scoped Shift+F4 shortcut
    // therefore works while the window is active.
    QVERIFY(w->actions().contains(quitAction));
    for (QAction *top : w->menuBar()->actions())
        QVERIFY(!top->menu()->actions().contains(quitAction));

    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Only the main window's own close handler may end the program here.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const bool quit = endsTheApplication([&] {
        if (how == "Sair1")
            quitAction->trigger();
        else if (how == "key")
            QTest::keyClick(w, Qt::Key_F4, Qt::ShiftModifier);
        else if (how == "btnSair")
            w->btnSair->click();
        else
            w->close();
    });
    QVERIFY(quit);
    QVERIFY(!w->isVisible());
}

void TstFMenu::informarEntradaMenuClicksTheButton()
{
    // Each menu entry is enabled exactly when its matching button is.
    QCOMPARE(m_menu->InformarEntrada1->isEnabled(), m_menu->btnRecebimento->isEnabled());
    QCOMPARE(m_menu->InformarGasto1->isEnabled(), m_menu->btnGasto->isEnabled());
    QCOMPARE(m_menu->Grficos1->isEnabled(), m_menu->btnGraficos->isEnabled());

    test::ModalScript modal([](QDialog *d) { d->close(); });
    // Both are enabled first, so the trigger goes through whatever state start-up left them in.
    m_menu->InformarEntrada1->setEnabled(true);
    m_menu->btnRecebimento->setEnabled(true);
    QSignalSpy clicked(m_menu->btnRecebimento, &QToolButton::clicked);
    m_menu->InformarEntrada1->trigger();
    QCOMPARE(clicked.size(), 1);
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    // The click opened the receipt window, once.
    QCOMPARE(modal.classNames(), QStringList{"lx::finance::TFRecebimento"});
    QVERIFY(modal.shown[0]);
    // The window shown is the one kept in the program-wide FRecebimento pointer. It is hidden
    // again once the script closes it.
    QCOMPARE(modal.shown[0].data(), FRecebimento.data());
    QVERIFY(!modal.shown[0]->isVisible());
}

void TstFMenu::controlsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("Consultar Caixa") << "btnCaixa"
                                     << "lx::finance::TFCaixaMes";
    QTest::newRow("Contas à Pagar") << "ContasPagar1"
                                    << "lx::finance::TFContasAPagar";
    QTest::newRow("Listagens") << "Listagens1"
                               << "lx::finance::TFFiltroRelatorio";
    QTest::newRow("Ver Gráficos") << "btnGraficos"
                                  << "lx::finance::TFGraficos";
    QTest::newRow("Gráficos") << "Grficos1"
                              << "lx::finance::TFGraficos";
}

void TstFMenu::controlsOpenTheirWindows()
{
    QFETCH(QString, control);
    QFETCH(QString, windowClass);
    test::ModalScript modal([](QDialog *d) { d->close(); });
    // The control is looked up as a tool button first. If none has that name, it is looked up as
    // an action.
    if (auto *button = m_menu->findChild<QToolButton *>(control)) {
        QVERIFY(button->isEnabled());
        button->click();
    } else {
        auto *action = m_menu->findChild<QAction *>(control);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
    }
    QCOMPARE(modal.classNames(), QStringList{windowClass});
    // Each opened window is parented to the main window.
    QVERIFY(modal.shown.first()->parent() == m_menu.get());
    // The window is kept in its program-wide variable.
    const QHash<QString, QObject *> stored{{"btnCaixa", FCaixaMes.data()},
                                           {"ContasPagar1", FContasAPagar.data()},
                                           {"Listagens1", FFiltroRelatorio.data()},
                                           {"btnGraficos", FGraficos.data()},
                                           {"Grficos1", FGraficos.data()}};
    QCOMPARE(stored.value(control), static_cast<QObject *>(modal.shown.first().data()));
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
}

void TstFMenu::openingGivesFreshOwnedModalInstance()
{
    // Runs while each window is shown. It checks the window is visible and application modal, then
    // closes it.
    test::ModalScript modal([](QDialog *d) {
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        d->close();
    });
    QPointer<TestWindow> variable;
    TestWindow *first = m_menu->open(variable);
    QCOMPARE(variable.data(), first);
    QCOMPARE(first->parent(), m_menu.get());
    QCOMPARE(first->dataModule, m_menu->dm());
    QCOMPARE(modal.shown.size(), 1);
    QCOMPARE(modal.shown[0].data(), first);
    QPointer<TestWindow> firstGuard(first);
    const int firstSerial = first->serial;

    // A second open makes a new window and frees the first. Its serial is one higher, and the old
    // guard and the first entry in modal.shown become null.
    TestWindow *second = m_menu->open(variable);
    QCOMPARE(second->serial, firstSerial + 1);
    QCOMPARE(variable.data(), second);
    QVERIFY(firstGuard.isNull());
    QCOMPARE(modal.shown.size(), 2);
    QVERIFY(modal.shown[0].isNull()); // the first one, freed
    QCOMPARE(modal.shown[1].data(), second);
}

void TstFMenu::windowsGoBeforeTheDataModule()
{
    test::ModalScript modal([](QDialog *d) { d->close(); });
    QPointer<TestWindow> variable;
    m_menu->open(variable);
    // Destroying the main window must destroy the opened window while DM is still set. Afterwards
    // both DM and FMenu are null.
    TestWindow::dataModuleAtEnd = false;
    m_menu.reset();
    QVERIFY(variable.isNull());
    QVERIFY(TestWindow::dataModuleAtEnd);
    QCOMPARE(DM, nullptr);
    QCOMPARE(FMenu, nullptr);
}

void TstFMenu::openingBlocksUntilClosed()
{
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QPointer<TestWindow> variable;
    QWidget *modal = nullptr;
    // Rejects the next modal window that appears. open returns only after the window has been
    // rejected and hidden.
    test::actOnNextModal([&](QWidget *w) {
        modal = w;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
    TestWindow *w = m_menu->open(variable);
    QCOMPARE(modal, w);
    QVERIFY(!w->isVisible());
}

int main(int argc, char **argv)
{
    // The application object must exist before any widget is made.
    QApplication app(argc, argv);
    TstFMenu t;
    return test::runTests(t, argc, argv);
}

#include "tst_fmenu.moc"
