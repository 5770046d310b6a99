/*
 * Drives the two type register windows, TFTipoGasto and TFTipoEntrada, through clicks and keys
 * against the fixture's database, and checks widgets, cache state, dialogs and what reaches the
 * server. init builds a fresh FinanceFixture before every test and cleanup destroys it, so each
 * test body starts from its own data. addTypes seeds rows by SQL, open shows a window and waits
 * until it is active, and onServer and count read results back from the database. typeTable maps a
 * window name to its table and columns, so one test body can serve both windows. ui::Dialogs
 * records each box shown, and queueAnswer supplies the reply a question will get.
 */
#include "db/tablecache.h"
#include "finance/registerwindow.h"
#include "finance/tdm.h"
#include "finance/tftipoentrada.h"
#include "finance/tftipogasto.h"
#include "support/financefixture.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {
/// The table a register window edits, and its two columns.
struct TypeTable
{
    // Table name, its integer key column and its text column, used to build the SQL in addTypes,
    // onServer and count.
    QString table;
    QString code;
    QString description;
};

// Any name other than "TFTipoGasto" selects the receipt table. The static locals are built on the
// first call, so the returned references stay valid.
const TypeTable &typeTable(const QString &window)
{
    static const TypeTable expense{"TTIPOGASTO", "TGACODIGO", "TGADESCRICAO"};
    static const TypeTable receipt{"TTIPORECEB", "TRECODIGO", "TREDESCRICAO"};
    return window == "TFTipoGasto" ? expense : receipt;
}
} // namespace

// m_fx owns the database connection and the open window for one test function; init and cleanup
// run around every test function.
class TstTFTipo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void looks_data();
    void looks();
    void states_data();
    void states();
    void keys_data();
    void keys();
    void expenseTypeCodeIsTyped();
    void savingWithoutCodeStaysEditing();
    void refusedSaveKeepsWhatWasTyped();
    void emptyDescriptionIsRefused_data();
    void emptyDescriptionIsRefused();
    void savedRowStaysCurrent_data();
    void savedRowStaysCurrent();
    void deleteRefusedWhileInUse_data();
    void deleteRefusedWhileInUse();
    void changeOrDeleteOnEmptyTable_data();
    void changeOrDeleteOnEmptyTable();
    void closingWhileEditingAsks_data();
    void closingWhileEditingAsks();
    void rowStaysWhileEditing_data();
    void rowStaysWhileEditing();
    void consultarAndDoubleClick();

private:
    void windows();
    void addTypes(const QString &window, const QList<int> &codes);
    RegisterWindow *open(const QString &window);
    QVariant onServer(const QString &window, int code) const;
    int count(const QString &window) const;

    std::unique_ptr<test::FinanceFixture> m_fx;
};

void TstTFTipo::init()
{
    m_fx = std::make_unique<test::FinanceFixture>();
    // Fails the current test with the connection error before its body runs when the fixture could
    // not connect.
    QVERIFY2(m_fx->connectError.isEmpty(), qPrintable(m_fx->connectError));
}

void TstTFTipo::cleanup()
{
    // Destroying the fixture between tests also destroys its window, so no state carries over.
    m_fx.reset();
}

// Shared by the _data slots that only need the window name; it adds one row per window.
void TstTFTipo::windows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("TFTipoGasto") << "TFTipoGasto";
    QTest::newRow("TFTipoEntrada") << "TFTipoEntrada";
}

// Inserts one row per code with the description "Tipo <code>", the text that later checks compare
// against; for example, code 2 gets "Tipo 2".
void TstTFTipo::addTypes(const QString &window, const QList<int> &codes)
{
    const TypeTable &t = typeTable(window);
    for (int c : codes)
        m_fx->db.exec(
            QString("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t.table, t.code, t.description),
            {c, QString("Tipo %1").arg(c)});
}

// Returns null when the window never becomes active, so every caller QVERIFYs the result. Keyboard
// and focus checks depend on the window being active.
RegisterWindow *TstTFTipo::open(const QString &window)
{
    RegisterWindow *w = nullptr;
    if (window == "TFTipoGasto")
        w = m_fx->open<TFTipoGasto>();
    else
        w = m_fx->open<TFTipoEntrada>();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

// Reads the description stored for a code. The result is null when no row has that code, which
// deleteRefusedWhileInUse uses to detect a deletion.
QVariant TstTFTipo::onServer(const QString &window, int code) const
{
    const TypeTable &t = typeTable(window);
    return m_fx->db.scalar(
        QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.description, t.table, t.code), {code});
}

int TstTFTipo::count(const QString &window) const
{
    return m_fx->db.scalar("SELECT COUNT(*) FROM " + typeTable(window).table).toInt();
}

void TstTFTipo::looks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("TFTipoGasto") << "TFTipoGasto"
                                 << "Cadastro de Tipos de Gasto";
    QTest::newRow("TFTipoEntrada") << "TFTipoEntrada"
                                   << "Cadastro de Tipos de Entrada";
}

// Checks the fixed appearance: the caption, a minimize button but no maximize button, the two tabs
// with the first one shown, the two labels, the seven button captions in order, and the grid's two
// columns with their header texts.
void TstTFTipo::looks()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    RegisterWindow *w = open(window);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(w->PageControl1->tabText(0), QString("Cadastro"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Consulta"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(w->labels[0]->text(), QString("CÓDIGO"));
    QCOMPARE(w->labels[1]->text(), QString("DESCRIÇÃO"));
    QStringList captions;
    for (QToolButton *b : {w->btnNovo, w->btnAlterar, w->btnSalvar, w->btnCancelar, w->btnExcluir,
                           w->btnConsultar, w->btnSair})
        captions << b->text();
    QCOMPARE(captions, (QStringList{"Novo", "Alterar", "Salvar", "Cancelar", "Excluir", "Consultar",
                                    "Sair"}));
    const CacheModel *m = w->DBGrid1->cacheModel();
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Código"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Descrição"));
}

void TstTFTipo::states_data()
{
    windows();
}

// check(editing) states the button rule. Novo, Excluir, Consultar and Sair are enabled only while
// browsing, Salvar and Cancelar only while editing, and Alterar, the navigator and the grid
// always. The code box can be edited only on the expense window, and only while editing.
void TstTFTipo::states()
{
    QFETCH(QString, window);
    const bool expense = window == "TFTipoGasto";
    addTypes(window, {1, 2, 5});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    auto check = [&](bool editing) {
        QCOMPARE(w->isEditing(), editing);
        QCOMPARE(w->boxes[0]->isEnabled(), editing && expense);
        QCOMPARE(w->boxes[1]->isEnabled(), editing);
        for (QToolButton *b : {w->btnNovo, w->btnExcluir, w->btnConsultar, w->btnSair})
            QVERIFY2(b->isEnabled() == !editing, qPrintable(b->objectName()));
        for (QToolButton *b : {w->btnSalvar, w->btnCancelar})
            QVERIFY2(b->isEnabled() == editing, qPrintable(b->objectName()));
        QVERIFY(w->btnAlterar->isEnabled());
        QVERIFY(w->DBNavigator1->isEnabled());
        QVERIFY(w->DBGrid1->isEnabled());
    };
    check(false);
    QVERIFY(w->cache().isOpen());

    w->btnNovo->click();
    check(true);
    QCOMPARE(w->cache().state(), TableCache::Insert);
    // Novo proposes one past the highest seeded code, 5, so 6, rather than the row count plus one,
    // which would be 4.
    QCOMPARE(w->boxes[0]->text(), QString("6"));
    // With the code already proposed, focus goes straight to the description box.
    QCOMPARE(QApplication::focusWidget(), w->boxes[1]);

    w->btnCancelar->click();
    check(false);
    // Cancelar drops the new row, and only the three seeded rows remain.
    QCOMPARE(w->cache().recordCount(), 3);

    w->btnAlterar->click();
    check(true);
    QCOMPARE(w->cache().state(), TableCache::Edit);
    w->btnAlterar->click(); // again: nothing changes
    QCOMPARE(w->cache().state(), TableCache::Edit);
    // Not a single box was shown, not even for the second Alterar.
    QVERIFY(ui::Dialogs::shown().isEmpty());
}

void TstTFTipo::keys_data()
{
    windows();
}

void TstTFTipo::keys()
{
    QFETCH(QString, window);
    const bool expense = window == "TFTipoGasto";
    addTypes(window, {1, 2, 5});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    ui::DBEdit *description = w->boxes[1];
    w->btnNovo->click();
    QTest::keyClicks(description, "Luz");

    // Enter and Down move on without saving; Up goes back.
    QTest::keyClick(description, Qt::Key_Return);
    QVERIFY(!description->hasFocus());
    QVERIFY(w->DBNavigator1->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(w->cache().state(), TableCache::Insert);
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Down);
    QVERIFY(!description->hasFocus());
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Up);
    if (expense)
        QCOMPARE(QApplication::focusWidget(), w->boxes[0]);
    else
        QVERIFY(!description->hasFocus());
    QCOMPARE(w->cache().state(), TableCache::Insert);
    // Still three rows on the server: none of the key moves posted the new row.
    QCOMPARE(count(window), 3);

    // F5 saves and re-reads; the saved row stays current.
    description->setFocus();
    QTest::keyClick(description, Qt::Key_F5);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(onServer(window, 6).toString(), QString("Luz"));
    QVERIFY(!w->isEditing());
    QCOMPARE(w->cache().state(), TableCache::Browse);
    // Code 6 sorts after 1, 2 and 5, so after the re-read it stands at row 3 and remains current.
    QCOMPARE(w->cache().currentRow(), 3);
    QCOMPARE(w->boxes[0]->text(), QString("6"));

    // Esc leaves.
    w->btnAlterar->click();
    QTest::keyClick(description, Qt::Key_Escape);
    // Esc closes the window even while editing; closingWhileEditingAsks checks what happens to the
    // edited row.
    QVERIFY(!w->isVisible());
}

// Only the expense window lets the code be typed. Selecting all replaces the proposed code 2 with
// 40, and the row is stored under 40.
void TstTFTipo::expenseTypeCodeIsTyped()
{
    addTypes("TFTipoGasto", {1});
    RegisterWindow *w = open("TFTipoGasto");
    QVERIFY(w);
    w->btnNovo->click();
    ui::DBEdit *code = w->boxes[0];
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, "40");
    QTest::keyClicks(w->boxes[1], "Escola");
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(onServer("TFTipoGasto", 40).toString(), QString("Escola"));
}

// With the code box cleared, the save fails with the required-field error. The window stays in
// Insert, the typed description survives, and nothing reaches the server.
void TstTFTipo::savingWithoutCodeStaysEditing()
{
    RegisterWindow *w = open("TFTipoGasto");
    QVERIFY(w);
    w->btnNovo->click();
    w->boxes[0]->setFocus();
    w->boxes[0]->clear();
    QTest::keyClicks(w->boxes[1], "Sem codigo");
    QTest::keyClick(w->boxes[1], Qt::Key_F5);

    // The box names the field as the window labels it.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error),
             QStringList{"O campo 'Código' precisa ter um valor."});
    QVERIFY(w->isEditing());
    QCOMPARE(w->cache().state(), TableCache::Insert);
    QCOMPARE(w->boxes[1]->text(), QString("Sem codigo"));
    QCOMPARE(count("TFTipoGasto"), 0);
}

// Row 2 is selected with locate, and its key is then changed to 1, which already exists, so the
// server refuses the update.
void TstTFTipo::refusedSaveKeepsWhatWasTyped()
{
    addTypes("TFTipoGasto", {1, 2});
    RegisterWindow *w = open("TFTipoGasto");
    QVERIFY(w);
    QVERIFY(w->cache().locate("TGACODIGO", {2}));
    w->btnAlterar->click();
    // Code 1 is taken: the server refuses the change.
    w->boxes[0]->selectAll();
    QTest::keyClicks(w->boxes[0], "1");
    w->boxes[1]->selectAll();
    QTest::keyClicks(w->boxes[1], "Renomeado");
    w->btnSalvar->click();

    // Said in Portuguese; the server's own words go under the box's details.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error),
             QStringList{"O servidor recusou a gravação. Já existe um registro com o código 1.\n"
                         "Nenhuma alteração foi gravada."});
    // The details of the same box carry the server's own text, here naming the primary key.
    QVERIFY(ui::Dialogs::shown().last().details.contains("PK_TTIPOGASTO"));
    QVERIFY(w->isEditing());
    // Both the window and its cache must still be editing, so the user can correct the code.
    QVERIFY(w->cache().isEditing());
    QCOMPARE(w->boxes[1]->text(), QString("Renomeado"));
    QCOMPARE(onServer("TFTipoGasto", 2).toString(), QString("Tipo 2"));

    // Typing the code back makes the same row save.
    w->boxes[0]->selectAll();
    QTest::keyClicks(w->boxes[0], "2");
    w->btnSalvar->click();
    // Still one error in total, so the second save raised none.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error).size(), 1);
    QVERIFY(!w->isEditing());
    QCOMPARE(onServer("TFTipoGasto", 2).toString(), QString("Renomeado"));
    // Two rows: the edit updated row 2 in place and created no new row.
    QCOMPARE(count("TFTipoGasto"), 2);
}

// Text made only of blanks counts as empty, both when inserting and when changing.
void TstTFTipo::emptyDescriptionIsRefused_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("typed"); // what the description box is left with
    QTest::newRow("TFTipoGasto, new, nothing typed") << "TFTipoGasto" << true << "";
    QTest::newRow("TFTipoGasto, changed to blanks") << "TFTipoGasto" << false << "   ";
    QTest::newRow("TFTipoEntrada, new, blanks") << "TFTipoEntrada" << true << "  ";
    QTest::newRow("TFTipoEntrada, changed to nothing") << "TFTipoEntrada" << false << "";
}

// The description is deleted and retyped, focus is moved to the code box, and Salvar is clicked,
// so the check itself must send focus back to the description.
void TstTFTipo::emptyDescriptionIsRefused()
{
    QFETCH(QString, window);
    QFETCH(bool, inserting);
    QFETCH(QString, typed);
    addTypes(window, {1});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    (inserting ? w->btnNovo : w->btnAlterar)->click();
    w->boxes[1]->selectAll();
    QTest::keyClick(w->boxes[1], Qt::Key_Delete);
    QTest::keyClicks(w->boxes[1], typed);
    w->boxes[0]->setFocus();
    w->btnSalvar->click();

    // Named as messages name the field; nothing posted, the row still being edited.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             QStringList{"Preencha o campo 'Descrição'."});
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    QVERIFY(w->isEditing());
    QCOMPARE(w->cache().state(), inserting ? TableCache::Insert : TableCache::Edit);
    // Nothing is pending, so the check stops the save before any change is queued for the server.
    QCOMPARE(w->cache().pendingCount(), 0);
    QCOMPARE(QApplication::focusWidget(), w->boxes[1]);
    QCOMPARE(count(window), 1);
    QCOMPARE(onServer(window, 1).toString(), QString("Tipo 1"));

    // Filled in, the same row saves.
    w->boxes[1]->selectAll();
    QTest::keyClicks(w->boxes[1], "Luz");
    w->btnSalvar->click();
    // The message count stays at 1, so the second save passed the check.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message).size(), 1);
    QVERIFY(!w->isEditing());
    // An insert gets code 2, one past the seeded 1; a change overwrites row 1.
    QCOMPARE(onServer(window, inserting ? 2 : 1).toString(), QString("Luz"));
}

// row is where the saved row stands after the re-read, with rows in code order. Code 2 of 1, 2, 3
// is at row 1, code 3 is at row 2, and a new row gets code 4 at row 3.
void TstTFTipo::savedRowStaysCurrent_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<int>("code"); // of the row saved
    QTest::addColumn<int>("row");  // where it stands after the re-read
    QTest::newRow("TFTipoGasto, changed") << "TFTipoGasto" << false << 2 << 1;
    QTest::newRow("TFTipoGasto, new") << "TFTipoGasto" << true << 4 << 3;
    QTest::newRow("TFTipoEntrada, changed") << "TFTipoEntrada" << false << 3 << 2;
    QTest::newRow("TFTipoEntrada, new") << "TFTipoEntrada" << true << 4 << 3;
}

// Appends '!' to the description and saves. Afterwards the cache, the code box and the grid must
// all point at the saved row.
void TstTFTipo::savedRowStaysCurrent()
{
    QFETCH(QString, window);
    QFETCH(bool, inserting);
    QFETCH(int, code);
    QFETCH(int, row);
    addTypes(window, {1, 2, 3});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    const QString codeField = typeTable(window).code;
    if (inserting) {
        w->btnNovo->click();
    } else {
        QVERIFY(w->cache().locate(codeField, {code}));
        w->btnAlterar->click();
    }
    QTest::keyClick(w->boxes[1], Qt::Key_End);
    QTest::keyClicks(w->boxes[1], "!");
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QVERIFY(!w->isEditing());
    QCOMPARE(w->cache().currentRow(), row);
    QCOMPARE(w->boxes[0]->text(), QString::number(code));
    // The grid's current index must follow the cache rather than stay on its earlier row.
    QCOMPARE(w->DBGrid1->currentIndex().row(), row);

    // The next "Alterar" changes the row the user saw saved.
    w->btnAlterar->click();
    QCOMPARE(w->cache().value(codeField).toInt(), code);
}

// uses holds inserts written after the window opened. For the expense window, the message counts
// every row naming type 1: two TGASTO rows, one TCONTPAG and one TCONTA make 4, and the TGASTO row
// with type 2 is not counted. The receipt window counts TRECEBIMENTO only, so expense rows naming
// code 1 do not block it. One use gives the singular wording.
void TstTFTipo::deleteRefusedWhileInUse_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("uses"); // rows naming type 1 (or another type)
    QTest::addColumn<QString>("said");     // empty: deleted at once
    QTest::newRow("TFTipoGasto, unused")
        << "TFTipoGasto"
        << QStringList{"INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (1, 2)",
                       "INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (1, 1)"}
        << QString();
    QTest::newRow("TFTipoGasto, expenses, instalments and bills")
        << "TFTipoGasto"
        << QStringList{"INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (1, 1)",
                       "INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (2, 1)",
                       "INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (3, 2)",
                       "INSERT INTO TCONTPAG (CPACODIGO, CPATIPO) VALUES (1, 1)",
                       "INSERT INTO TCONTA (CONCODIGO, CONTIPO) VALUES (1, 1)"}
        << "Este tipo está em uso por 4 lançamentos e não pode ser excluído.";
    QTest::newRow("TFTipoGasto, one instalment")
        << "TFTipoGasto" << QStringList{"INSERT INTO TCONTPAG (CPACODIGO, CPATIPO) VALUES (1, 1)"}
        << "Este tipo está em uso por 1 lançamento e não pode ser excluído.";
    QTest::newRow("TFTipoEntrada, receipts")
        << "TFTipoEntrada"
        << QStringList{"INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (1, 1)",
                       "INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (2, 1)",
                       "INSERT INTO TRECEBIMENTO (RECCODIGO, RECTIPO) VALUES (3, 1)"}
        << "Este tipo está em uso por 3 lançamentos e não pode ser excluído.";
    QTest::newRow("TFTipoEntrada, only expenses name code 1")
        << "TFTipoEntrada"
        << QStringList{"INSERT INTO TGASTO (GASCODIGO, GASTIPO) VALUES (1, 1)",
                       "INSERT INTO TCONTA (CONCODIGO, CONTIPO) VALUES (1, 1)"}
        << QString();
}

// Excluir acts on the current row, which after opening is code 1.
void TstTFTipo::deleteRefusedWhileInUse()
{
    QFETCH(QString, window);
    QFETCH(QStringList, uses);
    QFETCH(QString, said);
    addTypes(window, {1, 2});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    // Written after the window read its types, as another program would.
    for (const QString &sql : uses)
        m_fx->db.exec(sql);
    w->btnExcluir->click();

    // No question either way: a plain message when the type is in use.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             said.isEmpty() ? QStringList{} : QStringList{said});
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Confirm).isEmpty());
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    // When the row is deleted, one row is left on the server and in the cache; when it is refused,
    // both rows stay.
    QCOMPARE(count(window), said.isEmpty() ? 1 : 2);
    QCOMPARE(onServer(window, 1).isNull(), said.isEmpty());
    QCOMPARE(w->cache().recordCount(), said.isEmpty() ? 1 : 2);
    QCOMPARE(w->cache().pendingCount(), 0);
    QVERIFY(!w->isEditing());
}

void TstTFTipo::changeOrDeleteOnEmptyTable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("said");
    // addRow builds one named row per window and button, four rows in all.
    for (const char *window : {"TFTipoGasto", "TFTipoEntrada"}) {
        QTest::addRow("%s Alterar", window) << window << true << "Não há registro para alterar.";
        QTest::addRow("%s Excluir", window) << window << false << "Não há registro para excluir.";
    }
}

// On an empty table, Alterar and Excluir only show a message. The cache stays in Browse with no
// row and nothing pending.
void TstTFTipo::changeOrDeleteOnEmptyTable()
{
    QFETCH(QString, window);
    QFETCH(bool, change);
    QFETCH(QString, said);
    RegisterWindow *w = open(window);
    QVERIFY(w);
    (change ? w->btnAlterar : w->btnExcluir)->click();
    // A plain message, and no row started: a row without a code could never be saved.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message), QStringList{said});
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    QVERIFY(!w->isEditing());
    QCOMPARE(w->cache().recordCount(), 0);
    QCOMPARE(w->cache().state(), TableCache::Browse);
    QCOMPARE(w->cache().pendingCount(), 0);
    QCOMPARE(count(window), 0);
}

// stored is the description expected for the edited row afterwards, empty when nothing was saved.
// A new row gets code 2, and its text is " mudado", since the box starts empty and only the suffix
// is typed.
void TstTFTipo::closingWhileEditingAsks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("emptied"); // the description box cleared before closing
    QTest::addColumn<QString>("how");  // "esc", or the close box answered "sim", "nao", "cancelar"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored"); // the row's description on the server; empty: none
    QTest::newRow("TFTipoGasto, Esc while changing")
        << "TFTipoGasto" << false << false << "esc" << true << "Tipo 1";
    QTest::newRow("TFTipoEntrada, Esc while inserting")
        << "TFTipoEntrada" << true << false << "esc" << true << "";
    QTest::newRow("TFTipoGasto, close box, Sim while changing")
        << "TFTipoGasto" << false << false << "sim" << true << "Tipo 1 mudado";
    QTest::newRow("TFTipoEntrada, close box, Sim while inserting")
        << "TFTipoEntrada" << true << false << "sim" << true << " mudado";
    QTest::newRow("TFTipoGasto, close box, Não while inserting")
        << "TFTipoGasto" << true << false << "nao" << true << "";
    QTest::newRow("TFTipoEntrada, close box, Não while changing")
        << "TFTipoEntrada" << false << false << "nao" << true << "Tipo 1";
    QTest::newRow("TFTipoGasto, close box, Cancelar while changing")
        << "TFTipoGasto" << false << false << "cancelar" << false << "Tipo 1";
    QTest::newRow("TFTipoEntrada, close box, Sim refused: empty description")
        << "TFTipoEntrada" << false << true << "sim" << false << "Tipo 1";
}

// Sim saves and closes, Não discards and closes, and Cancelar keeps the window open and editing.
// Sim with an emptied description is refused with the field message, and the window stays open.
// Esc closes without asking and discards the edit.
void TstTFTipo::closingWhileEditingAsks()
{
    QFETCH(QString, window);
    QFETCH(bool, inserting);
    QFETCH(bool, emptied);
    QFETCH(QString, how);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    addTypes(window, {1});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    (inserting ? w->btnNovo : w->btnAlterar)->click();
    QTest::keyClick(w->boxes[1], Qt::Key_End);
    QTest::keyClicks(w->boxes[1], " mudado");
    if (emptied)
        w->boxes[1]->clear();
    if (how == "esc") {
        QTest::keyClick(w->boxes[1], Qt::Key_Escape);
    } else {
        // The answer is queued before close(), so it is ready when the close asks its question.
        ui::Dialogs::queueAnswer(how == "sim"   ? QMessageBox::Yes
                                 : how == "nao" ? QMessageBox::No
                                                : QMessageBox::Cancel);
        w->close();
    }

    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Question),
             how == "esc" ? QStringList{} : QStringList{"Salvar as alterações?"});
    // The first box shown must carry the caption "Atenção"; with Esc no box is shown, and both
    // sides are null.
    QCOMPARE(ui::Dialogs::shown().isEmpty() ? QString() : ui::Dialogs::shown().first().caption,
             how == "esc" ? QString() : QString("Atenção"));
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             emptied ? QStringList{"Preencha o campo 'Descrição'."} : QStringList{});
    QCOMPARE(w->isVisible(), !closed);
    const QString typed = inserting ? QString(" mudado") : QString("Tipo 1 mudado");
    TableCache &c = w->cache();
    // A closed window must leave its cache in Browse with nothing pending, both before and after
    // the window is destroyed.
    if (closed) {
        QCOMPARE(c.state(), TableCache::Browse);
        QCOMPARE(c.pendingCount(), 0);
        m_fx->window.reset(); // the boxes would write pending text on the way out
        QCOMPARE(c.state(), TableCache::Browse);
        QCOMPARE(c.pendingCount(), 0);
    } else {
        // Still editing what was typed.
        QVERIFY(w->isEditing());
        QVERIFY(c.isEditing());
        QCOMPARE(w->boxes[1]->text(), emptied ? QString() : typed);
    }
    // When inserting, row 1 keeps "Tipo 1"; when changing, it holds stored.
    QCOMPARE(onServer(window, 1).toString(), inserting ? QString("Tipo 1") : stored);
    // Only an insert saved with Sim adds a second row, code 2, holding the typed text.
    QCOMPARE(count(window), inserting && !stored.isEmpty() ? 2 : 1);
    if (inserting && !stored.isEmpty())
        QCOMPARE(onServer(window, 2).toString(), stored);
}

void TstTFTipo::rowStaysWhileEditing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    QTest::newRow("TFTipoGasto, grid click") << "TFTipoGasto"
                                             << "grid";
    QTest::newRow("TFTipoGasto, grid key") << "TFTipoGasto"
                                           << "key";
    QTest::newRow("TFTipoEntrada, navigator") << "TFTipoEntrada"
                                              << "navigator";
}

// While editing, clicking another grid row, moving down and to the end by keys, or pressing the
// navigator's Last must not move the cache off row 0 or post the edit. F5 then saves row 1 only,
// and row 3 is untouched.
void TstTFTipo::rowStaysWhileEditing()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    addTypes(window, {1, 2, 3});
    RegisterWindow *w = open(window);
    QVERIFY(w);
    w->btnAlterar->click();
    QTest::keyClick(w->boxes[1], Qt::Key_End);
    QTest::keyClicks(w->boxes[1], "!");
    if (how == "navigator") {
        QTest::mouseClick(w->DBNavigator1->button(ui::DBNavigator::Last), Qt::LeftButton);
    } else {
        // The grid lives on the second tab, so that tab is shown before the grid is clicked or
        // given focus.
        w->PageControl1->setCurrentWidget(w->TabSheet2);
        ui::DBGrid *g = w->DBGrid1;
        if (how == "grid") {
            // Index (2, 1) is the description cell of the third row.
            const QRect r = g->visualRect(g->model()->index(2, 1));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_End);
        }
    }
    QCOMPARE(w->cache().currentRow(), 0);
    QCOMPARE(w->cache().state(), TableCache::Edit);
    QCOMPARE(w->cache().pendingCount(), 0);
    w->PageControl1->setCurrentWidget(w->TabSheet1);
    QTest::keyClick(w->boxes[1], Qt::Key_F5);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(onServer(window, 1).toString(), QString("Tipo 1!"));
    QCOMPARE(onServer(window, 3).toString(), QString("Tipo 3"));

    // Browsing, the same moves do move.
    QTest::mouseClick(w->DBNavigator1->button(ui::DBNavigator::Last), Qt::LeftButton);
    // Row 2, the last of three.
    QCOMPARE(w->cache().currentRow(), 2);
}

// Consultar switches to the grid tab. A double click on the second row returns to the first tab
// with that row current and shown, and the window is still browsing.
void TstTFTipo::consultarAndDoubleClick()
{
    addTypes("TFTipoEntrada", {1, 2, 3});
    RegisterWindow *w = open("TFTipoEntrada");
    QVERIFY(w);
    w->btnConsultar->click();
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    ui::DBGrid *g = w->DBGrid1;
    const QRect r = g->visualRect(g->model()->index(1, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(w->boxes[1]->text(), QString("Tipo 2"));
    QVERIFY(!w->isEditing());
}

int main(int argc, char **argv)
{
    // QApplication rather than QCoreApplication, because these tests create widgets and windows.
    QApplication app(argc, argv);
    TstTFTipo t;
    return test::runTests(t, argc, argv);
}

#include "tst_tftipo.moc"
