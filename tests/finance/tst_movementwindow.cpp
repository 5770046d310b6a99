/*
 * Exercises the expense window (TFGasto) and the receipt window (TFRecebimento) against a test
 * database through Qt Test. Before each test, init builds a fresh FinanceFixture, and cleanup
 * drops it. Most tests take their rows from windows(), so one test body checks both windows, with
 * table(), prefix() and movementCache() giving each window's table, column prefix and cache. Tests
 * drive the widgets with simulated keys, clicks and menu actions, then compare widget states, the
 * TableCache state and rows read back with SQL. ui::Dialogs records every dialog the windows show,
 * and answers are queued before the action that asks.
 */
#include "db/tablecache.h"
#include "finance/application.h"
#include "finance/forms.h"
#include "finance/movementwindow.h"
#include "finance/registerwindow.h"
#include "finance/tdm.h"
#include "finance/tfgasto.h"
#include "finance/tfmenu.h"
#include "finance/tfrecebimento.h"
#include "finance/tftipoentrada.h"
#include "finance/tftipogasto.h"
#include "support/financefixture.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dblookupcombobox.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

// Qt Test runs the private slots in declaration order: initTestCase once, then init and cleanup
// around each test function, and around each data row for data-driven tests, whose rows come from
// the matching _data slot.
class TestMovementWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looks_data();
    void looks();
    void states_data();
    void states();
    void keysMoveAndSave_data();
    void keysMoveAndSave();
    void f1WhileEditingDoesNothing();
    void closingWhileEditingAsks_data();
    void closingWhileEditingAsks();
    void blankDateDoesNotSave();
    void emptyTypeOrValueIsRefused_data();
    void emptyTypeOrValueIsRefused();
    void savedRowStaysCurrent_data();
    void savedRowStaysCurrent();
    void refusedSummaryKeepsWhatWasTyped();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void changeOrDeleteWithNothingShown_data();
    void changeOrDeleteWithNothingShown();
    void searchSurvivesClosing_data();
    void searchSurvivesClosing();
    void rowStaysWhileEditing();
    void typeButtonOpensRegister_data();
    void typeButtonOpensRegister();
    void menuOpensWindows_data();
    void menuOpensWindows();

private:
    // Shared data function that adds one "window" column holding both window names, so a test can
    // be written once for both.
    void windows();
    // Returns null if the window never becomes active, so the callers' QVERIFY(w) fails the test
    // instead of dereferencing it.
    MovementWindow *open(const QString &window);
    void insertMovement(const QString &window, int code, const QString &description, double amount,
                        const QDate &date);
    static QString table(const QString &window);
    static QString prefix(const QString &window);
    // Returns the data module's cache rather than one held by the window, so it stays usable after
    // the window is destroyed.
    TableCache &movementCache(const QString &window) const;
    int count(const QString &table) const;

    // Owns the database connection, data module and opened window for one test; replaced in init
    // and released in cleanup.
    std::unique_ptr<test::FinanceFixture> m_f;
};

void TestMovementWindow::initTestCase()
{
    // main constructs a QApplication, so the cast of the core instance does not yield null.
    initApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestMovementWindow::init()
{
    // A new fixture per test keeps rows written by one test away from the next.
    m_f = std::make_unique<test::FinanceFixture>();
    // A non-empty connectError means the fixture could not connect; the test stops with that
    // message.
    QVERIFY2(m_f->connectError.isEmpty(), qPrintable(m_f->connectError));
    // Both type tables get code 1. insertMovement always stores type 1, and the tests pick key 1
    // in the type box.
    m_f->db.exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (1, 'Casa')");
    m_f->db.exec("INSERT INTO TTIPORECEB (TRECODIGO, TREDESCRICAO) VALUES (1, 'Salário')");
}

void TestMovementWindow::cleanup()
{
    m_f.reset();
}

void TestMovementWindow::windows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("TFGasto") << "TFGasto";
    QTest::newRow("TFRecebimento") << "TFRecebimento";
}

MovementWindow *TestMovementWindow::open(const QString &window)
{
    MovementWindow *w = nullptr;
    // Any name other than "TFGasto" opens the receipt window; the same two-way choice is used by
    // table(), prefix() and movementCache().
    if (window == "TFGasto")
        w = m_f->open<TFGasto>();
    else
        w = m_f->open<TFRecebimento>();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

QString TestMovementWindow::table(const QString &window)
{
    return window == "TFGasto" ? "TGASTO" : "TRECEBIMENTO";
}

QString TestMovementWindow::prefix(const QString &window)
{
    return window == "TFGasto" ? "GAS" : "REC";
}

TableCache &TestMovementWindow::movementCache(const QString &window) const
{
    return window == "TFGasto" ? *m_f->dm->TBGASTO : *m_f->dm->TBRECEBIMENTO;
}

void TestMovementWindow::insertMovement(const QString &window, int code, const QString &description,
                                        double amount, const QDate &date)
{
    // %2 expands to the column prefix for every column. The type is fixed at 1, and month and year
    // are stored apart from the date. For example, QDate(2024, 3, 1) stores MES 3 and ANO 2024.
    // The bound values follow the placeholders in order.
    m_f->db.exec(QString("INSERT INTO %1 (%2CODIGO, %2DESCRICAO, %2VALOR, %2DATA, %2TIPO, %2MES, "
                         "%2ANO) VALUES (?, ?, ?, ?, 1, ?, ?)")
                     .arg(table(window), prefix(window)),
                 {code, description, amount, date, date.month(), date.year()});
}

int TestMovementWindow::count(const QString &table) const
{
    // The table name is concatenated into the SQL, so only the fixed names used by the tests go
    // here.
    return m_f->db.scalar("SELECT COUNT(*) FROM " + table).toInt();
}

void TestMovementWindow::looks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("searchLabel");
    QTest::addColumn<QString>("typeHint");
    // The receipt row expects an empty tooltip on the type button, while the expense row expects
    // the register's caption.
    QTest::newRow("TFGasto") << "TFGasto"
                             << "Gastos"
                             << "Inserir Novo Gasto"
                             << "Localizar Gasto: "
                             << "Cadastro de Tipos de Gastos";
    QTest::newRow("TFRecebimento") << "TFRecebimento"
                                   << "Entrada de Dinheiro"
                                   << "Inserir Nova Entrada"
                                   << "Localizar Entrada: " << QString();
}

void TestMovementWindow::looks()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QString, newCaption);
    QFETCH(QString, searchLabel);
    QFETCH(QString, typeHint);
    MovementWindow *w = open(window);
    QVERIFY(w);
    // The caption alone: the application title is not appended to it.
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->btnNovo->text(), newCaption);
    QCOMPARE(w->btnSalvar->text(), QString("Salvar"));
    QCOMPARE(w->btnCancelar->text(), QString("Cancelar Inserção"));
    QCOMPARE(w->btnExcluir->text(), QString("Excluir"));
    QCOMPARE(w->btnSair->toolTip(), QString("Sair"));
    QCOMPARE(w->btnTipo->toolTip(), typeHint);
    QCOMPARE(w->Label5->text(), searchLabel);
    QCOMPARE(w->btnBuscar->text(), QString("Buscar"));
    QCOMPARE(w->btnMostrar->text(), QString("Mostrar Todos"));
    QCOMPARE(w->Alterar1->text(), QString("Alterar"));
    QCOMPARE(w->Novo1->shortcut(), QKeySequence(Qt::Key_F1));
    QStringList headers;
    // Reads every horizontal header of the grid's model, so an added or reordered column fails the
    // comparison.
    for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
        headers << w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Descrição", "Tipo", "Valor", "Data"}));
    QCOMPARE(w->DBEdit2->editMask(), QString("!99/99/0000;1;_"));
}

void TestMovementWindow::states_data()
{
    windows();
}

void TestMovementWindow::states()
{
    QFETCH(QString, window);
    insertMovement(window, 1, "Mercado", 10.0, QDate(2024, 3, 1));
    MovementWindow *w = open(window);
    QVERIFY(w);
    // While editing, the entry boxes and the save, cancel and type buttons are enabled, and the
    // browsing controls are disabled; when browsing it is the other way round. The date box also
    // needs the date to be unlocked, and the grid is enabled in both states.
    auto check = [&](bool editing, bool dateLocked) {
        QCOMPARE(w->isEditing(), editing);
        for (QWidget *c : std::initializer_list<QWidget *>{w->DBEdit3, w->DBLookupComboBox1,
                                                           w->DBEdit1, w->btnSalvar, w->btnSalvar2,
                                                           w->btnCancelar, w->btnTipo})
            QVERIFY2(c->isEnabled() == editing, qPrintable(c->objectName()));
        QCOMPARE(w->DBEdit2->isEnabled(), editing && !dateLocked);
        for (QWidget *c : std::initializer_list<QWidget *>{
                 w->btnNovo, w->btnExcluir, w->btnSair, w->txtBuscar, w->btnBuscar, w->btnMostrar})
            QVERIFY2(c->isEnabled() == !editing, qPrintable(c->objectName()));
        QCOMPARE(w->Novo1->isEnabled(), !editing);
        QVERIFY(w->DBGrid1->isEnabled());
    };
    check(false, false);

    // Inserting puts focus on the description box and fills the date with today.
    w->btnNovo->click();
    check(true, false);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit3);
    QCOMPARE(w->DBEdit2->maskedText(), QDate::currentDate().toString("dd/MM/yyyy"));
    // The new code is one above the highest stored code: with the single row of code 1, the new
    // row gets 2.
    QCOMPARE(w->movements().cache().value(0).toInt(), 2);

    // Cancelling discards the inserted row, so the cache holds the one stored movement again.
    w->btnCancelar->click();
    check(false, false);
    QCOMPARE(w->movements().cache().recordCount(), 1);

    // Changing an existing movement locks the date box, shows the stored date and asks nothing,
    // because a row is current.
    w->Alterar1->trigger();
    check(true, true);
    QCOMPARE(w->movements().cache().state(), TableCache::Edit);
    QCOMPARE(w->DBEdit2->maskedText(), QString("01/03/2024"));
    QVERIFY(ui::Dialogs::shown().isEmpty());
}

void TestMovementWindow::keysMoveAndSave_data()
{
    windows();
}

void TestMovementWindow::keysMoveAndSave()
{
    QFETCH(QString, window);
    const bool expense = window == "TFGasto";
    // A summary for April with an expense total of 77 shows that saving a March movement leaves
    // other months alone.
    m_f->db.exec("INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAIANO, CAIVALORGASTO) "
                 "VALUES (1, 4, 2024, 77)");
    MovementWindow *w = open(window);
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, "Conta de luz");
    // Return moves focus forward through description, type and value, while Down and Up below move
    // between the value and the date.
    QTest::keyClick(w->DBEdit3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->DBLookupComboBox1);
    QVERIFY(w->DBLookupComboBox1->selectKey(1));
    QTest::keyClick(w->DBLookupComboBox1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit1);
    QTest::keyClicks(w->DBEdit1, "150,75");
    QTest::keyClick(w->DBEdit1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit2);
    QTest::keyClick(w->DBEdit2, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit1);
    QTest::keyClick(w->DBEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit2);
    QCOMPARE(w->movements().cache().state(), TableCache::Insert);
    w->DBEdit2->selectAll();
    // Typed digits fill the date mask, so "15032024" reads as 15/03/2024; the value box takes a
    // comma as decimal separator.
    QTest::keyClicks(w->DBEdit2, "15032024");
    // F5 in an entry box saves the movement.
    QTest::keyClick(w->DBEdit2, Qt::Key_F5);

    // On failure, the message lists the texts of any error dialogs shown.
    QVERIFY2(ui::Dialogs::shown().isEmpty(),
             qPrintable(ui::Dialogs::texts(ui::Dialogs::Error).join('\n')));
    QVERIFY(!w->isEditing());
    const QString p = prefix(window);
    const QString t = table(window);
    QCOMPARE(m_f->db.scalar(QString("SELECT %1DESCRICAO FROM %2").arg(p, t)).toString(),
             QString("Conta de luz"));
    QCOMPARE(m_f->db.scalar(QString("SELECT %1TIPO FROM %2").arg(p, t)).toInt(), 1);
    // Month and year are derived from the typed date, giving 3 and 2024.
    QCOMPARE(m_f->db.scalar(QString("SELECT %1MES FROM %2").arg(p, t)).toInt(), 3);
    QCOMPARE(m_f->db.scalar(QString("SELECT %1ANO FROM %2").arg(p, t)).toInt(), 2024);
    // The March summary is created by the save: its available amount is −150.75 for an expense and
    // +150.75 for a receipt.
    QCOMPARE(m_f->db.scalar("SELECT CAIVALORDISPONIVEL FROM TCAIXAMES WHERE CAIMES = 3").toDouble(),
             expense ? -150.75 : 150.75);
    QCOMPARE(m_f->db.scalar("SELECT CAIVALORGASTO FROM TCAIXAMES WHERE CAIMES = 4").toDouble(),
             77.0);
    // The grid keeps the saved row, with the type's name.
    QCOMPARE(w->DBGrid1->model()->index(0, 1).data().toString(),
             QString(expense ? "Casa" : "Salário"));

    // Esc in an entry box leaves.
    w->Alterar1->trigger();
    QTest::keyClick(w->DBEdit1, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestMovementWindow::f1WhileEditingDoesNothing()
{
    insertMovement("TFGasto", 5, "Mercado", 10.0, QDate(2024, 3, 1));
    MovementWindow *w = open("TFGasto");
    QVERIFY(w);
    TableCache &c = w->movements().cache();
    // F1 on the grid starts an insert just as btnNovo does; the new code is 6, one above the
    // stored 5.
    QTest::keyClick(w->DBGrid1, Qt::Key_F1);
    QCOMPARE(c.state(), TableCache::Insert);
    QCOMPARE(c.value("GASCODIGO").toInt(), 6);
    QTest::keyClicks(w->DBEdit3, "Padaria");

    // A second F1 during the insert adds no row and leaves the typed text: two records in all,
    // none queued for the server.
    QTest::keyClick(w->DBEdit3, Qt::Key_F1);
    QCOMPARE(c.state(), TableCache::Insert);
    QCOMPARE(c.value("GASCODIGO").toInt(), 6);
    QCOMPARE(c.recordCount(), 2);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(w->DBEdit3->text(), QString("Padaria"));

    // Unlike changing from browsing, Alterar during an insert leaves the cache inserting and the
    // date box open.
    w->Alterar1->trigger(); // while inserting: the date stays open
    QVERIFY(w->DBEdit2->isEnabled());
    QCOMPARE(c.state(), TableCache::Insert);
}

void TestMovementWindow::closingWhileEditingAsks_data()
{
    QTest::addColumn<QString>("window");
    // "esc" presses Escape in the focused box; the other values queue that answer and then close
    // the window.
    QTest::addColumn<QString>("how"); // "esc", or the close box answered "sim", "nao", "cancelar"
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored"); // the description on the server afterwards
    QTest::newRow("TFGasto, Esc while inserting") << "TFGasto"
                                                  << "esc" << true << true << "Mercado";
    QTest::newRow("TFRecebimento, Esc while changing") << "TFRecebimento"
                                                       << "esc" << false << true << "Mercado";
    QTest::newRow("TFGasto, close box, Não while changing") << "TFGasto"
                                                            << "nao" << false << true << "Mercado";
    QTest::newRow("TFRecebimento, close box, Não while inserting")
        << "TFRecebimento"
        << "nao" << true << true << "Mercado";
    QTest::newRow("TFGasto, close box, Sim while changing")
        << "TFGasto"
        << "sim" << false << true << "PadariaMercado";
    QTest::newRow("TFRecebimento, close box, Cancelar while changing")
        << "TFRecebimento"
        << "cancelar" << false << false << "Mercado";
    // A new movement has no type yet: the save refuses, and the window stays.
    QTest::newRow("TFGasto, close box, Sim refused while inserting")
        << "TFGasto"
        << "sim" << true << false << "Mercado";
}

void TestMovementWindow::closingWhileEditingAsks()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(bool, inserting);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    insertMovement(window, 1, "Mercado", 10.0, QDate(2024, 3, 1));
    MovementWindow *w = open(window);
    QVERIFY(w);
    if (inserting)
        w->btnNovo->click();
    else
        w->Alterar1->trigger();
    // Home moves the cursor to the start of the box before typing, which is what makes the stored
    // text end up after the typed text when changing.
    QTest::keyClick(w->DBEdit3, Qt::Key_Home);
    QTest::keyClicks(w->DBEdit3, "Padaria");
    // Return moves focus on to the type box, which is where the Escape below is sent.
    QTest::keyClick(w->DBEdit3, Qt::Key_Return);
    if (how == "esc") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        // The answer is queued before close() so the question shown on closing takes it.
        ui::Dialogs::queueAnswer(how == "sim"   ? QMessageBox::Yes
                                 : how == "nao" ? QMessageBox::No
                                                : QMessageBox::Cancel);
        w->close();
    }

    // Escape leaves without asking; only the close box asks whether to save.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Question),
             how == "esc" ? QStringList{} : QStringList{"Salvar as alterações?"});
    // The only case that reaches a save without a type is answering Yes while inserting, and that
    // save is refused with a message.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             how == "sim" && inserting ? QStringList{"Preencha o campo 'Tipo'."} : QStringList{});
    QCOMPARE(w->isVisible(), !closed);
    TableCache &c = movementCache(window);
    if (closed) {
        // Destroying the window shows that its cache ends in browse state with nothing queued and
        // just the one stored record.
        m_f->window.reset();
        QCOMPARE(c.state(), TableCache::Browse);
        QCOMPARE(c.pendingCount(), 0);
        QCOMPARE(c.recordCount(), 1);
        // Another save on the cache sends nothing of it.
        c.applyUpdates();
    } else {
        // When the window stays open, it keeps editing with the typed text still in the
        // description box.
        QVERIFY(w->isEditing());
        QCOMPARE(c.state(), inserting ? TableCache::Insert : TableCache::Edit);
        QCOMPARE(w->DBEdit3->text(), inserting ? QString("Padaria") : QString("PadariaMercado"));
    }
    // Whatever the answer, the table never gains a second row.
    QCOMPARE(count(table(window)), 1);
    QCOMPARE(
        m_f->db.scalar(QString("SELECT %1DESCRICAO FROM %2").arg(prefix(window), table(window)))
            .toString(),
        stored);
}

void TestMovementWindow::blankDateDoesNotSave()
{
    MovementWindow *w = open("TFGasto");
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, "Mercado");
    QVERIFY(w->DBLookupComboBox1->selectKey(1));
    w->DBEdit1->setFocus();
    QTest::keyClicks(w->DBEdit1, "10,00");
    w->DBEdit2->setFocus();
    // With the date box emptied, F5 must end in one error dialog about an invalid date, while the
    // insert and the typed description remain.
    w->DBEdit2->clear();
    QTest::keyClick(w->DBEdit2, Qt::Key_F5);

    const QStringList errors = ui::Dialogs::texts(ui::Dialogs::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("não é uma data válida"), qPrintable(errors.first()));
    QVERIFY(w->isEditing());
    QCOMPARE(w->movements().cache().state(), TableCache::Insert);
    QCOMPARE(w->DBEdit3->text(), QString("Mercado"));
    QCOMPARE(count("TGASTO"), 0);
    // Neither the movement nor a month summary is written.
    QCOMPARE(count("TCAIXAMES"), 0);
}

void TestMovementWindow::emptyTypeOrValueIsRefused_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("typeChosen");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    // An empty "said" means the save must succeed without any message.
    QTest::addColumn<QString>("said"); // empty: saved
    QTest::newRow("TFGasto, no type") << "TFGasto" << false << "12,50"
                                      << "Mercado"
                                      << "Preencha o campo 'Tipo'.";
    QTest::newRow("TFRecebimento, no value") << "TFRecebimento" << true << ""
                                             << "Salario"
                                             << "Preencha o campo 'Valor'.";
    // With both type and value missing, only the type is reported, since the type is checked
    // before the value.
    QTest::newRow("TFGasto, neither: the type first") << "TFGasto" << false << ""
                                                      << "Mercado"
                                                      << "Preencha o campo 'Tipo'.";
    QTest::newRow("TFRecebimento, no type") << "TFRecebimento" << false << "3,00"
                                            << ""
                                            << "Preencha o campo 'Tipo'.";
    // The description may be empty, and a value of 0,00 still counts as a value.
    QTest::newRow("TFGasto, no description is fine") << "TFGasto" << true << "12,50"
                                                     << "" << QString();
    QTest::newRow("TFRecebimento, a value of zero is a value") << "TFRecebimento" << true << "0,00"
                                                               << "Acerto" << QString();
}

void TestMovementWindow::emptyTypeOrValueIsRefused()
{
    QFETCH(QString, window);
    QFETCH(bool, typeChosen);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(QString, said);
    MovementWindow *w = open(window);
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, description);
    if (typeChosen)
        QVERIFY(w->DBLookupComboBox1->selectKey(1));
    w->DBEdit1->setFocus();
    QTest::keyClicks(w->DBEdit1, value);
    w->DBEdit2->setFocus();
    w->DBEdit2->selectAll();
    QTest::keyClicks(w->DBEdit2, "15032024");
    QTest::keyClick(w->DBEdit2, Qt::Key_F5);

    // A refusal is a plain message and never an error dialog.
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             said.isEmpty() ? QStringList{} : QStringList{said});
    QCOMPARE(w->isEditing(), !said.isEmpty());
    if (said.isEmpty()) {
        QCOMPARE(count(table(window)), 1);
        return;
    }
    // Nothing posted; what was typed is still there, the focus on the box to fill.
    TableCache &c = w->movements().cache();
    QCOMPARE(c.state(), TableCache::Insert);
    QCOMPARE(c.pendingCount(), 0);
    QCOMPARE(w->DBEdit3->text(), description);
    QCOMPARE(w->DBEdit2->maskedText(), QString("15/03/2024"));
    // Focus goes to the box that needs filling: the type box for the type message, otherwise the
    // value box.
    QCOMPARE(QApplication::focusWidget(),
             said.contains("Tipo") ? static_cast<QWidget *>(w->DBLookupComboBox1) : w->DBEdit1);
    // A refused save writes neither the movement nor a summary row.
    QCOMPARE(count(table(window)), 0);
    QCOMPARE(count("TCAIXAMES"), 0);
}

void TestMovementWindow::savedRowStaysCurrent_data()
{
    windows();
}

void TestMovementWindow::savedRowStaysCurrent()
{
    QFETCH(QString, window);
    // Three movements with codes, amounts and March days 1, 2 and 3.
    for (int i = 1; i <= 3; ++i)
        insertMovement(window, i, QString("Item %1").arg(i), i, QDate(2024, 3, i));
    MovementWindow *w = open(window);
    QVERIFY(w);
    TableCache &c = w->movements().cache();
    ui::DBGrid *g = w->DBGrid1;
    // Clicking the second grid row makes code 2 current before it is changed.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(1, 0)).center());
    w->Alterar1->trigger();
    w->DBEdit1->selectAll();
    QTest::keyClicks(w->DBEdit1, "7,25");
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // After saving, the changed row is still the current one.
    QCOMPARE(c.currentRow(), 1);
    QCOMPARE(c.value(0).toInt(), 2);

    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, "Novo");
    QVERIFY(w->DBLookupComboBox1->selectKey(1));
    w->DBEdit1->setFocus();
    QTest::keyClicks(w->DBEdit1, "1,00");
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // The new movement gets code 4, one above the highest stored code 3. It becomes current in the
    // cache, and the grid's current row follows it.
    QCOMPARE(c.value(0).toInt(), 4);
    QCOMPARE(g->currentIndex().row(), c.currentRow());
}

void TestMovementWindow::refusedSummaryKeepsWhatWasTyped()
{
    // The server refuses every month summary, so no save can finish.
    m_f->db.exec("CREATE EXCEPTION SUMMARY_REFUSED 'Resumo do mês recusado'");
    // The trigger raises the exception on every insert or update of a month summary.
    m_f->db.exec("CREATE TRIGGER TCAIXAMES_REFUSE FOR TCAIXAMES BEFORE INSERT OR UPDATE AS "
                 "BEGIN EXCEPTION SUMMARY_REFUSED; END");
    // The trigger raises it whichever account the connection logs in with.
    m_f->db.exec("GRANT USAGE ON EXCEPTION SUMMARY_REFUSED TO TRIGGER TCAIXAMES_REFUSE");
    MovementWindow *w = open("TFGasto");
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, "Conta de luz");
    QVERIFY(w->DBLookupComboBox1->selectKey(1));
    w->DBEdit1->setFocus();
    QTest::keyClicks(w->DBEdit1, "150,75");
    w->DBEdit2->setFocus();
    w->DBEdit2->selectAll();
    QTest::keyClicks(w->DBEdit2, "15032024");
    // The movement and its month summary are sent together, so the refused summary must also keep
    // the movement out of the database.
    w->btnSalvar->click();

    const QStringList errors = ui::Dialogs::texts(ui::Dialogs::Error);
    QCOMPARE(errors.size(), 1);
    // The database's own message, without the engine's English around it.
    QCOMPARE(errors.first(), QString("O servidor recusou a gravação. Resumo do mês recusado\n"
                                     "Nenhuma alteração foi gravada."));
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    // Still in the edit state, holding what was typed, so that it can be saved later.
    QVERIFY(w->isEditing());
    QVERIFY(w->btnSalvar->isEnabled());
    QVERIFY(w->btnCancelar->isEnabled());
    QVERIFY(!w->btnNovo->isEnabled());
    QVERIFY(!w->Novo1->isEnabled());
    QVERIFY(w->DBEdit2->isEnabled());
    QVERIFY(w->movements().cache().isEditing());
    QCOMPARE(w->DBEdit3->text(), QString("Conta de luz"));
    QCOMPARE(w->DBLookupComboBox1->currentText(), QString("Casa"));
    QCOMPARE(w->DBEdit1->text(), QString("150,75"));
    QCOMPARE(w->DBEdit2->maskedText(), QString("15/03/2024"));
    // Neither the expense nor its month reached the server.
    QCOMPARE(count("TGASTO"), 0);
    QCOMPARE(count("TCAIXAMES"), 0);

    // Once the server takes summaries again, "Salvar" sends the movement that was kept, once.
    m_f->db.exec("ALTER TRIGGER TCAIXAMES_REFUSE INACTIVE");
    w->btnSalvar->click();
    // The count stays at 1: the second save shows no further dialog.
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    QVERIFY(!w->isEditing());
    QCOMPARE(count("TGASTO"), 1);
    QCOMPARE(m_f->db.scalar("SELECT GASDESCRICAO FROM TGASTO").toString(), QString("Conta de luz"));
    QCOMPARE(m_f->db.scalar("SELECT GASVALOR FROM TGASTO").toDouble(), 150.75);
    QCOMPARE(m_f->db.scalar("SELECT GASMES FROM TGASTO").toInt(), 3);
    // The March 2024 summary now holds the expense total of 150.75, sent once.
    QCOMPARE(
        m_f->db.scalar("SELECT CAIVALORGASTO FROM TCAIXAMES WHERE CAIMES = 3 AND CAIANO = 2024")
            .toDouble(),
        150.75);
}

void TestMovementWindow::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("yes");
    QTest::newRow("TFGasto, No") << "TFGasto" << false;
    QTest::newRow("TFGasto, Yes") << "TFGasto" << true;
    QTest::newRow("TFRecebimento, No") << "TFRecebimento" << false;
    QTest::newRow("TFRecebimento, Yes") << "TFRecebimento" << true;
}

void TestMovementWindow::deleteAsksFirst()
{
    QFETCH(QString, window);
    QFETCH(bool, yes);
    insertMovement(window, 1, "Mercado", 10.0, QDate(2024, 3, 1));
    MovementWindow *w = open(window);
    QVERIFY(w);
    // The confirmation's answer is queued before the delete button asks.
    ui::Dialogs::queueConfirm(yes);
    w->btnExcluir->click();

    const QList<ui::Dialogs::Shown> shown = ui::Dialogs::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, ui::Dialogs::Confirm);
    QCOMPARE(shown[0].caption, QString("Atenção"));
    QCOMPARE(shown[0].text, QString("Você realmente deseja excluir este registro ?"));
    // The confirmation defaults to No, so a stray Enter does not delete.
    QCOMPARE(shown[0].defaultButton, QMessageBox::No);
    QCOMPARE(count(table(window)), yes ? 0 : 1);
    QCOMPARE(w->movements().cache().recordCount(), yes ? 0 : 1);
    QCOMPARE(w->movements().cache().pendingCount(), 0);
    // Deleting writes the month's summary: the row appears with 0 available after the 10.00
    // movement is removed. Answering No writes no summary.
    QCOMPARE(count("TCAIXAMES"), yes ? 1 : 0);
    if (yes)
        QCOMPARE(m_f->db.scalar("SELECT CAIVALORDISPONIVEL FROM TCAIXAMES").toDouble(), 0.0);
    QVERIFY(!w->isEditing());
}

void TestMovementWindow::changeOrDeleteWithNothingShown_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("searched"); // a search that matches nothing, over one movement
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("said");
    // Eight rows: two windows, an empty table or a search that hides the one movement, and either
    // Alterar or Excluir.
    for (const char *window : {"TFGasto", "TFRecebimento"})
        for (bool searched : {false, true}) {
            const char *list = searched ? "search matching nothing" : "empty table";
            QTest::addRow("%s, %s, Alterar", window, list)
                << window << searched << true << "Não há registro para alterar.";
            QTest::addRow("%s, %s, Excluir", window, list)
                << window << searched << false << "Não há registro para excluir.";
        }
}

void TestMovementWindow::changeOrDeleteWithNothingShown()
{
    QFETCH(QString, window);
    QFETCH(bool, searched);
    QFETCH(bool, change);
    QFETCH(QString, said);
    if (searched)
        insertMovement(window, 1, "Mercado", 10.0, QDate(2024, 3, 1));
    MovementWindow *w = open(window);
    QVERIFY(w);
    if (searched)
        QTest::keyClicks(w->txtBuscar, "Padaria");
    QCOMPARE(w->DBGrid1->model()->rowCount(), 0);
    // Discards dialogs recorded while opening and searching, so only the dialog from the action
    // below is counted.
    ui::Dialogs::clearShown();

    if (change)
        w->Alterar1->trigger();
    else
        w->btnExcluir->click();

    // A plain message instead of a confirmation or a row without a code.
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    QCOMPARE(ui::Dialogs::shown()[0].kind, ui::Dialogs::Message);
    QCOMPARE(ui::Dialogs::shown()[0].text, said);
    QVERIFY(!w->isEditing());
    QVERIFY(w->btnNovo->isEnabled());
    QVERIFY(!w->movements().cache().isEditing());
    // A search also empties the cache's records, not only the grid.
    QCOMPARE(w->movements().cache().recordCount(), 0);
    QCOMPARE(w->movements().cache().pendingCount(), 0);
    QCOMPARE(count(table(window)), searched ? 1 : 0);
}

void TestMovementWindow::searchSurvivesClosing_data()
{
    windows();
}

void TestMovementWindow::searchSurvivesClosing()
{
    QFETCH(QString, window);
    insertMovement(window, 1, "Conta d'agua", 1.0, QDate(2024, 1, 1));
    insertMovement(window, 2, "Conta de luz", 1.0, QDate(2024, 1, 1));
    insertMovement(window, 3, "Mercado", 1.0, QDate(2024, 1, 1));
    MovementWindow *w = open(window);
    QVERIFY(w);
    // The search text may contain a quote; "d'a" matches only "Conta d'agua".
    QTest::keyClicks(w->txtBuscar, "d'a");
    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);
    QCOMPARE(w->DBGrid1->model()->index(0, 0).data().toString(), QString("Conta d'agua"));
    w->txtBuscar->clear();
    QCOMPARE(w->DBGrid1->model()->rowCount(), 3);
    // Clearing the box shows all rows but leaves a filter with an empty pattern in place rather
    // than removing it.
    QVERIFY(w->movements().cache().isFiltered());
    QVERIFY(w->movements().cache().filter().endsWith("LIKE UPPER('%%'))"));
    // The search ignores case: "LUZ" matches "Conta de luz".
    QTest::keyClicks(w->txtBuscar, "LUZ");
    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);
    w->close();

    w = open(window);
    QVERIFY(w);
    // On reopening, the search box is empty but the last search still filters the grid to one row.
    QVERIFY(w->txtBuscar->text().isEmpty());
    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);
    QCOMPARE(w->DBGrid1->model()->index(0, 0).data().toString(), QString("Conta de luz"));
    // A new movement saved meanwhile does not lift the search.
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit3, "Padaria");
    QVERIFY(w->DBLookupComboBox1->selectKey(1));
    w->DBEdit1->setFocus();
    QTest::keyClicks(w->DBEdit1, "1,00");
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // "Padaria" does not match the "LUZ" search, so the saved movement stays hidden.
    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);

    w->btnMostrar->click();
    QCOMPARE(w->DBGrid1->model()->rowCount(), 4);
    QVERIFY(!w->movements().cache().isFiltered());
}

void TestMovementWindow::rowStaysWhileEditing()
{
    for (int i = 1; i <= 3; ++i)
        insertMovement("TFGasto", i, QString("Item %1").arg(i), i, QDate(2024, 3, i));
    MovementWindow *w = open("TFGasto");
    QVERIFY(w);
    TableCache &c = w->movements().cache();
    // The first row is current after opening, so this changes code 1.
    w->Alterar1->trigger();
    w->DBEdit1->selectAll();
    QTest::keyClicks(w->DBEdit1, "7,25");
    ui::DBGrid *g = w->DBGrid1;
    const QPoint thirdRow = g->visualRect(g->model()->index(2, 0)).center();
    // While editing, clicking, double-clicking and pressing Down in the grid all leave the edited
    // row current and the edit unsent.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, thirdRow);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, thirdRow);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(c.currentRow(), 0);
    QCOMPARE(c.state(), TableCache::Edit);
    QCOMPARE(c.pendingCount(), 0);

    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(m_f->db.scalar("SELECT GASVALOR FROM TGASTO WHERE GASCODIGO = 1").toDouble(), 7.25);
    // All three movements are in March 2024, so the expense total is 7.25 + 2 + 3 = 12.25.
    QCOMPARE(m_f->db.scalar("SELECT CAIVALORGASTO FROM TCAIXAMES").toDouble(), 12.25);

    // Browsing, a click moves and a double-click changes the clicked row.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, thirdRow);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, thirdRow);
    QCOMPARE(c.currentRow(), 2);
    QCOMPARE(c.state(), TableCache::Edit);
    QVERIFY(!w->DBEdit2->isEnabled());
}

void TestMovementWindow::typeButtonOpensRegister_data()
{
    windows();
}

void TestMovementWindow::typeButtonOpensRegister()
{
    QFETCH(QString, window);
    MovementWindow *w = open(window);
    QVERIFY(w);
    // The script runs in each modal dialog shown: it starts a new type, types its description,
    // saves with F5 and closes the dialog.
    test::ModalScript modal([](QDialog *d) {
        auto *r = qobject_cast<RegisterWindow *>(d);
        QVERIFY(r);
        r->btnNovo->click();
        QTest::keyClicks(r->boxes[1], "Novo tipo");
        QTest::keyClick(r->boxes[1], Qt::Key_F5);
        d->close();
    });
    // The type button is enabled only while editing, so an insert is started first.
    w->btnNovo->click();
    const int before = w->DBLookupComboBox1->count();
    w->btnTipo->click();

    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(modal.classNames(), QStringList{window == "TFGasto" ? "lx::finance::TFTipoGasto"
                                                                 : "lx::finance::TFTipoEntrada"});
    // QTRY waits until the dialog is deleted; its global pointer is then null as well.
    QTRY_VERIFY(modal.shown[0].isNull()); // closed and freed
    if (window == "TFGasto")
        QVERIFY(FTipoGasto.isNull());
    else
        QVERIFY(FTipoEntrada.isNull());
    // The saved type is added to the open window's type box with code 2, one above the seeded 1,
    // and the insert goes on.
    QCOMPARE(w->DBLookupComboBox1->count(), before + 1);
    QVERIFY(w->DBLookupComboBox1->selectKey(2));
    QVERIFY(w->isEditing());
    QCOMPARE(w->movements().cache().state(), TableCache::Insert);
}

void TestMovementWindow::menuOpensWindows_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("className");
    QTest::newRow("btnGasto") << "btnGasto"
                              << "lx::finance::TFGasto";
    QTest::newRow("InformarGasto1") << "InformarGasto1"
                                    << "lx::finance::TFGasto";
    QTest::newRow("btnRecebimento") << "btnRecebimento"
                                    << "lx::finance::TFRecebimento";
    QTest::newRow("InformarEntrada1") << "InformarEntrada1"
                                      << "lx::finance::TFRecebimento";
    QTest::newRow("CadastrodeTiposdeGastos1") << "CadastrodeTiposdeGastos1"
                                              << "lx::finance::TFTipoGasto";
    QTest::newRow("CadastrodeTiposdeEntradas1") << "CadastrodeTiposdeEntradas1"
                                                << "lx::finance::TFTipoEntrada";
}

void TestMovementWindow::menuOpensWindows()
{
    QFETCH(QString, source);
    QFETCH(QString, className);
    // The main window makes its own data module.
    m_f->window.reset();
    m_f->dm.reset();
    TFMenu menu(m_f->db.aliasFile(), "/nonexistent/");
    test::ModalScript modal([](QDialog *d) {
        QVERIFY(d->isVisible());
        d->close();
    });
    // A source is looked up first as a tool button and otherwise as a menu action, both by object
    // name.
    if (auto *b = menu.findChild<QToolButton *>(source)) {
        QVERIFY(b->isEnabled());
        b->click();
    } else {
        auto *a = menu.findChild<QAction *>(source);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
    }
    QCOMPARE(modal.classNames(), QStringList{className});
    QDialog *opened = modal.shown[0];
    QVERIFY(opened);
    // The opened window is a child of the menu and is one of the four global window pointers.
    QCOMPARE(opened->parent(), &menu);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    const QList<QDialog *> variables{FGasto.data(), FRecebimento.data(), FTipoGasto.data(),
                                     FTipoEntrada.data()};
    QVERIFY(variables.contains(opened));
}

int main(int argc, char **argv)
{
    // The windows need a QApplication, which initTestCase casts back from the core instance.
    QApplication app(argc, argv);
    TestMovementWindow tests;
    return test::runTests(tests, argc, argv);
}

#include "tst_movementwindow.moc"
