/*
 * Drives the appointments window through its buttons, shortcut keys, tabs and grid against a live
 * test server. Each test builds its own agendatest::Fixture, seeds rows straight on the server,
 * and opens the window as the main window's button does. ui::Dialogs records each message,
 * confirmation and question shown, and queueConfirm/queueAnswer supply replies, so the tests check
 * prompts without a person clicking. The checks compare the window's widgets, the data module's
 * TBCOMPROMISSO cache and the server's row count.
 */
#include "agenda/agendadata.h"
#include "agenda/tfcompromissos.h"
#include "agenda/tffiltrorelatoriocompromissos.h"
#include "agenda/tflogin.h"
#include "agenda/tfprincipal.h"
#include "db/tablecache.h"
#include "support/agendafixture.h"
#include "support/modal.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dbmemo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/maskedit.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
/// The appointments window as the main window's button opens it, shown and active.
TFCompromissos *open(Fx &f)
{
    // The modal script exists only while the window is being opened.
    test::ModalScript modal;
    TFCompromissos *w = agendatest::openAppointments(f, modal);
    // showActive() runs only when a window came back, so the caller's QVERIFY(w) reports the
    // failure instead of a crash here.
    if (w)
        agendatest::showActive(w);
    return w;
}

TableCache &cacheOf(Fx &f)
{
    // The data module's appointment cache, the one the window's boxes and grid show.
    return *f.dm().TBCOMPROMISSO;
}

QStringList shownTitles(Fx &f)
{
    // Titles of the rows the cache shows now, so a filter in force changes the list.
    return agendatest::columnTexts(cacheOf(f), "TITULO");
}

void addThree(Fx &f)
{
    // Codes 1 to 3 go straight to the server. Reunião and Revisão do carro share 10/03/2024, which
    // the date searches rely on.
    f.addAppointment(1, "Reunião", QDate(2024, 3, 10), QTime(9, 0));
    f.addAppointment(2, "Dentista", QDate(2024, 3, 11), QTime(14, 0));
    f.addAppointment(3, "Revisão do carro", QDate(2024, 3, 10), QTime(16, 30));
}

int count(Fx &f)
{
    // Counts on the server, independent of what the cache holds or has pending.
    return f.db.scalar("select count(*) from TCOMPROMISSO").toInt();
}
} // namespace

class TstCompromissos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void states_data();
    void states();
    void showReadsAfreshUnfiltered();
    void newOnEmptyTableAndSave();
    void saveRefusedStaysEditing();
    void deleteAsksWithNoAsDefault_data();
    void deleteAsksWithNoAsDefault();
    void emptyListChangeOrDelete_data();
    void emptyListChangeOrDelete();
    void titleSearchFollowsTheText_data();
    void titleSearchFollowsTheText();
    void dateSearchOnEnterOrDown_data();
    void dateSearchOnEnterOrDown();
    void dateSearchBadDate_data();
    void dateSearchBadDate();
    void doubleClickReturnsToChosen();
    void shortcuts_data();
    void shortcuts();
    void searchTabClosedWhileEditing();
    void keysFromSearchTab_data();
    void keysFromSearchTab();
    void closingWhileEditingAsks_data();
    void closingWhileEditingAsks();
    void printOpensFilter();
    void todayListAfterReopen();
};

void TstCompromissos::initTestCase()
{
    if (lx::test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstCompromissos::layout()
{
    // The window must open on "Cadastro" (TabSheet2), as a child of the main window.
    Fx f;
    TFCompromissos *w = open(f);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Compromissos"));
    QCOMPARE(w->parent(), f.program->FPrincipal);
    QCOMPARE(w->PageControl1->count(), 2);
    QCOMPARE(w->PageControl1->tabText(0), QString("Cadastro"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Consulta"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QCOMPARE(w->DBEdit4->editMask(), masks::date);
    QCOMPARE(w->DBEdit5->editMask(), masks::time);
    QCOMPARE(w->txtData->editMask(), masks::date);
    // An empty date box still shows its separators, so its masked text is "  /  /    " and not an
    // empty string.
    QCOMPARE(w->txtData->maskedText(), QString("  /  /    "));
    QCOMPARE(w->DBMemo1->dataField(), QString("DESCRICAO"));
    QCOMPARE(w->btnImprimir->text(), QString("Imprimir Compromissos"));
    QStringList headers;
    for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
        headers << w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Título", "Descrição", "Data", "Horário"}));
    // The shortcuts are hidden: the window has no menu bar, only actions.
    const QList<QAction *> actions = w->actions();
    QStringList keys;
    for (QAction *a : actions)
        keys << a->text() + "=" + a->shortcut().toString();
    QCOMPARE(keys, (QStringList{"Novo=F1", "Alterar=F2", "Salvar=F5", "Cancelar=Esc",
                                "Excluir=Shift+Del", "Consultar=F8", "Sair=F4"}));
}

void TstCompromissos::states_data()
{
    // An empty start means browsing; otherwise it names the button clicked before checking.
    QTest::addColumn<QString>("start");
    QTest::newRow("browse") << "";
    QTest::newRow("new") << "Novo";
    QTest::newRow("change") << "Alterar";
}

void TstCompromissos::states()
{
    QFETCH(QString, start);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    if (start == "Novo")
        w->btnNovo->click();
    else if (start == "Alterar")
        w->btnAlterar->click();
    const bool editing = !start.isEmpty();
    QCOMPARE(cacheOf(f).isEditing(), editing);
    // While editing, only the edit boxes, Salvar and Cancelar are enabled. While browsing, exactly
    // these are disabled.
    for (QWidget *c : QList<QWidget *>{w->DBEdit2, w->DBEdit4, w->DBEdit5, w->DBMemo1, w->btnSalvar,
                                       w->btnCancelar})
        QVERIFY2(c->isEnabled() == editing, qPrintable(c->objectName()));
    for (QWidget *c : QList<QWidget *>{w->btnNovo, w->btnAlterar, w->btnExcluir, w->btnConsultar,
                                       w->btnImprimir, w->btnSair, w->DBNavigator1})
        QVERIFY2(c->isEnabled() != editing, qPrintable(c->objectName()));
    // The code box stays disabled in every state; the code comes from the server.
    QVERIFY(!w->DBEdit1->isEnabled());
    // The search tab is blocked during an edit.
    QCOMPARE(w->PageControl1->isTabEnabled(1), !editing);
    if (editing)
        QCOMPARE(QApplication::focusWidget(), w->DBEdit2);
}

void TstCompromissos::showReadsAfreshUnfiltered()
{
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    // Each key filters as it is typed, so "dent" leaves Dentista alone.
    QTest::keyClicks(w->txtTitulo, "dent");
    QCOMPARE(shownTitles(f), QStringList{"Dentista"});
    // Closed on the search tab with its filter on.
    w->close();

    // This is added while the window is closed, so only a fresh read on reopening can show it.
    f.addAppointment(4, "Feira", QDate(2024, 3, 12), QTime(7, 0));
    w = open(f);
    QVERIFY(w);
    QVERIFY(!cacheOf(f).isFiltered());
    QCOMPARE(shownTitles(f), (QStringList{"Reunião", "Dentista", "Revisão do carro", "Feira"}));
    // Reopening shows the first row and stays browsing, not on the row the search left current.
    QCOMPARE(w->DBEdit2->text(), QString("Reunião"));
    QVERIFY(!w->isEditing());
}

void TstCompromissos::newOnEmptyTableAndSave()
{
    Fx f;
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnNovo->click();
    // On an empty table the first code is 1.
    QCOMPARE(w->DBEdit1->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), w->DBEdit2);

    QTest::keyClicks(w->DBEdit2, "Dentista");
    // Return moves focus on to the date box, and Down below moves it on to the time box.
    QTest::keyClick(w->DBEdit2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit4);
    // The mask adds the slashes, so typing the digits gives 10/03/2024.
    QTest::keyClicks(w->DBEdit4, "10032024");
    QTest::keyClick(w->DBEdit4, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit5);
    QTest::keyClicks(w->DBEdit5, "0930");
    // Up goes back to the previous box.
    QTest::keyClick(w->DBEdit5, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit4);
    w->DBMemo1->setFocus();
    QTest::keyClicks(w->DBMemo1, "Levar exames");
    QTest::keyClick(w->DBMemo1, Qt::Key_Return); // a new line, not the next box
    QTest::keyClicks(w->DBMemo1, "antigos");
    QCOMPARE(QApplication::focusWidget(), w->DBMemo1);

    // F5 saves from any box; with no dialog shown, the save went through without a message.
    QTest::keyClick(w->DBMemo1, Qt::Key_F5);
    QVERIFY(!w->isEditing());
    QCOMPARE(cacheOf(f).state(), TableCache::Browse);
    QCOMPARE(Dialogs::shown().size(), 0);
    QCOMPARE(f.db.scalar("select TITULO || '|' || DESCRICAO from TCOMPROMISSO where CODIGO = 1")
                 .toString(),
             QString("Dentista|Levar exames\nantigos"));
    QCOMPARE(f.db.scalar("select DATA from TCOMPROMISSO").toDate(), QDate(2024, 3, 10));
    QCOMPARE(f.db.scalar("select HORA from TCOMPROMISSO").toTime(), QTime(9, 30));

    // The next code follows the server's highest.
    f.addAppointment(7, "Outro", QDate(2024, 3, 10), QTime(8, 0));
    w->btnNovo->click();
    QCOMPARE(w->DBEdit1->text(), QString("8"));
    w->btnCancelar->click();
    // Outro is still absent after the save, so the save did not read the table again.
    QCOMPARE(shownTitles(f), QStringList{"Dentista"}); // not read again by the save
}

void TstCompromissos::saveRefusedStaysEditing()
{
    Fx f;
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit2, "Dentista");
    // The server refuses the row.
    f.db.exec("CREATE EXCEPTION APPOINTMENT_REFUSED 'refused'");
    // The trigger makes the server refuse every insert, so Salvar fails on the server side.
    f.db.exec("CREATE TRIGGER TCOMPROMISSO_REFUSE FOR TCOMPROMISSO BEFORE INSERT AS "
              "BEGIN EXCEPTION APPOINTMENT_REFUSED; END");
    // The trigger raises it whichever account the connection logs in with.
    f.db.exec("GRANT USAGE ON EXCEPTION APPOINTMENT_REFUSED TO TRIGGER TCOMPROMISSO_REFUSE");
    w->btnSalvar->click();
    // A refused save shows exactly one error and leaves the window, the cache and the typed title
    // as they were, still editing.
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 1);
    QVERIFY(w->isEditing());
    QVERIFY(w->btnSalvar->isEnabled());
    QVERIFY(cacheOf(f).isEditing());
    QCOMPARE(w->DBEdit2->text(), QString("Dentista"));
    w->btnCancelar->click();
    QVERIFY(!w->isEditing());
    // Cancelar drops the refused row, so nothing reached the server.
    QCOMPARE(count(f), 0);
}

void TstCompromissos::deleteAsksWithNoAsDefault_data()
{
    // "left" is the titles shown afterwards, in code order.
    QTest::addColumn<int>("answer"); // -1: Enter, the default button
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Enter keeps it") << -1 << QStringList{"Reunião", "Dentista", "Revisão do carro"};
    QTest::newRow("No keeps it") << 0 << QStringList{"Reunião", "Dentista", "Revisão do carro"};
    QTest::newRow("Yes deletes it") << 1 << QStringList{"Reunião", "Revisão do carro"};
}

void TstCompromissos::deleteAsksWithNoAsDefault()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    // Moves to Dentista, so the deletion aims at the second row.
    w->DBNavigator1->click(ui::DBNavigator::Next);
    // With -1 nothing is queued, and the confirmation ends on its default button, as Enter would.
    if (answer >= 0)
        Dialogs::queueConfirm(answer == 1);
    w->btnExcluir->click();
    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown asked = Dialogs::shown().first();
    QCOMPARE(asked.kind, Dialogs::Confirm);
    QCOMPARE(asked.caption, QString("Atenção"));
    QCOMPARE(asked.text, QString("Você realmente deseja excluir este registro ?"));
    // No is the default button, so a stray Enter keeps the record.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(shownTitles(f), left);
    QCOMPARE(count(f), left.size());
    // pendingCount() of 0 means that whatever was decided is already on the server, with nothing
    // left waiting.
    QCOMPARE(cacheOf(f).pendingCount(), 0);
}

void TstCompromissos::emptyListChangeOrDelete_data()
{
    // "button" is the object name, looked up with findChild; "filtered" means rows exist but the
    // search matches none.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QString>("message");
    QTest::newRow("change, empty table")
        << "btnAlterar" << false << "Não há registro para alterar.";
    QTest::newRow("delete, empty table")
        << "btnExcluir" << false << "Não há registro para excluir.";
    QTest::newRow("change, search matches nothing")
        << "btnAlterar" << true << "Não há registro para alterar.";
    QTest::newRow("delete, search matches nothing")
        << "btnExcluir" << true << "Não há registro para excluir.";
}

void TstCompromissos::emptyListChangeOrDelete()
{
    QFETCH(QString, button);
    QFETCH(bool, filtered);
    QFETCH(QString, message);
    Fx f;
    if (filtered)
        addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    if (filtered) {
        w->btnConsultar->click();
        QTest::keyClicks(w->txtTitulo, "xyz");
        QCOMPARE(cacheOf(f).recordCount(), 0);
    }
    // The button is found by its object name, so both rows of each kind go through the same code.
    w->findChild<QToolButton *>(button)->click();
    QCOMPARE(Dialogs::texts(Dialogs::Message), QStringList{message});
    // With no record there is only a message; no deletion is ever confirmed.
    QCOMPARE(Dialogs::texts(Dialogs::Confirm), QStringList{});
    QVERIFY(!w->isEditing());
    QCOMPARE(cacheOf(f).state(), TableCache::Browse);
    QCOMPARE(count(f), filtered ? 3 : 0);
    // The empty search result stays on show.
    QCOMPARE(w->PageControl1->currentWidget(), filtered ? w->TabSheet3 : w->TabSheet2);
    QCOMPARE(cacheOf(f).recordCount(), 0);
}

void TstCompromissos::titleSearchFollowsTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every key counts") << "reu" << QStringList{"Reunião"};
    QTest::newRow("two keys") << "re" << QStringList{"Reunião", "Revisão do carro"};
    QTest::newRow("any case, anywhere") << "CARRO" << QStringList{"Revisão do carro"};
    // No title holds "d'a", and the quote must not raise an error; it simply matches nothing.
    QTest::newRow("a quote") << "d'a" << QStringList{};
}

void TstCompromissos::titleSearchFollowsTheText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    QCOMPARE(QApplication::focusWidget(), w->txtTitulo);
    QTest::keyClicks(w->txtTitulo, typed);
    QCOMPARE(w->txtTitulo->text(), typed);
    // The last key typed is part of the text searched for.
    QCOMPARE(cacheOf(f).filter(), Appointments::titleFilter(typed));
    QCOMPARE(shownTitles(f), expected);
    QCOMPARE(w->DBGrid1->model()->rowCount(), expected.size());
    // Enter adds nothing, since the list already follows the text.
    QTest::keyClick(w->txtTitulo, Qt::Key_Enter);
    QCOMPARE(shownTitles(f), expected);

    // Clearing the box shows every appointment again.
    w->txtTitulo->selectAll();
    // With the box emptied the title filter matches every row, so the grid shows all three again.
    QTest::keyClick(w->txtTitulo, Qt::Key_Backspace);
    QCOMPARE(w->DBGrid1->model()->rowCount(), 3);
    QCOMPARE(shownTitles(f), (QStringList{"Reunião", "Dentista", "Revisão do carro"}));
    QVERIFY(Dialogs::shown().isEmpty());

    // Showing "Cadastro" switches the search off.
    QTest::keyClicks(w->txtTitulo, typed);
    // Index 0 is "Cadastro". Showing it drops the filter even though the box still holds text.
    w->PageControl1->setCurrentIndex(0);
    QVERIFY(!cacheOf(f).isFiltered());
    QCOMPARE(cacheOf(f).recordCount(), 3);
}

void TstCompromissos::dateSearchOnEnterOrDown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"Reunião", "Dentista", "Revisão do carro"};
    const QStringList day{"Reunião", "Revisão do carro"};
    // Return, keypad Enter and Down run the date search and keep the two appointments on 10/03. Up
    // and Left leave the list whole.
    QTest::newRow("Enter") << int(Qt::Key_Return) << day;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << day;
    QTest::newRow("Down") << int(Qt::Key_Down) << day;
    QTest::newRow("Up does nothing") << int(Qt::Key_Up) << all;
    QTest::newRow("Left does nothing") << int(Qt::Key_Left) << all;
}

void TstCompromissos::dateSearchOnEnterOrDown()
{
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    w->txtData->setFocus();
    QTest::keyClicks(w->txtData, "10032024");
    QCOMPARE(w->txtData->maskedText(), QString("10/03/2024"));
    // Typing alone never filters by date; only the keys above do.
    QVERIFY(!cacheOf(f).isFiltered());
    QTest::keyClick(w->txtData, Qt::Key(key));
    QCOMPARE(shownTitles(f), expected);
    QCOMPARE(Dialogs::shown().size(), 0);
}

void TstCompromissos::dateSearchBadDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The digits pass through the date mask, so the message quotes the masked text: an empty box
    // is the bare separators, and "1003" leaves the year blank.
    QTest::newRow("no such day") << "31022024"
                                 << "'31/02/2024' não é uma data válida.";
    QTest::newRow("box left empty") << ""
                                    << "'  /  /    ' não é uma data válida.";
    QTest::newRow("year left out") << "1003"
                                   << "'10/03/    ' não é uma data válida.";
}

void TstCompromissos::dateSearchBadDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    // The title filter set here must survive the failed date search.
    QTest::keyClicks(w->txtTitulo, "re");
    const QString filter = cacheOf(f).filter();
    w->txtData->setFocus();
    QTest::keyClicks(w->txtData, typed);
    QTest::keyClick(w->txtData, Qt::Key_Return);
    // Exactly one error, whose text quotes the box as the mask shows it.
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{message});
    // Nothing filtered: the title search's list stays on show.
    QCOMPARE(cacheOf(f).filter(), filter);
    QCOMPARE(shownTitles(f), (QStringList{"Reunião", "Revisão do carro"}));
    QVERIFY(w->isVisible());
}

void TstCompromissos::doubleClickReturnsToChosen()
{
    Fx f;
    addThree(f);
    // Feira has no "re", so the filtered list holds codes 1 and 3 only.
    f.addAppointment(4, "Feira", QDate(2024, 3, 12), QTime(7, 0));
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    QTest::keyClicks(w->txtTitulo, "re");
    QCOMPARE(w->DBGrid1->model()->rowCount(), 2);
    // The second row of the filtered list: not the first appointment of either list.
    const QRect second = w->DBGrid1->visualRect(w->DBGrid1->model()->index(1, 0));
    // A single click first makes the row current; the double-click then acts on it.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, second.center());

    // The double-click goes back to "Cadastro" on the chosen appointment, code 3, with the filter
    // off.
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QCOMPARE(w->DBEdit2->text(), QString("Revisão do carro"));
    QCOMPARE(w->DBEdit1->text(), QString("3"));
    QVERIFY(!cacheOf(f).isFiltered());

    // The navigator walks through all appointments again.
    w->DBNavigator1->click(ui::DBNavigator::First);
    QStringList walked{w->DBEdit2->text()};
    // Next is disabled on the last row, which ends the walk; the four rows come in code order.
    while (w->DBNavigator1->button(ui::DBNavigator::Next)->isEnabled()) {
        w->DBNavigator1->click(ui::DBNavigator::Next);
        walked << w->DBEdit2->text();
    }
    QCOMPARE(walked, (QStringList{"Reunião", "Dentista", "Revisão do carro", "Feira"}));
}

void TstCompromissos::shortcuts_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("outcome");
    // outcome: state, tab, rows in the cache, window open, boxes asked
    QTest::newRow("F1 in browse: new")
        << false << QKeySequence(Qt::Key_F1) << "Insert Cadastro 4 open 0";
    QTest::newRow("F1 in edit: nothing")
        << true << QKeySequence(Qt::Key_F1) << "Insert Cadastro 4 open 0";
    QTest::newRow("F2 in browse: change")
        << false << QKeySequence(Qt::Key_F2) << "Edit Cadastro 3 open 0";
    QTest::newRow("F5 in browse: nothing")
        << false << QKeySequence(Qt::Key_F5) << "Browse Cadastro 3 open 0";
    QTest::newRow("F5 in edit: save")
        << true << QKeySequence(Qt::Key_F5) << "Browse Cadastro 4 open 0";
    QTest::newRow("Esc in edit: cancel")
        << true << QKeySequence(Qt::Key_Escape) << "Browse Cadastro 3 open 0";
    QTest::newRow("Esc in browse: nothing")
        << false << QKeySequence(Qt::Key_Escape) << "Browse Cadastro 3 open 0";
    // Shift+Del asks for confirmation. With nothing queued the default No keeps all three rows,
    // and one box counts as asked.
    QTest::newRow("Shift+Del in browse: asks")
        << false << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << "Browse Cadastro 3 open 1";
    QTest::newRow("Shift+Del in edit: nothing")
        << true << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << "Insert Cadastro 4 open 0";
    QTest::newRow("F8 in browse: search tab")
        << false << QKeySequence(Qt::Key_F8) << "Browse Consulta 3 open 0";
    QTest::newRow("F8 in edit: nothing")
        << true << QKeySequence(Qt::Key_F8) << "Insert Cadastro 4 open 0";
    // F4 closes only while browsing; while editing every key but F5 and Esc does nothing.
    QTest::newRow("F4 in browse: closes")
        << false << QKeySequence(Qt::Key_F4) << "Browse Cadastro 3 closed 0";
    QTest::newRow("F4 in edit: nothing")
        << true << QKeySequence(Qt::Key_F4) << "Insert Cadastro 4 open 0";
}

void TstCompromissos::shortcuts()
{
    QFETCH(bool, editing);
    QFETCH(QKeySequence, key);
    QFETCH(QString, outcome);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    // Closing by F4 may destroy the window. The guard turns null, so the outcome is read without
    // touching w.
    QPointer<TFCompromissos> alive(w);
    // In browse the keys go to a button and in edit to the title box, so each shortcut is sent
    // from a focused child of the window.
    QWidget *target = w->btnNovo;
    if (editing) {
        w->btnNovo->click();
        QTest::keyClicks(w->DBEdit2, "Feira");
        target = w->DBEdit2;
    }
    QTest::keySequence(target, key);
    TableCache &c = cacheOf(f);
    const QString got =
        QStringList{
            QString::fromLatin1(QMetaEnum::fromType<TableCache::State>().valueToKey(c.state())),
            alive ? w->PageControl1->tabText(w->PageControl1->currentIndex()) : "Cadastro",
            QString::number(c.recordCount()), alive && w->isVisible() ? "open" : "closed",
            QString::number(Dialogs::shown().size())}
            .join(' ');
    QCOMPARE(got, outcome);
}

void TstCompromissos::searchTabClosedWhileEditing()
{
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnAlterar->click();
    // End moves past "Reunião", so the text is appended to the title.
    QTest::keyClick(w->DBEdit2, Qt::Key_End);
    QTest::keyClicks(w->DBEdit2, " (adiada)");
    QTabBar *bar = w->PageControl1->tabBar();
    // Clicking the disabled "Consulta" tab must leave the edit on "Cadastro", with nothing posted.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QCOMPARE(cacheOf(f).state(), TableCache::Edit);
    QCOMPARE(cacheOf(f).pendingCount(), 0);
    w->btnSalvar->click();
    QCOMPARE(f.db.scalar("select TITULO from TCOMPROMISSO where CODIGO = 1").toString(),
             QString("Reunião (adiada)"));
    // The search tab is enabled again once the save ends the edit.
    QVERIFY(w->PageControl1->isTabEnabled(1));
}

void TstCompromissos::keysFromSearchTab_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("state");
    // "shown" reads code, title and row count. F1 gives code 4, an empty title and four rows
    // counting the new one.
    QTest::addColumn<QString>("shown");
    // Editing needs "Cadastro": F2 changes the appointment chosen in the filtered list, F1
    // starts a new one on the whole list.
    QTest::newRow("F2 changes the chosen row") << QKeySequence(Qt::Key_F2) << "Edit"
                                               << "3 Revisão do carro 3";
    QTest::newRow("F1 starts a new row") << QKeySequence(Qt::Key_F1) << "Insert"
                                         << "4  4";
}

void TstCompromissos::keysFromSearchTab()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, state);
    QFETCH(QString, shown);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnConsultar->click();
    QTest::keyClicks(w->txtTitulo, "re");
    // The filtered list holds codes 1 and 3, so its second row is code 3.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    QCOMPARE(cacheOf(f).value("CODIGO").toInt(), 3);
    // The key comes from the search box: the window must switch to "Cadastro" and drop the filter
    // before editing.
    QTest::keySequence(w->txtTitulo, key);
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QVERIFY(!cacheOf(f).isFiltered());
    QCOMPARE(QString::fromLatin1(
                 QMetaEnum::fromType<TableCache::State>().valueToKey(cacheOf(f).state())),
             state);
    QCOMPARE(QStringList({w->DBEdit1->text(), w->DBEdit2->text(),
                          QString::number(cacheOf(f).recordCount())})
                 .join(' '),
             shown);
    w->btnSalvar->click();
    // Saving the new row with an empty title still adds it on the server; a change keeps three
    // rows.
    QCOMPARE(count(f), state == "Insert" ? 4 : 3);
    QVERIFY(!w->isEditing());
}

void TstCompromissos::closingWhileEditingAsks_data()
{
    // "closed" is whether the window ends hidden; "rows" is counted on the server.
    QTest::addColumn<QString>("how"); // "esc", or the close box answered "sim", "nao", "cancelar"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("rows"); // on the server afterwards
    QTest::newRow("Esc cancels") << "esc" << false << 3;
    // Não discards the new row and lets the window close; Sim saves it first; Cancelar keeps the
    // window open and editing.
    QTest::newRow("close box, Não") << "nao" << true << 3;
    QTest::newRow("close box, Sim") << "sim" << true << 4;
    QTest::newRow("close box, Cancelar") << "cancelar" << false << 3;
}

void TstCompromissos::closingWhileEditingAsks()
{
    QFETCH(QString, how);
    QFETCH(bool, closed);
    QFETCH(int, rows);
    Fx f;
    addThree(f);
    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit2, "Feira");
    if (how == "esc") {
        // Here Esc is "Cancelar": the window stays, browsing.
        QTest::keyClick(w->DBEdit2, Qt::Key_Escape);
    } else {
        // The answer is queued before close(), since closing while editing asks its question at
        // once.
        ui::Dialogs::queueAnswer(how == "sim"   ? QMessageBox::Yes
                                 : how == "nao" ? QMessageBox::No
                                                : QMessageBox::Cancel);
        w->close();
    }
    // Esc cancels without asking. Every close attempt asks "Salvar as alterações?" once, and none
    // shows an error.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Question),
             how == "esc" ? QStringList{} : QStringList{"Salvar as alterações?"});
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error), QStringList{});
    QCOMPARE(w->isVisible(), !closed);
    QCOMPARE(count(f), rows);
    QCOMPARE(cacheOf(f).isEditing(), how == "cancelar");
    QCOMPARE(w->isEditing(), how == "cancelar");
    QCOMPARE(cacheOf(f).pendingCount(), 0);
    // The new row is still shown while it is being edited.
    QCOMPARE(cacheOf(f).recordCount(), how == "cancelar" ? rows + 1 : rows);
    if (how == "cancelar")
        QCOMPARE(w->DBEdit2->text(), QString("Feira"));
}

void TstCompromissos::printOpensFilter()
{
    Fx f;
    TFCompromissos *w = open(f);
    QVERIFY(w);
    TFFiltroRelatorioCompromissos *startUp = f.program->FFiltroRelatorioCompromissos;
    test::ModalScript modal;
    w->btnImprimir->click();
    // Imprimir shows exactly one modal window, the report filter.
    QCOMPARE(modal.classNames(), QStringList{"lx::agenda::TFFiltroRelatorioCompromissos"});
    auto *filter = qobject_cast<TFFiltroRelatorioCompromissos *>(modal.shown.value(0));
    QVERIFY(filter);
    // A fresh filter window replaces the one made at start-up, and the program's pointer follows
    // it.
    QVERIFY(filter != startUp);
    QCOMPARE(f.program->FFiltroRelatorioCompromissos.data(), filter);
    QCOMPARE(filter->parent(), w);
    QCOMPARE(filter->windowTitle(), QString("Filtro de Impressão"));
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    // Both dates default to today, and the times cover the whole day, 00:00 to 23:59.
    QCOMPARE(filter->txtDataInicial->maskedText(), today);
    QCOMPARE(filter->txtDataFinal->maskedText(), today);
    QCOMPARE(filter->txtHoraInicial->maskedText(), QString("00:00"));
    QCOMPARE(filter->txtHoraFinal->maskedText(), QString("23:59"));
    // SpeedButton1 hides the filter window.
    filter->SpeedButton1->click();
    QVERIFY(!filter->isVisible());
}

void TstCompromissos::todayListAfterReopen()
{
    Fx f;
    const QDate today = QDate::currentDate();
    f.addAppointment(1, "Dentista", today, QTime(9, 0));
    TFPrincipal *main = f.program->FPrincipal;
    // Logging in fills the main window's list with today's appointments, here Dentista alone.
    f.program->FLogin->show();
    f.program->FLogin->btnEntrarClick();
    QTableView *grid = main->DBGrid1;
    QCOMPARE(grid->model()->rowCount(), 1);

    TFCompromissos *w = open(f);
    QVERIFY(w);
    w->btnNovo->click();
    QTest::keyClicks(w->DBEdit2, "Lanche");
    QTest::keyClick(w->DBEdit2, Qt::Key_Return);
    // The date box gets today's digits, so the new appointment falls in today's list.
    QTest::keyClicks(w->DBEdit4, today.toString("ddMMyyyy"));
    QTest::keyClick(w->DBEdit4, Qt::Key_Return);
    QTest::keyClicks(w->DBEdit5, "0745");
    w->btnSalvar->click();
    QPointer<TFCompromissos> alive(w);
    w->btnSair->click();
    // Sair may destroy the window, so it is checked through the guard.
    QVERIFY(!alive || !alive->isVisible());
    // Saving does not refresh the main window's list; it still shows one row.
    QCOMPARE(grid->model()->rowCount(), 1);

    QTest::mouseClick(main->btnFechar, Qt::LeftButton);
    // Closing and opening again reads the list afresh. Lanche at 07:45 now comes first, ahead of
    // Dentista at 09:00.
    QTest::mouseClick(main->btnAbrir, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("Lanche"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("07:45"));
}

int main(int argc, char **argv)
{
    // A QApplication is required, since these tests create and drive widgets.
    QApplication app(argc, argv);
    TstCompromissos t;
    return agendatest::run(t, argc, argv);
}

#include "tst_compromissos.moc"
