/*
 * Tests the bills-payable window: a bill in TCONTA, its plan of instalments in TCONTPAG, expense
 * rows in TGASTO and monthly summaries in TCAIXAMES. Each test starts from a new FinanceFixture
 * with expense type 3 'Casa', which typeBill picks, and most tests first save a whole bill through
 * the window's boxes. The tests follow a bill from typing through saving, paying, changing and
 * deleting instalments, deleting the bill, searching and closing with unsaved changes. They check
 * the widgets, the caches' edit state and row counts queried straight from the database.
 * Confirmations and question answers are queued on ui::Dialogs before the action, and the dialogs
 * shown are read back afterwards.
 */
#include "db/tablecache.h"
#include "finance/application.h"
#include "finance/forms.h"
#include "finance/tdm.h"
#include "finance/tfcontasapagar.h"
#include "support/financefixture.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dblookupcombobox.h"
#include "ui/dbradiogroup.h"
#include "ui/maskedit.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

class TstContasAPagar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looksAndStates();
    void newBillThroughTheBoxes();
    void inputRefusalKeepsEditing();
    void downPaymentAboveTotalIsRefused();
    void payThroughThePanel();
    void payingPaidInstalmentIsRefusedBeforePanel();
    void changeAndDeleteOneInstalment();
    void deleteBillAsksFirst_data();
    void deleteBillAsksFirst();
    void searchSurvivesReopen();
    void changeOrDeleteWithNothingShown_data();
    void changeOrDeleteWithNothingShown();
    void closingWhileEditingAsks_data();
    void closingWhileEditingAsks();

private:
    TFContasAPagar *open();
    /// Types a whole bill into the boxes of a window in edit state.
    void typeBill(TFContasAPagar *w, const QString &count = "4");
    // Runs a scalar query on the fixture database, so checks see what was written, not what the
    // caches hold.
    int count(const QString &sql) const { return m_f->db.scalar(sql).toInt(); }

    std::unique_ptr<test::FinanceFixture> m_f;
};

void TstContasAPagar::initTestCase()
{
    finance::initApplication(*qApp);
}

void TstContasAPagar::init()
{
    m_f = std::make_unique<test::FinanceFixture>();
    QVERIFY2(m_f->connectError.isEmpty(), qPrintable(m_f->connectError));
    // typeBill picks this type by key 3, and the grid later shows its description.
    m_f->db.exec("insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (3, 'Casa')");
}

void TstContasAPagar::cleanup()
{
    m_f.reset();
}

TFContasAPagar *TstContasAPagar::open()
{
    auto *w = m_f->open<TFContasAPagar>();
    // Focus checks need the window active, not just exposed; if it never becomes active the
    // caller's QVERIFY(w) fails.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

void TstContasAPagar::typeBill(TFContasAPagar *w, const QString &count)
{
    // Focusing and selecting all first makes the typed text replace what the box held.
    auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    type(w->DBEdit6, "Geladeira");
    QVERIFY(w->DBLookupComboBox2->selectKey(3));
    // DBEdit10 takes the down payment and DBEdit7 the total, as the message in
    // downPaymentAboveTotalIsRefused shows, so 200 is paid down on 1200.
    type(w->DBEdit10, "200");
    type(w->DBEdit7, "1200");
    // Dates are typed as bare digits read day, month, year: payThroughThePanel types 05032025 and
    // finds its expense in month 3 of 2025.
    type(w->DBEdit8, "10032024");
    type(w->DBEdit9, "15042024");
    // The instalment count is taken from the caller so refusal cases can pass "0".
    type(w->DBEdit11, count);
    w->DBRadioGroup1->button(1)->click();
    type(w->DBEdit12, "2");
}

void TstContasAPagar::looksAndStates()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Contas à Pagar"));
    QCOMPARE(w->btnNovo->text(), QString("Inserir Novo Conta à Pagar"));
    QCOMPARE(w->btnConsultar->text(), QString("Consultar a Conta à Pagar"));
    QCOMPARE(w->btnSair->toolTip(), QString("Sair"));
    QCOMPARE(w->btnTipo->toolTip(), QString("Cadastro de Tipos de Gastos"));
    QCOMPARE(w->PageControl1->tabText(0), QString("Cadastro"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Consulta"));
    QCOMPARE(w->Pagar1->text(), QString("Informar Pagamento (Baixar)"));
    QVERIFY(w->PanelEditar->isHidden());
    QVERIFY(w->Panel2->isHidden());
    const QList<QWidget *> browsing{w->btnNovo, w->btnAlterar, w->btnExcluir, w->btnConsultar,
                                    w->btnSair};
    const QList<QWidget *> editing{w->btnSalvar,    w->btnSalvar2, w->btnCancelar,
                                   w->btnCancelar2, w->DBEdit6,    w->DBEdit7,
                                   w->DBEdit12,     w->btnTipo,    w->DBRadioGroup1};
    // Each control is checked in both states: browsing buttons are enabled only outside edit, and
    // editing controls only inside it.
    for (bool edit : {false, true}) {
        if (edit)
            w->btnNovo->click();
        for (QWidget *c : browsing)
            QVERIFY2(c->isEnabled() == !edit, qPrintable(c->objectName()));
        for (QWidget *c : editing)
            QVERIFY2(c->isEnabled() == edit, qPrintable(c->objectName()));
    }
    // Starting a new bill puts focus on the description box.
    QCOMPARE(QApplication::focusWidget(), w->DBEdit6);
    w->btnCancelar->click();
    QVERIFY(!w->isEditing());
    // Cancelling discards the started row, so the cache holds no bill.
    QCOMPARE(m_f->dm->TBCONTA->recordCount(), 0);
}

void TstContasAPagar::newBillThroughTheBoxes()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w);
    // F5 in the last box saves as the save button would; no dialog appears when the input is
    // valid.
    QTest::keyClick(w->DBEdit12, Qt::Key_F5);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QVERIFY(!w->isEditing());
    QCOMPARE(count("select count(*) from TCONTA"), 1);
    QCOMPARE(count("select count(*) from TCONTPAG where CPACONTA = 1"), 4);
    // The one expense row is the down payment, which deleteBillAsksFirst shows stays when the bill
    // is deleted.
    QCOMPARE(count("select count(*) from TGASTO"), 1);
    // The grid shows the new plan.
    QCOMPARE(w->DBGrid1->model()->rowCount(), 4);
    // Column 1 shows the expense type's description, not its key.
    QCOMPARE(w->DBGrid1->model()->index(0, 1).data().toString(), QString("Casa"));
    QStringList descriptions;
    for (int r = 0; r < 4; ++r)
        descriptions << w->DBGrid1->model()->index(r, 0).data().toString();
    QVERIFY2(descriptions.contains("1ª Parcela - Geladeira"), qPrintable(descriptions.join('|')));
    // 1000 / 4 + 2% of 1200 / 4.
    QCOMPARE(m_f->db.scalar("select max(CPAVALOR) from TCONTPAG").toDouble(), 256.0);
}

void TstContasAPagar::inputRefusalKeepsEditing()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    // A count of zero is refused with a message about the number of times.
    typeBill(w, "0");
    w->btnSalvar->click();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message).size(), 1);
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Message).first().contains("número de vezes"));
    QVERIFY(w->isEditing());
    // Both the window and the bill cache stay in edit state, so the user can correct the count
    // without retyping the bill.
    QVERIFY(m_f->dm->TBCONTA->isEditing());
    QCOMPARE(count("select count(*) from TCONTA"), 0);
    QCOMPARE(count("select count(*) from TGASTO"), 0);
}

void TstContasAPagar::downPaymentAboveTotalIsRefused()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w, "2");
    w->DBEdit10->selectAll();
    QTest::keyClicks(w->DBEdit10, "500");
    w->DBEdit7->selectAll();
    QTest::keyClicks(w->DBEdit7, "300");
    w->btnSalvar->click();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             QStringList{"O valor da entrada não pode ser maior que o valor total da conta."});
    QVERIFY(w->isEditing());
    // No table is written, not even the monthly summary, so the check runs before any write.
    for (const char *table : {"TCONTA", "TCONTPAG", "TGASTO", "TCAIXAMES"})
        QCOMPARE(count(QString("select count(*) from %1").arg(table)), 0);
}

void TstContasAPagar::payThroughThePanel()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w);
    w->btnSalvar->click();
    QVERIFY(w->DBGrid1->model()->rowCount() == 4);
    // The payment acts on the current instalment, so the first one is made current.
    w->TBCONTPAG->first();
    w->Pagar1->trigger();
    QVERIFY(w->Panel2->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->DBEdit2));
    // Return with no date is refused and the panel stays open for the date.
    QTest::keyClick(w->DBEdit2, Qt::Key_Return); // nothing typed
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             QStringList{"Preencha a data de pagamento antes de baixar a conta !"});
    QVERIFY(w->Panel2->isVisible());
    QTest::keyClicks(w->DBEdit2, "05032025");
    QTest::keyClick(w->DBEdit2, Qt::Key_F5);
    QVERIFY(w->Panel2->isHidden());
    // The expense is booked in the payment date's month and year, March 2025.
    QCOMPARE(count("select count(*) from TGASTO where GASMES = 3 and GASANO = 2025"), 1);
    QCOMPARE(count("select count(*) from TCONTPAG where CPASITUACAO = 'Pago'"), 1);
    // The instalment cache shows the new state without the test reloading it.
    QCOMPARE(w->TBCONTPAG->value("CPASITUACAO").toString(), QString("Pago"));
}

void TstContasAPagar::payingPaidInstalmentIsRefusedBeforePanel()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w);
    w->btnSalvar->click();
    w->TBCONTPAG->first();
    // The first instalment is paid straight through bills().pay, an empty result meaning success,
    // so the window's own check must catch it.
    QCOMPARE(w->bills().pay(*w->TBCONTPAG, w->TBCONTPAG->value("CPACODIGO").toInt(), "05/03/2025"),
             QString());
    w->Pagar1->trigger();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             QStringList{"Você já baixou esta conta no sistema !"});
    QVERIFY(w->Panel2->isHidden());
    // Changing the bill is refused now, and its plan stays.
    w->btnAlterar->click();
    w->btnSalvar->click();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message).last(),
             QString("Não é possível alterar contas que possuam parcelas pagas !"));
    // The refused change leaves the window editing, and all four instalments stay.
    QVERIFY(w->isEditing());
    QCOMPARE(count("select count(*) from TCONTPAG"), 4);
}

void TstContasAPagar::changeAndDeleteOneInstalment()
{
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w);
    w->btnSalvar->click();
    QVERIFY(w->TBCONTPAG->locate("CPADESCRICAO", {"2ª Parcela - Geladeira"}));
    const int code = w->TBCONTPAG->value("CPACODIGO").toInt();
    // Alterar1 edits only the current instalment, the second, in PanelEditar.
    w->Alterar1->trigger();
    QVERIFY(w->PanelEditar->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->DBEdit1));
    w->DBEdit3->selectAll();
    QTest::keyClicks(w->DBEdit3, "300");
    w->btnSalvar3->click();
    QVERIFY(w->PanelEditar->isHidden());
    QCOMPARE(m_f->db.scalar("select CPAVALOR from TCONTPAG where CPACODIGO = ?", {code}).toDouble(),
             300.0);
    // The other three keep 256 each, so the plan is not worked out again.
    QCOMPARE(count("select count(*) from TCONTPAG where CPAVALOR = 256"), 3);
    QCOMPARE(count("select count(*) from TGASTO"), 1); // no expense, no summary touched

    // Deleting it asks first and removes that row only.
    QVERIFY(w->TBCONTPAG->locate("CPACODIGO", {code}));
    // The answer is queued before the action that asks for it.
    ui::Dialogs::queueConfirm(true);
    w->Excluir1->trigger();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Confirm).size(), 1);
    QCOMPARE(count("select count(*) from TCONTPAG"), 3);
    QCOMPARE(w->DBGrid1->model()->rowCount(), 3);
}

void TstContasAPagar::deleteBillAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps it") << false;
    QTest::newRow("Yes deletes bill and plan") << true;
}

void TstContasAPagar::deleteBillAsksFirst()
{
    QFETCH(bool, yes);
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w);
    w->btnSalvar->click();
    // Dialogs from saving the bill are cleared so only the delete confirmation is counted.
    ui::Dialogs::clearShown();
    ui::Dialogs::queueConfirm(yes);
    w->btnExcluir->click();
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    QCOMPARE(ui::Dialogs::shown().first().caption, QString("Atenção"));
    QCOMPARE(ui::Dialogs::shown().first().text,
             QString("Você realmente deseja excluir este registro ?"));
    // No is the default button, so a plain Enter would keep the bill.
    QCOMPARE(ui::Dialogs::shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(count("select count(*) from TCONTA"), yes ? 0 : 1);
    QCOMPARE(count("select count(*) from TCONTPAG"), yes ? 0 : 4);
    // Deleting the bill removes its plan but not the down-payment expense.
    QCOMPARE(count("select count(*) from TGASTO"), 1); // the down payment stays
    QCOMPARE(w->DBGrid1->model()->rowCount(), yes ? 0 : 4);
}

void TstContasAPagar::searchSurvivesReopen()
{
    m_f->db.exec("insert into TCONTA (CONCODIGO, CONDESCRICAO) values (1, 'TV da sala')");
    // The doubled quote stores one apostrophe in the description.
    m_f->db.exec("insert into TCONTA (CONCODIGO, CONDESCRICAO) values (2, 'Caixa d''água')");
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnConsultar->click();
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    // The list filters while the user types, with no search button, and the quote and the capital
    // accented letter still match the lower-case description.
    QTest::keyClicks(w->txtConta, "D'Á");
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(w->DBGrid2->model()->rowCount(), 1);
    QCOMPARE(w->DBGrid2->model()->index(0, 0).data().toString(), QString("Caixa d'água"));
    // Opening the form again keeps the filtered list, one row.
    w = open();
    QVERIFY(w);
    QCOMPARE(w->DBGrid2->model()->rowCount(), 1);
}

void TstContasAPagar::changeOrDeleteWithNothingShown_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("searched"); // a bill search that matches nothing, over one bill
    QTest::addColumn<QString>("said");
    // Four actions, each with no bills at all and with a search that hides the one bill, make
    // eight rows.
    for (bool searched : {false, true}) {
        const char *list = searched ? "search matching nothing" : "no bills";
        QTest::addRow("bill Alterar, %s", list)
            << "btnAlterar" << searched << "Não há registro para alterar.";
        QTest::addRow("bill Excluir, %s", list)
            << "btnExcluir" << searched << "Não há registro para excluir.";
        QTest::addRow("instalment Alterar, %s", list)
            << "Alterar1" << searched << "Não há registro para alterar.";
        QTest::addRow("instalment Excluir, %s", list)
            << "Excluir1" << searched << "Não há registro para excluir.";
    }
}

void TstContasAPagar::changeOrDeleteWithNothingShown()
{
    QFETCH(QString, action);
    QFETCH(bool, searched);
    QFETCH(QString, said);
    if (searched) {
        m_f->db.exec("insert into TCONTA (CONCODIGO, CONDESCRICAO) values (1, 'Geladeira')");
        // One bill with one open instalment exists, so the empty grids can only come from the
        // search.
        m_f->db.exec("insert into TCONTPAG (CPACODIGO, CPACONTA, CPADESCRICAO, CPASITUACAO) "
                     "values (1, 1, '1ª Parcela - Geladeira', 'Aberto')");
    }
    TFContasAPagar *w = open();
    QVERIFY(w);
    if (searched) {
        QTest::keyClicks(w->txtConta, "Fogao");
        QCOMPARE(w->DBGrid2->model()->rowCount(), 0);
    }
    // The instalment grid follows the bill list, so with no bill shown it is empty too.
    QCOMPARE(w->DBGrid1->model()->rowCount(), 0);
    // Only the dialog raised by the action is counted.
    ui::Dialogs::clearShown();

    if (action == "btnAlterar")
        w->btnAlterar->click();
    else if (action == "btnExcluir")
        w->btnExcluir->click();
    else if (action == "Alterar1")
        w->Alterar1->trigger();
    else
        w->Excluir1->trigger();

    // A plain message; no confirmation, no row started, nothing deleted.
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    // The action is refused with a plain message, not a confirmation.
    QCOMPARE(ui::Dialogs::shown()[0].kind, ui::Dialogs::Message);
    QCOMPARE(ui::Dialogs::shown()[0].text, said);
    QVERIFY(!w->isEditing());
    QVERIFY(w->btnNovo->isEnabled());
    QVERIFY(w->PanelEditar->isHidden());
    QVERIFY(!m_f->dm->TBCONTA->isEditing());
    QVERIFY(!w->TBCONTPAG->isEditing());
    QCOMPARE(m_f->dm->TBCONTA->pendingCount(), 0);
    // The seeded rows are still there when a search hid them.
    QCOMPARE(count("select count(*) from TCONTA"), searched ? 1 : 0);
    QCOMPARE(count("select count(*) from TCONTPAG"), searched ? 1 : 0);
}

void TstContasAPagar::closingWhileEditingAsks_data()
{
    QTest::addColumn<QString>("editing"); // "bill": a new bill; "instalment": its panel
    QTest::addColumn<QString>("count");   // of instalments typed for the bill
    // Held as an int and cast back to QMessageBox::StandardButton when it is queued.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("bills");   // on the server afterwards
    // The second instalment edit types 300, so this counts the edits that reached the server.
    QTest::addColumn<int>("changed"); // instalments of 300 on the server afterwards
    QTest::newRow("bill, Sim saves it with its plan")
        << "bill"
        << "4" << int(QMessageBox::Yes) << true << 1 << 0;
    QTest::newRow("bill, Não drops it") << "bill"
                                        << "4" << int(QMessageBox::No) << true << 0 << 0;
    QTest::newRow("bill, Cancelar keeps editing")
        << "bill"
        << "4" << int(QMessageBox::Cancel) << false << 0 << 0;
    // With Sim, saving runs the usual checks: a count of zero is refused, so the window stays open
    // and nothing is written.
    QTest::newRow("bill, Sim refused: no instalments")
        << "bill"
        << "0" << int(QMessageBox::Yes) << false << 0 << 0;
    // The bill is saved first, so only the instalment edit is pending when the window closes.
    QTest::newRow("instalment, Sim saves it") << "instalment"
                                              << "4" << int(QMessageBox::Yes) << true << 1 << 1;
    QTest::newRow("instalment, Não drops it") << "instalment"
                                              << "4" << int(QMessageBox::No) << true << 1 << 0;
}

void TstContasAPagar::closingWhileEditingAsks()
{
    QFETCH(QString, editing);
    QFETCH(QString, count);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(int, bills);
    QFETCH(int, changed);
    TFContasAPagar *w = open();
    QVERIFY(w);
    w->btnNovo->click();
    typeBill(w, count);
    if (editing == "instalment") {
        w->btnSalvar->click();
        // The save must succeed with no message, or the instalment case would start from no plan.
        QVERIFY(ui::Dialogs::shown().isEmpty());
        w->TBCONTPAG->first();
        w->Alterar1->trigger();
        w->DBEdit3->selectAll();
        QTest::keyClicks(w->DBEdit3, "300");
    }
    // The queued answer is given to the question that closing raises.
    ui::Dialogs::queueAnswer(QMessageBox::StandardButton(answer));
    w->close();

    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Question), QStringList{"Salvar as alterações?"});
    // Only the refused save adds a message, the one about the number of times.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message).size(), count == "0" ? 1 : 0);
    QCOMPARE(w->isVisible(), !closed);
    if (!closed) {
        QVERIFY(w->isEditing());
        QVERIFY(m_f->dm->TBCONTA->isEditing());
        // Keeping the window open keeps what was typed.
        QCOMPARE(w->DBEdit6->text(), QString("Geladeira"));
    } else {
        QVERIFY(!m_f->dm->TBCONTA->isEditing());
        QCOMPARE(m_f->dm->TBCONTA->pendingCount(), 0);
    }
    // this-> is needed because the fetched QString count hides the member function.
    QCOMPARE(this->count("select count(*) from TCONTA"), bills);
    // Every saved bill has its plan of four.
    QCOMPARE(this->count("select count(*) from TCONTPAG"), bills * 4);
    QCOMPARE(this->count("select count(*) from TCONTPAG where CPAVALOR = 300"), changed);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstContasAPagar t;
    return test::runTests(t, argc, argv);
}

#include "tst_contasapagar.moc"
