/*
 * Tests for the phone-book window, driving it with button clicks, typed keys and shortcuts against
 * a database fixture. Each test builds a fresh Fx fixture, adds contacts to it, opens the window
 * with open(), acts on it, and then checks several things: the grid's names, the table cache's
 * filter and state, the rows read back with stored(), the browsing() state, and the dialogs
 * recorded by Dialogs. Data-driven tests pair a _data slot that defines columns and rows with a
 * slot of the same name that fetches them. A dialog's answer must be queued with queueConfirm or
 * queueAnswer before the action that raises that dialog.
 */
#include "agenda/agendadata.h"
#include "agenda/tffiltrorelatorio.h"
#include "agenda/tfmenu.h"
#include "agenda/tfprincipal.h"
#include "db/tablecache.h"
#include "support/agendafixture.h"
#include "support/modal.h"
#include "ui/dbgrid.h"
#include "ui/maskedit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
// Reads column 0 of every model row, so the result is the names in the order the grid shows them
// after any search filter. It is an empty list when no contact matches.
QStringList gridNames(const TFMenu *w)
{
    QStringList out;
    const QAbstractItemModel *m = w->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

// Takes the widths of the grid's first five columns, the same five whose headers layoutAndStates
// checks, so the result compares against lists such as {100, 98, 98, 100, 100}.
QList<int> columnWidths(const TFMenu *w)
{
    QList<int> out;
    for (int c = 0; c < 5; ++c)
        out << w->DBGrid1->columnWidth(c);
    return out;
}

/// The phone book shown as the main window shows it, active so that its keys work.
TFMenu *open(Fx &f)
{
    // Uses the window held by the fixture's program rather than building a new one. That is the
    // same object the main window opens in openedFromMainWindow, so calling open again after a
    // close shows that same instance.
    TFMenu *w = f.program->FMenu;
    agendatest::showActive(w);
    return w;
}

// The column name is pasted into the query with arg, so callers pass only literal column names;
// the code is bound as a parameter. When no row has that code, the result converts to an empty
// string, which deleteAsksFirst relies on for a deleted contact.
QVariant stored(Fx &f, int code, const char *column)
{
    return f.db.scalar(QString("select %1 from TCONTATO where CODIGO = ?").arg(column), {code});
}

/// True in browse state as the window shows it: only the name box, no save.
bool browsing(const TFMenu *w)
{
    // All five conditions must hold. A window whose buttons look like browse state but whose cache
    // is still editing therefore fails, and so does one still showing the e-mail box or the small
    // save button.
    return w->btnNovo->isEnabled() && !w->btnSalvar->isEnabled() && w->txtNome->isVisible() &&
           !w->txtEmail->isVisible() && !w->btnSalvar1->isVisible() &&
           !w->dm().TBCONTATO->isEditing();
}
} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot with
// the same name. Qt Test calls init before every test and before every data row.
class TstPhoneBookWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each data row as well, so later checks such as Dialogs::shown().isEmpty() see
    // only the dialogs raised by the current row.
    void init() { Dialogs::clearShown(); }
    void layoutAndStates();
    void liveSearch_data();
    void liveSearch();
    void newContactKeepsSearchText();
    void emptyTableGivesCodeOne();
    void changeCopiesRowWithoutSearching();
    void filterSurvivesSaveAndCancel_data();
    void filterSurvivesSaveAndCancel();
    void contactStaysCurrent_data();
    void contactStaysCurrent();
    void nothingToChangeOrDelete_data();
    void nothingToChangeOrDelete();
    void entryKeys_data();
    void entryKeys();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refusedDeleteSaysNoDeletion();
    void refusedSaveKeepsTyping();
    void partPhoneIsRefused();
    void phoneTyping_data();
    void phoneTyping();
    void storedPhonesShowAndEdit_data();
    void storedPhonesShowAndEdit();
    void shortcutsFollowTheirButtons_data();
    void shortcutsFollowTheirButtons();
    void closingWhileEditingAsks_data();
    void closingWhileEditingAsks();
    void maximizeAndRestore();
    void openedFromMainWindow();
    void printOpensFilterWindow();
};

void TstPhoneBookWindow::initTestCase()
{
    // Skips the whole suite rather than failing each test when no database server is available.
    if (lx::test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstPhoneBookWindow::layoutAndStates()
{
    Fx f;
    f.addContact(1, "Ana");
    TFMenu *w = open(f);
    QCOMPARE(w->windowTitle(), QString("Agenda Telefônica QOR"));
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The toolbar order checked below: captions must match by index, and each button must sit
    // further right than the one before it.
    const QList<QToolButton *> bar{w->btnNovo,    w->btnAlterar,   w->btnSalvar,    w->btnCancelar,
                                   w->btnExcluir, w->btnConsultar, w->btnRelatorio, w->btnSair};
    const QStringList captions{"Incluir Contato", "Alterar Contato", "Salvar",   "Cancelar",
                               "Excluir Contato", "Buscar Contato",  "Imprimir", "Sair"};
    // Starting at -1 lets the first button pass even when it sits at x = 0 in window coordinates.
    int lastX = -1;
    for (int i = 0; i < bar.size(); ++i) {
        QCOMPARE(bar[i]->text(), captions[i]);
        QVERIFY(bar[i]->mapTo(w, QPoint()).x() > lastX);
        lastX = bar[i]->mapTo(w, QPoint()).x();
    }
    QCOMPARE(w->btnSalvar1->toolTip(), QString("Fechar Busca"));
    const QStringList titles{"Nome", "Telefone 1", "Telefone 2", "Endereço", "Email"};
    const QList<QLabel *> labels{w->Label1, w->Label2, w->Label3, w->Label4, w->Label5};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(labels[c]->text(), titles[c]);
    }
    // Default column widths in the normal window size, reused as the normal list in
    // maximizeAndRestore.
    QCOMPARE(columnWidths(w), (QList<int>{100, 98, 98, 100, 100}));
    // The grid is read-only and selects whole rows; edits go only through the boxes above it.
    QCOMPARE(w->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);

    // Browse state: the name box is the wide search box and has the focus.
    QVERIFY(browsing(w));
    for (QWidget *b :
         {w->btnNovo, w->btnAlterar, w->btnExcluir, w->btnConsultar, w->btnRelatorio, w->btnSair})
        QVERIFY(b->isEnabled());
    QVERIFY(!w->btnCancelar->isEnabled());
    QVERIFY(!w->btnSalvar1->isEnabled());
    for (QWidget *hidden :
         {static_cast<QWidget *>(w->Label2), static_cast<QWidget *>(w->Label5),
          static_cast<QWidget *>(w->txtTelefone1), static_cast<QWidget *>(w->txtTelefone2),
          static_cast<QWidget *>(w->txtEndereco)})
        QVERIFY(!hidden->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->txtNome);
    // Kept so the edit state can be compared with the browse state, and so the restored width can
    // be checked after Cancel.
    const int searchWidth = w->txtNome->width();
    const int windowWidth = w->width();

    // Edit state: every box, the name box 500 pixels narrower, the small save button.
    w->btnNovo->click();
    for (QWidget *b :
         {w->btnNovo, w->btnAlterar, w->btnExcluir, w->btnConsultar, w->btnRelatorio, w->btnSair})
        QVERIFY(!b->isEnabled());
    QVERIFY(w->btnSalvar->isEnabled() && w->btnCancelar->isEnabled());
    for (QWidget *shown :
         {static_cast<QWidget *>(w->txtTelefone1), static_cast<QWidget *>(w->txtTelefone2),
          static_cast<QWidget *>(w->txtEndereco), static_cast<QWidget *>(w->txtEmail),
          static_cast<QWidget *>(w->Label5)})
        QVERIFY(shown->isVisible());
    QVERIFY(w->btnSalvar1->isVisible() && w->btnSalvar1->isEnabled());
    // The name box loses exactly TFMenu::searchWidening pixels when the other boxes appear.
    QCOMPARE(w->txtNome->width(), searchWidth - TFMenu::searchWidening);
    QCOMPARE(w->width(), windowWidth); // the boxes fit without widening the window
    // An empty phone box shows the mask's punctuation with blanks: three places for the area code,
    // then four and four digits.
    QCOMPARE(w->txtTelefone1->maskedText(), QString("(   )    -    "));
    QCOMPARE(QApplication::focusWidget(), w->txtNome);

    // Cancelling a new, unsaved contact goes back to browse without raising any dialog, and it
    // gives back the search box its full width.
    w->btnCancelar->click();
    QVERIFY(browsing(w));
    QCOMPARE(w->txtNome->width(), searchWidth);
    QVERIFY(Dialogs::shown().isEmpty());
}

// The rows cover a case-insensitive match anywhere in the name, a single quote inside the typed
// text, and text that matches nothing.
void TstPhoneBookWindow::liveSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("any case, anywhere") << "jo" << QStringList{"João", "JOSÉ"};
    QTest::newRow("a quote") << "o'b" << QStringList{"O'Brien"};
    QTest::newRow("no match") << "xyz" << QStringList{};
}

void TstPhoneBookWindow::liveSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Fx f;
    f.addContact(1, "João");
    f.addContact(2, "Pedro");
    f.addContact(3, "JOSÉ");
    f.addContact(4, "O'Brien");
    TFMenu *w = open(f);
    QCOMPARE(gridNames(w).size(), 4);
    // Each key re-filters the table, so the filter after the last key must equal the one
    // PhoneBook::searchFilter builds for the whole typed text.
    QTest::keyClicks(w->txtNome, typed);
    QCOMPARE(gridNames(w), expected);
    QCOMPARE(w->dm().TBCONTATO->filter(), lx::agenda::PhoneBook::searchFilter(typed));

    // The cleared box matches every name again.
    w->txtNome->selectAll();
    QTest::keyClick(w->txtNome, Qt::Key_Backspace);
    // With the box empty the pattern becomes '%%', which matches every name, so all 4 contacts
    // come back.
    QCOMPARE(w->dm().TBCONTATO->filter(), QString("(UPPER(NOME) LIKE UPPER('%%'))"));
    QCOMPARE(gridNames(w).size(), 4);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstPhoneBookWindow::newContactKeepsSearchText()
{
    Fx f;
    f.addContact(4, "Maria");
    f.addContact(9, "Pedro");
    TFMenu *w = open(f);
    // Filters the list down to Maria before the new contact is started.
    QTest::keyClicks(w->txtNome, "Mar");
    QCOMPARE(gridNames(w), QStringList{"Maria"});
    w->btnNovo->click();
    QCOMPARE(w->txtNome->text(), QString("Mar"));
    // The new code is one more than the highest code present (9 + 1 = 10), not one more than the
    // row count (2).
    QCOMPARE(w->dm().TBCONTATO->value("CODIGO").toInt(), 10);
    // The search text stays in the name box, so these keys append to it and give "Marta".
    QTest::keyClicks(w->txtNome, "ta");
    // Ten digits are typed first and then an eleventh, giving 011 as a three-digit area code and
    // 3333-4444 as the number.
    QTest::keyClicks(w->txtTelefone1, "0113333444");
    QTest::keyClicks(w->txtTelefone1, "4");
    w->btnSalvar->click();
    QVERIFY(browsing(w));
    QCOMPARE(stored(f, 10, "NOME").toString(), QString("Marta"));
    QCOMPARE(stored(f, 10, "TELEFONE1").toString(), QString("(011)3333-4444"));
    // An untouched phone box is stored as the empty mask, while an untouched address is stored as
    // null.
    QCOMPARE(stored(f, 10, "TELEFONE2").toString(), QString("(   )    -    "));
    QVERIFY(stored(f, 10, "ENDERECO").isNull());
    // The boxes are empty, the list still shows the search's selection.
    QCOMPARE(w->txtNome->text(), QString());
    // The "Mar" search is still in force after the save even though the box is cleared, so both
    // Maria and the new Marta are listed.
    QCOMPARE(gridNames(w), (QStringList{"Maria", "Marta"}));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstPhoneBookWindow::emptyTableGivesCodeOne()
{
    Fx f;
    TFMenu *w = open(f);
    w->btnNovo->click();
    // With no rows the first new contact gets code 1.
    QCOMPARE(w->dm().TBCONTATO->value("CODIGO").toInt(), 1);
    QTest::keyClicks(w->txtNome, "Ana");
    // The small save button shown beside the boxes saves just as btnSalvar does.
    w->btnSalvar1->click();
    QVERIFY(browsing(w));
    QCOMPARE(stored(f, 1, "NOME").toString(), QString("Ana"));
    QCOMPARE(gridNames(w), QStringList{"Ana"});
}

void TstPhoneBookWindow::changeCopiesRowWithoutSearching()
{
    Fx f;
    f.db.exec("insert into TCONTATO (CODIGO, NOME, TELEFONE1, ENDERECO, EMAIL, CIDADE) "
              "values (1, 'Bia', '(021)1111-2222', 'Av. C', 'bia@example.org', 'Rio')");
    f.addContact(2, "Carla");
    TFMenu *w = open(f);
    // "b" matches only Bia, so Bia is the current row when Alterar is pressed.
    QTest::keyClicks(w->txtNome, "b");
    const QString filter = w->dm().TBCONTATO->filter();
    w->btnAlterar->click();
    QCOMPARE(w->txtNome->text(), QString("Bia"));
    QCOMPARE(w->txtTelefone1->maskedText(), QString("(021)1111-2222"));
    QCOMPARE(w->txtTelefone2->maskedText(), QString("(   )    -    "));
    QCOMPARE(w->txtEndereco->text(), QString("Av. C"));
    QCOMPARE(w->txtEmail->text(), QString("bia@example.org"));
    // Copying the row into the name box must not run a new search, so the filter stays the one
    // typed before.
    QCOMPARE(w->dm().TBCONTATO->filter(), filter);
    QCOMPARE(w->dm().TBCONTATO->state(), TableCache::Edit);

    w->txtEndereco->setText("Rua Nova, 2");
    w->btnSalvar->click();
    QVERIFY(browsing(w));
    QCOMPARE(stored(f, 1, "ENDERECO").toString(), QString("Rua Nova, 2"));
    QCOMPARE(stored(f, 1, "NOME").toString(), QString("Bia"));
    QCOMPARE(stored(f, 1, "CIDADE").toString(), QString("Rio"));
    // Still two rows, so the change updated Bia instead of inserting a copy.
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), 2);
}

void TstPhoneBookWindow::filterSurvivesSaveAndCancel_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("cancel") << false;
}

void TstPhoneBookWindow::filterSurvivesSaveAndCancel()
{
    QFETCH(bool, save);
    Fx f;
    f.addContact(1, "Ana");
    f.addContact(2, "Bruno");
    f.addContact(3, "Mariana");
    TFMenu *w = open(f);
    // "ana" matches Ana and Mariana regardless of case, and that pair must still be listed after
    // either button.
    QTest::keyClicks(w->txtNome, "ana");
    w->btnAlterar->click();
    w->txtEmail->setText("x@example.org");
    (save ? w->btnSalvar : w->btnCancelar)->click();
    QVERIFY(browsing(w));
    QCOMPARE(w->txtNome->text(), QString());
    QCOMPARE(w->txtEmail->text(), QString());
    QCOMPARE(gridNames(w), (QStringList{"Ana", "Mariana"}));
    // On cancel the typed e-mail must never reach the server.
    QCOMPARE(stored(f, 1, "EMAIL").toString(), save ? QString("x@example.org") : QString());
}

void TstPhoneBookWindow::contactStaysCurrent_data()
{
    QTest::addColumn<QString>("action"); // "change", "new" or "cancel"
    QTest::addColumn<QString>("current");
    QTest::newRow("saved change") << "change"
                                  << "Bruno";
    QTest::newRow("saved new contact") << "new"
                                       << "Carla";
    QTest::newRow("cancelled change") << "cancel"
                                      << "Bruno";
}

void TstPhoneBookWindow::contactStaysCurrent()
{
    QFETCH(QString, action);
    QFETCH(QString, current);
    Fx f;
    f.addContact(1, "Ana");
    f.addContact(2, "Bruno");
    f.addContact(3, "Mariana");
    TFMenu *w = open(f);
    // Held by reference so the checks after the save see the cache's current row, not a copy.
    TableCache &c = *w->dm().TBCONTATO;
    if (action == "new") {
        w->btnNovo->click();
        w->txtNome->setText("Carla");
    } else {
        // Moves the cache's current row to Bruno before Alterar, so Bruno is the contact being
        // changed.
        QVERIFY(c.locate("NOME", {"Bruno"}));
        w->btnAlterar->click();
        w->txtEmail->setText("b@example.org");
    }
    (action == "cancel" ? w->btnCancelar : w->btnSalvar)->click();
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{});
    QVERIFY(browsing(w));
    // After a saved change or a cancel, Bruno stays current; after a saved new contact, the new
    // one becomes current.
    QCOMPARE(c.value("NOME").toString(), current);
    // The grid's highlighted row must follow the cache, or the next Alterar would act on a row the
    // user does not see.
    QCOMPARE(w->DBGrid1->currentIndex().row(), c.currentRow());
    // "Alterar" now changes the contact the user just saw.
    w->btnAlterar->click();
    QCOMPARE(w->txtNome->text(), current);
}

void TstPhoneBookWindow::nothingToChangeOrDelete_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("change, empty table") << true << true << "Não há registro para alterar.";
    QTest::newRow("change, no match") << false << true << "Não há registro para alterar.";
    QTest::newRow("delete, empty table") << true << false << "Não há registro para excluir.";
    QTest::newRow("delete, no match") << false << false << "Não há registro para excluir.";
}

// In both cases no row is shown, either because the table is empty or because "zz" filters Ana
// out. The button must show its message, ask no confirmation, leave nothing pending and leave the
// row count unchanged.
void TstPhoneBookWindow::nothingToChangeOrDelete()
{
    QFETCH(bool, emptyTable);
    QFETCH(bool, change);
    QFETCH(QString, message);
    Fx f;
    if (!emptyTable)
        f.addContact(1, "Ana");
    TFMenu *w = open(f);
    if (!emptyTable)
        QTest::keyClicks(w->txtNome, "zz");
    (change ? w->btnAlterar : w->btnExcluir)->click();
    QCOMPARE(Dialogs::texts(Dialogs::Message), QStringList{message});
    QCOMPARE(Dialogs::texts(Dialogs::Confirm), QStringList{});
    QVERIFY(browsing(w));
    QCOMPARE(w->dm().TBCONTATO->pendingCount(), 0);
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), emptyTable ? 0 : 1);
}

void TstPhoneBookWindow::entryKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Down") << int(Qt::Key_Down);
}

// Enter and Down both move forward through the boxes in the order listed. Up moves back one box,
// and only the e-mail box saves.
void TstPhoneBookWindow::entryKeys()
{
    QFETCH(int, key);
    Fx f;
    TFMenu *w = open(f);
    w->btnNovo->click();
    QTest::keyClicks(w->txtNome, "Ana");
    const QList<QWidget *> order{w->txtNome, w->txtTelefone1, w->txtTelefone2, w->txtEndereco,
                                 w->txtEmail};
    // Stops one short of the end, making four moves from the name box to the e-mail box.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QTest::keyClick(order[i], Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), order[i + 1]);
    }
    QTest::keyClick(w->txtEmail, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w->txtEndereco);
    // In the address box the key moves focus on instead of saving, as the unchanged count of 0
    // shows.
    QTest::keyClick(w->txtEndereco, Qt::Key(key));
    QVERIFY(w->dm().TBCONTATO->isEditing());
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), 0);
    // In the e-mail box the key saves.
    QTest::keyClicks(w->txtEmail, "ana@example.org");
    QTest::keyClick(w->txtEmail, Qt::Key(key));
    QVERIFY(browsing(w));
    // With an empty table, the saved contact got code 1.
    QCOMPARE(stored(f, 1, "EMAIL").toString(), QString("ana@example.org"));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstPhoneBookWindow::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TstPhoneBookWindow::deleteAsksFirst()
{
    QFETCH(bool, yes);
    Fx f;
    f.addContact(1, "Ana");
    f.addContact(2, "Bruno");
    TFMenu *w = open(f);
    // "bru" leaves only Bruno current, so the delete targets Bruno and Ana must survive.
    QTest::keyClicks(w->txtNome, "bru");
    // Queued before the click, so the confirmation dialog takes this answer instead of waiting for
    // a user.
    Dialogs::queueConfirm(yes);
    w->btnExcluir->click();
    const QList<Dialogs::Shown> shown = Dialogs::shown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].kind, Dialogs::Confirm);
    QCOMPARE(shown[0].text, QString("Você realmente deseja excluir o registro?"));
    QCOMPARE(shown[0].defaultButton, QMessageBox::Yes);
    QCOMPARE(Dialogs::texts(Dialogs::Message),
             yes ? QStringList{"Registro Excluído !"} : QStringList{});
    // After a delete the search still applies and matches nothing, so the grid is empty.
    QCOMPARE(gridNames(w), yes ? QStringList{} : QStringList{"Bruno"});
    QCOMPARE(stored(f, 2, "NOME").toString(), yes ? QString() : QString("Bruno"));
    QCOMPARE(stored(f, 1, "NOME").toString(), QString("Ana"));
    QVERIFY(browsing(w));
}

void TstPhoneBookWindow::refusedDeleteSaysNoDeletion()
{
    Fx f;
    f.addContact(1, "Ana");
    TFMenu *w = open(f);
    // Changes the row on the server after the window has read it, so the window's copy no longer
    // matches the server.
    f.db.exec("update TCONTATO set NOME = 'Ana Maria' where CODIGO = 1");
    Dialogs::queueConfirm(true);
    w->btnExcluir->click();
    // An error replaces the deletion message, and afterwards the grid shows the server's current
    // name.
    QCOMPARE(Dialogs::texts(Dialogs::Message), QStringList{});
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 1);
    QCOMPARE(gridNames(w), QStringList{"Ana Maria"});
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), 1);
    QVERIFY(browsing(w));
}

void TstPhoneBookWindow::refusedSaveKeepsTyping()
{
    Fx f;
    TFMenu *w = open(f);
    w->btnNovo->click();
    // The trigger is created after New is pressed, so the window is already editing when every
    // insert starts being rejected.
    f.db.exec("CREATE EXCEPTION CONTACT_REFUSED 'refused'");
    f.db.exec("CREATE TRIGGER TCONTATO_REFUSE FOR TCONTATO BEFORE INSERT AS "
              "BEGIN EXCEPTION CONTACT_REFUSED; END");
    // The trigger raises it whichever account the connection logs in with.
    f.db.exec("GRANT USAGE ON EXCEPTION CONTACT_REFUSED TO TRIGGER TCONTATO_REFUSE");
    QTest::keyClicks(w->txtNome, "Ana");
    w->txtEndereco->setText("Rua A");
    w->btnSalvar->click();
    // One error is shown, and the window stays in edit state with the typed values put back into
    // the boxes.
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 1);
    // Still editing, with what was typed back in the boxes.
    QVERIFY(w->btnSalvar->isEnabled());
    QVERIFY(w->dm().TBCONTATO->isEditing());
    QCOMPARE(w->txtNome->text(), QString("Ana"));
    QCOMPARE(w->txtEndereco->text(), QString("Rua A"));
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), 0);
}

void TstPhoneBookWindow::partPhoneIsRefused()
{
    Fx f;
    TFMenu *w = open(f);
    w->btnNovo->click();
    QTest::keyClicks(w->txtNome, "Ana");
    w->txtTelefone2->setFocus();
    // Only five digits are typed, which leaves the phone mask partly filled.
    QTest::keyClicks(w->txtTelefone2, "12345");
    QTest::keyClick(w->txtTelefone2, Qt::Key_F5);
    // The save attempt is stopped with the mask's own invalid-input message, and nothing is
    // written.
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{ui::MaskEdit::invalidInputMessage()});
    QVERIFY(w->dm().TBCONTATO->isEditing());
    QCOMPARE(w->txtNome->text(), QString("Ana"));
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), 0);
}

// Columns are typed for the keys sent to an empty box, shown for the box text afterwards, and kept
// for the value stored after saving. Eleven digits split into a two-digit area code and a
// nine-digit number, or a three-digit area code and an eight-digit number. A digit past the last
// place and any letters are dropped. A typed ")" leaves the area code blank. An empty box shows
// nothing but is stored as the blank mask.
void TstPhoneBookWindow::phoneTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");
    QTest::newRow("nine-digit mobile, digits only") << "11987654321"
                                                    << "(11)98765-4321"
                                                    << "(11)98765-4321";
    QTest::newRow("three-digit area, digits only") << "01133334444"
                                                   << "(011)3333-4444"
                                                   << "(011)3333-4444";
    QTest::newRow("two-digit area, eight digits") << "1133334444"
                                                  << "(11)3333-4444"
                                                  << "(11)3333-4444";
    QTest::newRow("trunk zero and a mobile") << "011987654321"
                                             << "(011)98765-4321"
                                             << "(011)98765-4321";
    QTest::newRow("brackets typed too") << "(11)98765-4321"
                                        << "(11)98765-4321"
                                        << "(11)98765-4321";
    QTest::newRow("no area code") << ")33334444"
                                  << "(   )3333-4444"
                                  << "(   )3333-4444";
    QTest::newRow("a digit too many is not taken") << "119876543210"
                                                   << "(11)98765-4321"
                                                   << "(11)98765-4321";
    QTest::newRow("letters are not taken") << "11a98765b4321"
                                           << "(11)98765-4321"
                                           << "(11)98765-4321";
    QTest::newRow("left empty") << ""
                                << ""
                                << "(   )    -    ";
}

void TstPhoneBookWindow::phoneTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    Fx f;
    TFMenu *w = open(f);
    w->btnNovo->click();
    QTest::keyClicks(w->txtNome, "Ana");
    // Enter in the name box moves focus to the first phone box, so the keys below land there
    // without setting the cursor.
    QTest::keyClick(w->txtNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->txtTelefone1);
    // Typed as it comes, without placing the cursor.
    QTest::keyClicks(w->txtTelefone1, typed);
    QCOMPARE(w->txtTelefone1->text(), shown);
    // The cursor must end right after the last shown character, e.g. at 14 for "(11)98765-4321".
    QCOMPARE(w->txtTelefone1->cursorPosition(), int(shown.size()));
    QTest::keyClick(w->txtTelefone1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->txtTelefone2);
    // F5 from the second phone box saves the contact without any error.
    QTest::keyClick(w->txtTelefone2, Qt::Key_F5);
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{});
    QVERIFY(browsing(w));
    QCOMPARE(stored(f, 1, "TELEFONE1").toString(), kept);
    QCOMPARE(stored(f, 1, "TELEFONE2").toString(), QString("(   )    -    "));
}

void TstPhoneBookWindow::storedPhonesShowAndEdit_data()
{
    // Each row gives a stored value, the box text after Alterar, an optional click position and
    // typed keys, and the value stored after saving.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor"); // where the user clicks before typing; -1: no typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("three-digit area") << "(011)3333-4444"
                                      << "(011)3333-4444" << -1 << ""
                                      << "(011)3333-4444";
    // A two-digit area code stored with a leading blank is shown without it and saved back in the
    // short form.
    QTest::newRow("two-digit area as the earlier box kept it") << "( 11)3333-4444"
                                                               << "(11)3333-4444" << -1 << ""
                                                               << "(11)3333-4444";
    QTest::newRow("no area code") << "(   )3333-4444"
                                  << "(   )3333-4444" << -1 << ""
                                  << "(   )3333-4444";
    QTest::newRow("empty box") << "(   )    -    "
                               << "" << -1 << ""
                               << "(   )    -    ";
    // Position 5 is just after "(011)", so the 9 goes in front of the old eight-digit number.
    QTest::newRow("an old number gets its ninth digit") << "(011)8765-4321"
                                                        << "(011)8765-4321" << 5 << "9"
                                                        << "(011)98765-4321";
    // Position 1 is just after "(", so "11" fills the blank area code.
    QTest::newRow("area code added in front") << "(   )98765-4321"
                                              << "(   )98765-4321" << 1 << "11"
                                              << "(11)98765-4321";
}

void TstPhoneBookWindow::storedPhonesShowAndEdit()
{
    QFETCH(QString, before);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Fx f;
    f.addContact(1, "Bia", before);
    TFMenu *w = open(f);
    // The grid shows what is stored.
    QCOMPARE(w->DBGrid1->model()->index(0, 1).data().toString(), before);
    w->btnAlterar->click();
    QCOMPARE(w->txtTelefone1->text(), shown);
    if (cursor >= 0) {
        w->txtTelefone1->setFocus();
        w->txtTelefone1->setCursorPosition(cursor);
        QTest::keyClicks(w->txtTelefone1, typed);
    }
    w->btnSalvar->click();
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{});
    QCOMPARE(stored(f, 1, "TELEFONE1").toString(), after);
    // The grid shows the newly saved value, not the value the window read before.
    QCOMPARE(w->DBGrid1->model()->index(0, 1).data().toString(), after);
}

void TstPhoneBookWindow::shortcutsFollowTheirButtons_data()
{
    // editingAfter, visibleAfter and rowsAfter give the window state and server row count after
    // the key. Each shortcut acts only where its button is enabled: F1, F2, Shift+Del and F4 only
    // when browsing, and F5 and Esc only when editing.
    QTest::addColumn<bool>("editing"); // the state the key is pressed in
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("editingAfter");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<int>("rowsAfter"); // contacts on the server
    QTest::newRow("F1 starts a contact") << false << QKeySequence(Qt::Key_F1) << true << true << 1;
    QTest::newRow("F1 while editing") << true << QKeySequence(Qt::Key_F1) << true << true << 1;
    QTest::newRow("F2 changes") << false << QKeySequence(Qt::Key_F2) << true << true << 1;
    QTest::newRow("F5 saves") << true << QKeySequence(Qt::Key_F5) << false << true << 2;
    QTest::newRow("F5 while browsing") << false << QKeySequence(Qt::Key_F5) << false << true << 1;
    QTest::newRow("Esc cancels") << true << QKeySequence(Qt::Key_Escape) << false << true << 1;
    QTest::newRow("Esc while browsing")
        << false << QKeySequence(Qt::Key_Escape) << false << true << 1;
    QTest::newRow("F4 closes") << false << QKeySequence(Qt::Key_F4) << false << false << 1;
    QTest::newRow("F4 while editing") << true << QKeySequence(Qt::Key_F4) << true << true << 1;
    // The queued Yes answers the deletion's confirmation, so Ana is removed and 0 rows remain.
    QTest::newRow("Shift+Del deletes")
        << false << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << false << true << 0;
    QTest::newRow("Shift+Del while editing")
        << true << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << true << true << 1;
    QTest::newRow("F8 does nothing") << false << QKeySequence(Qt::Key_F8) << false << true << 1;
}

void TstPhoneBookWindow::shortcutsFollowTheirButtons()
{
    QFETCH(bool, editing);
    QFETCH(QKeySequence, key);
    QFETCH(bool, editingAfter);
    QFETCH(bool, visibleAfter);
    QFETCH(int, rowsAfter);
    Fx f;
    f.addContact(1, "Ana");
    TFMenu *w = open(f);
    // A search is typed first so the last check can show that the shortcut left it alone.
    QTest::keyClicks(w->txtNome, "an");
    if (editing) {
        w->btnNovo->click();
        // Appends to the kept search text, so F5 in this state saves a second contact.
        QTest::keyClicks(w->txtNome, "a Lu");
    }
    // Queued for every row, but only the Shift+Del row raises a confirmation that uses it.
    Dialogs::queueConfirm(true);
    QTest::keySequence(w->txtNome, key);
    QCOMPARE(w->dm().TBCONTATO->isEditing(), editingAfter);
    QCOMPARE(w->btnSalvar->isEnabled(), editingAfter);
    QCOMPARE(w->isVisible(), visibleAfter);
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), rowsAfter);
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{});
    // For rows where the key should do nothing in browse state, the search text must also survive.
    if (!editing && !editingAfter && visibleAfter && rowsAfter == 1)
        QCOMPARE(w->txtNome->text(), QString("an")); // nothing happened to the search
}

void TstPhoneBookWindow::closingWhileEditingAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("stored"); // the names on the server afterwards
    // Each row gives the button the close question receives, whether the window then closes, and
    // the names left on the server.
    QTest::newRow("Não drops the row") << int(QMessageBox::No) << true << QStringList{"Ana"};
    QTest::newRow("Sim saves it") << int(QMessageBox::Yes) << true << QStringList{"Ana", "Bia"};
    QTest::newRow("Cancelar keeps editing")
        << int(QMessageBox::Cancel) << false << QStringList{"Ana"};
}

void TstPhoneBookWindow::closingWhileEditingAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QStringList, stored);
    Fx f;
    f.addContact(1, "Ana");
    TFMenu *w = open(f);
    w->btnNovo->click();
    QTest::keyClicks(w->txtNome, "Bia");
    // Queued before close so the question dialog raised by close takes this button.
    Dialogs::queueAnswer(QMessageBox::StandardButton(answer));
    w->close();
    QCOMPARE(Dialogs::texts(Dialogs::Question), QStringList{"Salvar as alterações?"});
    QCOMPARE(w->isVisible(), !closed);
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO").toInt(), stored.size());
    QCOMPARE(f.db.scalar("select count(*) from TCONTATO where NOME = 'Bia'").toInt(),
             stored.contains("Bia") ? 1 : 0);
    // Cancel stops the close and keeps the new contact being edited with its typed name.
    if (!closed) {
        QVERIFY(w->dm().TBCONTATO->isEditing());
        QCOMPARE(w->txtNome->text(), QString("Bia"));
        return;
    }
    // Reopens the same window instance, which must come back in browse state and read the contacts
    // afresh.
    open(f);
    QVERIFY(browsing(w));
    QCOMPARE(w->txtNome->text(), QString());
    QCOMPARE(gridNames(w), stored);
    QCOMPARE(w->dm().TBCONTATO->pendingCount(), 0);
}

void TstPhoneBookWindow::maximizeAndRestore()
{
    Fx f;
    f.addContact(1, "Ana");
    TFMenu *w = open(f);
    const QList<int> normal{100, 98, 98, 100, 100};
    QCOMPARE(columnWidths(w), normal);
    // Two rounds check that the widths switch both ways more than once.
    for (int round = 0; round < 2; ++round) {
        w->showMaximized();
        // QTRY_VERIFY keeps processing events until the window manager reports the state.
        QTRY_VERIFY(w->windowState() & Qt::WindowMaximized);
        // When maximized, the name, address and e-mail columns widen, while both phone columns
        // keep 98.
        QCOMPARE(columnWidths(w), (QList<int>{159, 98, 98, 220, 160}));
        w->showNormal();
        QTRY_VERIFY(!(w->windowState() & Qt::WindowMaximized));
        QCOMPARE(columnWidths(w), normal);
    }
    // Minimizing a maximized window and bringing it back keeps the maximized widths.
    w->showMaximized();
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    QCOMPARE(columnWidths(w), (QList<int>{159, 98, 98, 220, 160}));
    w->showNormal();
    QCOMPARE(columnWidths(w), normal);
}

void TstPhoneBookWindow::openedFromMainWindow()
{
    Fx f;
    f.addContact(1, "Ana");
    // The main window is taken from the same fixture program that holds the phone-book window.
    TFPrincipal *main = f.program->FPrincipal;
    main->launcher().setFolder("/nonexistent");
    QStringList seen;
    // The callback runs for each modal dialog: it records that dialog's grid names, then closes it
    // so the opening call returns.
    lx::test::ModalScript modal([&](QDialog *d) {
        seen << gridNames(static_cast<TFMenu *>(d)).join(",");
        d->close();
    });
    // Opens the phone book first from the button, then from the menu action after Bia is added
    // directly to the server.
    main->btnAgendaTelefonica->click();
    f.addContact(2, "Bia");
    main->AgendaTelefnica1->trigger();
    QCOMPARE(modal.shown.size(), 2);
    // Both showings must be the program's single phone-book window, not a new one each time.
    for (const QPointer<QDialog> &d : modal.shown)
        QCOMPARE(d.data(), static_cast<QDialog *>(f.program->FMenu));
    // Each showing reads the contacts afresh.
    QCOMPARE(seen, (QStringList{"Ana", "Ana,Bia"}));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstPhoneBookWindow::printOpensFilterWindow()
{
    Fx f;
    TFMenu *w = open(f);
    QString caption;
    QStringList texts;
    // The callback checks that the modal dialog is the report filter, records its caption and its
    // two name boxes, then leaves through its Sair button.
    lx::test::ModalScript modal([&](QDialog *d) {
        auto *filter = qobject_cast<TFFiltroRelatorio *>(d);
        QVERIFY(filter);
        caption = filter->windowTitle();
        texts << filter->txtNome1->text() << filter->txtNome2->text();
        filter->btnSair->click();
    });
    // Ctrl+P sent to the name box opens the filter window as a modal dialog.
    QTest::keySequence(w->txtNome, QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(modal.classNames(), QStringList{"lx::agenda::TFFiltroRelatorio"});
    QCOMPARE(caption, QString("Filtro de Relatório de Contatos"));
    // The filter's name boxes start at "AAA" and "ZZZ".
    QCOMPARE(texts, (QStringList{"AAA", "ZZZ"}));
    // QTRY_VERIFY processes events while retrying, so the guarded pointer may become null only
    // after the click returns.
    QTRY_VERIFY(w->FFiltroRelatorio.isNull()); // closed windows go
}

int main(int argc, char **argv)
{
    // The QApplication must exist before the fixture builds any widget.
    QApplication app(argc, argv);
    TstPhoneBookWindow t;
    return agendatest::run(t, argc, argv);
}

#include "tst_phonebookwindow.moc"
