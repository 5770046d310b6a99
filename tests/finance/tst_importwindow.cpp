// The statement import window: from the menu through the file dialog, the CSV columns window
// and the preview to the import.
#include "db/tablecache.h"
#include "finance/application.h"
#include "finance/core/importmodel.h"
#include "finance/forms.h"
#include "finance/tdm.h"
#include "finance/tfcolunasextrato.h"
#include "finance/tfimportarextrato.h"
#include "finance/tfmenu.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "support/testmain.h"
#include "ui/dialogs.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace lx;
using namespace lx::finance;

namespace {

// The folder comes from the LX_STATEMENTS_DIR definition, pasted as a string literal before the
// name.
QString statementFile(const QString &name)
{
    return QStringLiteral(LX_STATEMENTS_DIR "/") + name;
}

/// Text as shown, with the currency format's non-breaking space as a plain one.
QString plain(QString text)
{
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

QString cellText(const TFImportarExtrato *w, int row, int column)
{
    // Returns the display text of one cell, with non-breaking spaces made plain, so expected
    // values can be typed with ordinary spaces.
    return plain(w->model()->index(row, column).data().toString());
}

QStringList columnTexts(const TFImportarExtrato *w, int column)
{
    QStringList out;
    // One entry per model row, from top to bottom.
    for (int r = 0; r < w->model()->rowCount(); ++r)
        out << cellText(w, r, column);
    return out;
}

/// Selects rows of the grid, the first one current.
void selectRows(TFImportarExtrato *w, const QList<int> &rows)
{
    QTableView *grid = w->GridLinhas;
    grid->clearSelection();
    // The current row decides which type list the window offers; it is set before the loop adds a
    // whole-row selection for every listed row, and rows must not be empty.
    grid->setCurrentIndex(w->model()->index(rows.first(), ImportModel::Descricao));
    for (int r : rows)
        grid->selectionModel()->select(w->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void chooseType(TFImportarExtrato *w, const QString &name)
{
    const int i = w->CBTipo->findText(name);
    // A name not in the list fails the test here; otherwise the name is chosen and applied to the
    // selected lines.
    QVERIFY2(i >= 0, qPrintable(name));
    w->CBTipo->setCurrentIndex(i);
    w->btnAplicarTipo->click();
}

QStringList items(const QComboBox *box)
{
    QStringList out;
    // All entries in order, empty ones included.
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TstImportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void previewOfTheChosenFile();
    void typesForSelectedLinesAndImport();
    void typeListInTheGrid();
    void cancelledFileDialogOpensNothing();
    void unreadableFileIsSaid_data();
    void unreadableFileIsSaid();
    void csvColumnsAskedOnceForALayout();
    void csvColumnsWindowRefusesAnIncompleteChoice();

private:
    /// Chooses "Importar Extrato Bancário..." with file answering the file dialog; act works
    /// each window shown modally, in order.
    QStringList importFile(const QString &file, const std::function<void(QDialog *)> &act);
    // The table name is formatted into the SQL; callers pass only fixed names.
    int count(const QString &table) const;

    // Built anew in init and released in cleanup after the menu that was built on it.
    std::unique_ptr<test::TestDb> m_db;
    std::unique_ptr<TFMenu> m_menu;
};

void TstImportWindow::initTestCase()
{
    initApplication(*qApp);
    // With the Brazilian Portuguese locale, expected texts read dates as dd/MM/yyyy and amounts as
    // "R$ 1.234,56".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TstImportWindow::init()
{
    m_db = std::make_unique<test::TestDb>();
    // The lists below show types sorted by description, with "Alimentação" (code 2) before
    // "Moradia" (code 1).
    m_db->exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (1, 'Moradia')");
    m_db->exec("INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (2, 'Alimentação')");
    m_db->exec("INSERT INTO TTIPORECEB (TRECODIGO, TREDESCRICAO) VALUES (1, 'Salário')");
    // Each test then sees only its own dialogs.
    ui::Dialogs::clearShown();
    m_menu = std::make_unique<TFMenu>(m_db->aliasFile(), "/nonexistent/");
}

void TstImportWindow::cleanup()
{
    m_menu.reset();
    m_db.reset();
}

QStringList TstImportWindow::importFile(const QString &file,
                                        const std::function<void(QDialog *)> &act)
{
    // With no file, nothing is queued for the open file dialog, which then counts as cancelled;
    // cancelledFileDialogOpensNothing expects no window.
    if (!file.isEmpty())
        ui::Dialogs::queueOpenFileName(statementFile(file));
    // Named as they come: the columns window is gone once the preview opens.
    QStringList shown;
    // The script stays active until importFile returns, so it covers every modal window the menu
    // action opens.
    test::ModalScript modal([&](QDialog *d) {
        shown << QString::fromLatin1(d->metaObject()->className());
        if (act)
            act(d);
        // Closing each dialog after act lets the action go on to the next window or finish.
        d->close();
    });
    m_menu->ImportarExtrato1->trigger();
    return shown;
}

int TstImportWindow::count(const QString &table) const
{
    return m_db->scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

void TstImportWindow::previewOfTheChosenFile()
{
    const QStringList shown = importFile("conta-1252.ofx", [](QDialog *d) {
        auto *w = qobject_cast<TFImportarExtrato *>(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Importar Extrato Bancário"));
        QCOMPARE(w->lblConta->text(), QString("Banco 0341, agência 1234, conta 56789-0"));
        QCOMPARE(w->lblPeriodo->text(),
                 QString("Período: 01/11/2024 a 01/12/2024 (arquivo conta-1252.ofx)"));
        QCOMPARE(plain(w->lblSaldo->text()), QString("Saldo final do extrato: R$ 2.931,13"));
        // The 0,00 line (row 4) starts unticked, so 6 lines give 5 marked.
        QCOMPARE(w->lblLinhas->text(), QString("6 linhas: 6 novos, 0 já importados, 0 parecidos "
                                               "— 5 marcadas para importar"));
        QCOMPARE(columnTexts(w, ImportModel::Data),
                 (QStringList{"05/11/2024", "15/11/2024", "20/11/2024", "20/11/2024", "25/11/2024",
                              "01/12/2024"}));
        QCOMPARE(columnTexts(w, ImportModel::Valor),
                 (QStringList{"R$ 50,00", "R$ 4.321,09", "R$ 1.234,56", "R$ 89,90", "R$ 0,00",
                              "R$ 15,50"}));
        QCOMPARE(columnTexts(w, ImportModel::Situacao),
                 (QStringList{"Novo", "Novo", "Novo", "Novo", "Novo", "Novo"}));
        QCOMPARE(w->model()->index(4, ImportModel::Importar).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        QCOMPARE(w->model()->index(3, ImportModel::Importar).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        QCOMPARE(w->model()->headerData(ImportModel::Situacao, Qt::Horizontal).toString(),
                 QString("Situação"));
    });
    QCOMPARE(shown, QStringList{"lx::finance::TFImportarExtrato"});
    // The only other dialog is the open file dialog, with the window's caption.
    const QList<ui::Dialogs::Shown> boxes = ui::Dialogs::shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, ui::Dialogs::OpenFile);
    QCOMPARE(boxes[0].caption, QString("Importar Extrato Bancário"));
}

void TstImportWindow::typesForSelectedLinesAndImport()
{
    importFile("conta-1252.ofx", [this](QDialog *d) {
        auto *w = qobject_cast<TFImportarExtrato *>(d);
        QVERIFY(w);
        // The tester checks the model's consistency while the window changes it below.
        QAbstractItemModelTester tester(w->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Importing with ticked lines that have no type is refused.
        w->btnImportar->click();
        // The message names the first ticked line without a type: row 0, dated 05/11/2024.
        QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message).size(), 1);
        QVERIFY(ui::Dialogs::texts(ui::Dialogs::Message)
                    .first()
                    .startsWith("A linha de 05/11/2024 \"PADARIA SÃO JOÃO AÇÚCAR\""));
        // The refused import writes nothing.
        QCOMPARE(count("TGASTO"), 0);

        // A receipt current: the list holds receipt types, and only receipts take the one
        // chosen.
        selectRows(w, {1, 0});
        // Row 1 is current, so only receipt types are listed; applying Salário types row 1 and
        // leaves row 0, an expense, untyped.
        QCOMPARE(items(w->CBTipo), QStringList{"Salário"});
        QCOMPARE(w->lblTipo->text(), QString("Tipo de entrada para as entradas selecionadas:"));
        chooseType(w, "Salário");
        QCOMPARE(cellText(w, 1, ImportModel::Tipo), QString("Salário"));
        QCOMPARE(cellText(w, 0, ImportModel::Tipo), QString());

        // Rows 0, 2, 3 and 5 are expenses; Moradia is applied to all of them, then row 0 alone
        // becomes Alimentação.
        selectRows(w, {0, 2, 3, 5});
        QCOMPARE(items(w->CBTipo), (QStringList{"Alimentação", "Moradia"}));
        chooseType(w, "Moradia");
        selectRows(w, {0});
        chooseType(w, "Alimentação");
        QCOMPARE(columnTexts(w, ImportModel::Tipo),
                 (QStringList{"Alimentação", "Salário", "Moradia", "Moradia", "", "Moradia"}));

        ui::Dialogs::clearShown();
        w->btnImportar->click();
        // The ticked rows 0, 1, 2, 3 and 5 give 4 expenses and 1 receipt; row 4 stays unticked and
        // remains "Novo".
        QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
                 QStringList{"4 gastos e 1 entrada importados."});
        QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error), QStringList());
        QCOMPARE(columnTexts(w, ImportModel::Situacao),
                 (QStringList{"Já importado", "Já importado", "Já importado", "Já importado",
                              "Novo", "Já importado"}));
        QCOMPARE(w->lblLinhas->text(), QString("6 linhas: 1 novo, 5 já importados, 0 parecidos "
                                               "— 0 marcadas para importar"));
    });
    QCOMPARE(count("TGASTO"), 4);
    QCOMPARE(count("TRECEBIMENTO"), 1);
    // Alimentação has code 2.
    QCOMPARE(m_db->scalar("SELECT GASTIPO FROM TGASTO WHERE GASVALOR = 50").toInt(), 2);
    // November's available value is the receipt 4321.09 minus 50, 1234.56 and 89.90; the 15,50
    // line is dated 01/12/2024 and counts in December.
    QCOMPARE(m_db->scalar("SELECT CAIVALORDISPONIVEL FROM TCAIXAMES WHERE CAIMES = 11").toDouble(),
             4321.09 - 50 - 1234.56 - 89.9);
    // The window's caches show what was imported.
    QCOMPARE(DM->TBGASTO->recordCount(), 4);
}

void TstImportWindow::typeListInTheGrid()
{
    importFile("cartao.ofx", [](QDialog *d) {
        auto *w = qobject_cast<TFImportarExtrato *>(d);
        QVERIFY(w);
        // In cartao.ofx, row 0 is a purchase and row 2 is a payment.
        const QModelIndex purchase = w->model()->index(0, ImportModel::Tipo);
        const QModelIndex payment = w->model()->index(2, ImportModel::Tipo);
        QVERIFY(w->model()->flags(purchase) & Qt::ItemIsEditable);
        QAbstractItemDelegate *delegate = w->GridLinhas->itemDelegate();
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(delegate->createEditor(w->GridLinhas, option, purchase));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        // The editor offers an empty entry first, then the expense types sorted by description.
        QCOMPARE(items(box), (QStringList{"", "Alimentação", "Moradia"}));
        // Index 2, "Moradia", stores its code 1 in EditRole while the cell displays its name.
        box->setCurrentIndex(2);
        delegate->setModelData(box, w->model(), purchase);
        QCOMPARE(purchase.data(Qt::EditRole), QVariant(1));
        QCOMPARE(purchase.data().toString(), QString("Moradia"));

        editor.reset(delegate->createEditor(w->GridLinhas, option, payment));
        box = qobject_cast<QComboBox *>(editor.get());
        // A payment gets the receipt types instead.
        QCOMPARE(items(box), (QStringList{"", "Salário"}));
    });
}

void TstImportWindow::cancelledFileDialogOpensNothing()
{
    QCOMPARE(importFile(QString(), {}), QStringList());
    // Only the open file dialog was shown.
    QCOMPARE(ui::Dialogs::shown().size(), 1);
    QCOMPARE(ui::Dialogs::shown().first().kind, ui::Dialogs::OpenFile);
}

void TstImportWindow::unreadableFileIsSaid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty")
        << "vazio.ofx"
        << "Não foi possível ler o extrato \"vazio.ofx\".\nO arquivo está vazio.";
    QTest::newRow("cut short") << "conta-cortada.ofx"
                               << "Não foi possível ler o extrato \"conta-cortada.ofx\".\nO "
                                  "arquivo está incompleto: ele termina antes do fim do extrato.";
}

void TstImportWindow::unreadableFileIsSaid()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QCOMPARE(importFile(file, {}), QStringList());
    // The message names the file and the reason, and nothing is stored in TEXTRATO.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message), QStringList{message});
    QCOMPARE(count("TEXTRATO"), 0);
}

void TstImportWindow::csvColumnsAskedOnceForALayout()
{
    const QStringList first = importFile("extrato-pontovirgula.csv", [](QDialog *d) {
        if (auto *c = qobject_cast<TFColunasExtrato *>(d)) {
            QCOMPARE(c->windowTitle(), QString("Colunas do Extrato"));
            QVERIFY(c->chkCabecalho->isChecked());
            // Each list shows the column's header followed by its first value.
            QCOMPARE(c->CBData->currentText(), QString("Data (05/11/2024)"));
            QCOMPARE(c->CBDescricao->currentText(), QString("Descrição (PADARIA SÃO JOÃO)"));
            QCOMPARE(c->CBValor->currentText(), QString("Valor (-50,00)"));
            QCOMPARE(c->CBDebito->currentText(), QString("(nenhuma)"));
            QCOMPARE(c->CBIdentificador->currentText(), QString("Documento (1001)"));
            // OK accepts the window and stores the layout as one TMODELOEXTRATO row.
            c->btnOK->click();
            QCOMPARE(c->result(), int(QDialog::Accepted));
            return;
        }
        auto *w = qobject_cast<TFImportarExtrato *>(d);
        QVERIFY(w);
        QCOMPARE(w->lblConta->text(), QString("Arquivo CSV (sem dados da conta)"));
        QVERIFY(w->lblSaldo->isHidden());
        QCOMPARE(w->model()->rowCount(), 4);
    });
    QCOMPARE(first,
             (QStringList{"lx::finance::TFColunasExtrato", "lx::finance::TFImportarExtrato"}));
    QCOMPARE(count("TMODELOEXTRATO"), 1);

    // The same layout is already stored, so the columns window is skipped.
    const QStringList again = importFile("extrato-pontovirgula.csv", {});
    QCOMPARE(again, QStringList{"lx::finance::TFImportarExtrato"});

    // Cancelling the columns window opens nothing.
    QCOMPARE(importFile("extrato-virgula.csv", [](QDialog *d) { d->close(); }),
             QStringList{"lx::finance::TFColunasExtrato"});
}

void TstImportWindow::csvColumnsWindowRefusesAnIncompleteChoice()
{
    importFile("extrato-virgula.csv", [](QDialog *d) {
        auto *c = qobject_cast<TFColunasExtrato *>(d);
        if (!c)
            return;
        // This file has separate debit and credit columns, with dot decimals.
        QCOMPARE(c->CBDebito->currentText(), QString("debit (120.50)"));
        QCOMPARE(c->CBCredito->currentText(), QString("credit (1500.00)"));
        // Setting the description list to its first entry is refused as an incomplete choice, and
        // the window stays open.
        c->CBDescricao->setCurrentIndex(0);
        c->btnOK->click();
        QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
                 QStringList{"Escolha a coluna da descrição."});
        QVERIFY(c->isVisible());
        // Without the header, the names are the columns' numbers.
        c->chkCabecalho->setChecked(false);
        // Without the header, the first line's texts, such as "date", become the sample values.
        QCOMPARE(c->CBData->currentText(), QString("Coluna 1 (date)"));
    });
    // Nothing is stored, since the window was closed without being accepted.
    QCOMPARE(count("TMODELOEXTRATO"), 0);
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication built before any test runs.
    QApplication app(argc, argv);
    TstImportWindow tests;
    return lx::test::runTests(tests, argc, argv);
}

#include "tst_importwindow.moc"
