/*
 * Tests the window that lists monthly cash summaries from TCAIXAMES through the TBCAIXAMES table
 * cache. Each test gets a new FinanceFixture in init, which seeds March 2024 and April 2024
 * summaries, and cleanup discards it, so no test sees rows written by another. Tests open the
 * window through open(), act on its widgets as a user would, and then check the widgets, the
 * cache's current row and the messages read back through ui::Dialogs. Windows open on the latest
 * month, so with only the seeded rows April 2024 is the row shown.
 */
#include "db/tablecache.h"
#include "finance/application.h"
#include "finance/core/caixa.h"
#include "finance/forms.h"
#include "finance/tfcaixames.h"
#include "support/financefixture.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::finance;

class TstCaixaMes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looks();
    void showReloadsAndGoesToLastRow();
    void monthsInOrderLatestLast();
    void searchFindsMonthAndYear_data();
    void searchFindsMonthAndYear();
    void yearThatIsNoNumberShowsError();
    void yearPlaceholderClears();
    void doubleClickShowsRowOnFirstTab();
    void boxesDoNotEdit();
    void moveButtons();

private:
    void addSummary(int code, int month, int year, double spent, double received);
    TFCaixaMes *open();
    // The cache is owned by the fixture's data module, so a test may read or open it before the
    // window exists.
    TableCache &cache() const { return *m_f->dm->TBCAIXAMES; }

    std::unique_ptr<test::FinanceFixture> m_f;
};

void TstCaixaMes::initTestCase()
{
    // Done once for the whole run, before any fixture or window is made.
    finance::initApplication(*qApp);
}

void TstCaixaMes::init()
{
    m_f = std::make_unique<test::FinanceFixture>();
    // Stops the test at once when the database could not be reached, instead of failing later on
    // empty tables.
    QVERIFY2(m_f->connectError.isEmpty(), qPrintable(m_f->connectError));
    // Seeded in month order with codes 1 and 2; April's spending is above its receipts, so its
    // available amount comes out negative.
    addSummary(1, 3, 2024, 100.0, 250.0);
    addSummary(2, 4, 2024, 300.5, 120.0);
}

void TstCaixaMes::cleanup()
{
    m_f.reset();
}

// The available amount is derived rather than given: received minus spent, so April 2024 (spent
// 300.5, received 120) stores -180.5. The month name comes from monthName, the same source the
// window's month list is compared against.
void TstCaixaMes::addSummary(int code, int month, int year, double spent, double received)
{
    m_f->db.exec(
        "INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO, "
        "CAIVALORDISPONIVEL, CAIVALORGASTO, CAIVALORRECEBIDO) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {code, month, monthName(month), year, received - spent, spent, received});
}

TFCaixaMes *TstCaixaMes::open()
{
    // The window must be exposed before widget text and grid geometry are checked; on timeout the
    // caller's QVERIFY(w) fails the test.
    auto *w = m_f->open<TFCaixaMes>();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

void TstCaixaMes::looks()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Caixa do Mês"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(w->PageControl1->tabText(0), QString("Consulta do Mês"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Consulta de Todos os Meses"));
    // No month is preselected, so the combo shows its placeholder and a search without a choice
    // has no month.
    QCOMPARE(w->CBMes->currentIndex(), -1);
    QCOMPARE(w->CBMes->placeholderText(), QString("Selecione o Mês"));
    QStringList months;
    for (int i = 0; i < w->CBMes->count(); ++i)
        months << w->CBMes->itemText(i);
    QCOMPARE(months, monthNames());
    QCOMPARE(months.first(), QString("Janeiro"));
    QCOMPARE(months.last(), QString("Dezembro"));
    // The year hint is real text in the box, not a Qt placeholder, which is why a search that
    // leaves it there must report an error.
    QCOMPARE(w->txtAno->text(), QString("Digite o Ano"));
    QCOMPARE(w->btnSair->toolTip(), QString("Sair"));
    QCOMPARE(w->btnSair2->toolTip(), QString("Sair"));
    QStringList titles;
    for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
        titles << w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles,
             (QStringList{"Mês", "Ano", "Valor Disponivel", "Valor Gasto", "Valor das Entradas"}));
    // A month that spent more than it received shows a negative amount available.
    QCOMPARE(w->DBEdit3->text(), QString("Abril"));
    // Row 1 is April 2024, whose available amount is 120 - 300.5 = -180.5.
    QVERIFY2(w->DBGrid1->model()->index(1, 2).data().toString().contains("-"),
             qPrintable(w->DBGrid1->model()->index(1, 2).data().toString()));
}

void TstCaixaMes::showReloadsAndGoesToLastRow()
{
    // Reading the cache before the insert makes it stale on purpose, so a count of 3 afterwards
    // proves that showing the window reloads it.
    cache().open();
    QCOMPARE(cache().recordCount(), 2);
    // Written after the cache was read, as a movement saved meanwhile would.
    addSummary(3, 5, 2024, 10.0, 20.0);
    TFCaixaMes *w = open();
    QVERIFY(w);
    QCOMPARE(cache().recordCount(), 3);
    // The last of rows 0 to 2 is the new May summary.
    QCOMPARE(cache().currentRow(), 2);
    QCOMPARE(w->DBEdit3->text(), QString("Maio"));
    QCOMPARE(w->DBEdit4->text(), QString("2024"));
}

void TstCaixaMes::monthsInOrderLatestLast()
{
    // Written in another order than the months run.
    addSummary(3, 1, 2025, 1.0, 2.0);
    addSummary(4, 12, 2023, 1.0, 2.0);
    addSummary(5, 5, 2024, 1.0, 2.0);
    TFCaixaMes *w = open();
    QVERIFY(w);
    QStringList rows;
    const QAbstractItemModel *m = w->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + " " + m->index(r, 1).data().toString();
    QCOMPARE(rows, (QStringList{"Dezembro 2023", "Março 2024", "Abril 2024", "Maio 2024",
                                "Janeiro 2025"}));
    // Row 4 is the last of five, January 2025.
    QCOMPARE(cache().currentRow(), 4);
    QCOMPARE(w->DBEdit3->text(), QString("Janeiro"));
    QCOMPARE(w->DBEdit4->text(), QString("2025"));
}

void TstCaixaMes::searchFindsMonthAndYear_data()
{
    // Indexes are zero based, so 2 is Março and 7 is Agosto.
    QTest::addColumn<int>("monthIndex"); // -1: none chosen
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("shownMonth"); // on the first tab afterwards
    QTest::addColumn<QString>("said");       // in a plain message; empty: none
    // When nothing is found, the window stays on the last row, April.
    QTest::newRow("March 2024") << 2 << "2024"
                                << "Março" << QString();
    QTest::newRow("no month chosen") << -1 << "2024"
                                     << "Abril"
                                     << "Selecione o mês.";
    QTest::newRow("no summary for the year") << 2 << "2023"
                                             << "Abril"
                                             << "Nenhum movimento em Março de 2023.";
    // The leading space in the year still finds 2024, as the expected message shows.
    QTest::newRow("no summary for the month") << 7 << " 2024"
                                              << "Abril"
                                              << "Nenhum movimento em Agosto de 2024.";
}

void TstCaixaMes::searchFindsMonthAndYear()
{
    QFETCH(int, monthIndex);
    QFETCH(QString, year);
    QFETCH(QString, shownMonth);
    QFETCH(QString, said);
    TFCaixaMes *w = open();
    QVERIFY(w);
    // Starting on the second tab shows that a search, unlike a double click, leaves the tab as it
    // is.
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    w->CBMes->setCurrentIndex(monthIndex);
    w->txtAno->setText(year);
    w->btnBuscar->click();
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Message),
             said.isEmpty() ? QStringList{} : QStringList{said});
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QCOMPARE(w->DBEdit3->text(), shownMonth);
    // The grid's selected row must follow the cache row the search moved to.
    QCOMPARE(w->DBGrid1->currentIndex().row(), cache().currentRow());
}

void TstCaixaMes::yearThatIsNoNumberShowsError()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    w->CBMes->setCurrentIndex(2);
    w->btnBuscar->click(); // the placeholder is still in the year box
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error).size(), 1);
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).first().contains("Digite o Ano"));
    // The caption is read from the first dialog recorded, which here is this error.
    QCOMPARE(ui::Dialogs::shown().first().caption, QString("Tostara"));
    // A failed search keeps the current row, the last one.
    QCOMPARE(w->DBEdit3->text(), QString("Abril"));
}

void TstCaixaMes::yearPlaceholderClears()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    // The first click removes the year hint so typing starts in an empty box.
    QTest::mouseClick(w->txtAno, Qt::LeftButton);
    QCOMPARE(w->txtAno->text(), QString());
    QTest::keyClicks(w->txtAno, "2024");
    // Once a real year is typed, a further click keeps it.
    QTest::mouseClick(w->txtAno, Qt::LeftButton);
    QCOMPARE(w->txtAno->text(), QString("2024"));
    // A change that brings the placeholder back empties the box as well.
    w->txtAno->setText(TFCaixaMes::yearPlaceholder);
    QCOMPARE(w->txtAno->text(), QString());
}

void TstCaixaMes::doubleClickShowsRowOnFirstTab()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    QVERIFY(QTest::qWaitForWindowExposed(w->DBGrid1));
    // Clicks are aimed at the centre of the first cell, March 2024, and need the grid exposed to
    // have a real geometry.
    const QRect r = w->DBGrid1->visualRect(w->DBGrid1->model()->index(0, 0));
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(w->DBEdit3->text(), QString("Março"));
    // Amounts are shown with a decimal comma and two places.
    QCOMPARE(w->DBEdit6->text(), QString("100,00"));
    QCOMPARE(w->DBEdit7->text(), QString("250,00"));
}

void TstCaixaMes::boxesDoNotEdit()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    for (ui::DBEdit *box : {w->DBEdit3, w->DBEdit4, w->DBEdit5, w->DBEdit6, w->DBEdit7})
        QVERIFY(box->isReadOnly());
    // Typing into a read-only box must neither put the cache into edit state nor leave a pending
    // change.
    QTest::keyClicks(w->DBEdit3, "x");
    QCOMPARE(cache().state(), TableCache::Browse);
    QCOMPARE(cache().pendingCount(), 0);
}

void TstCaixaMes::moveButtons()
{
    TFCaixaMes *w = open();
    QVERIFY(w);
    w->btnPrimeiro->click();
    QCOMPARE(cache().currentRow(), 0);
    w->btnProximo->click();
    QCOMPARE(cache().currentRow(), 1);
    w->btnAnterior->click();
    QCOMPARE(cache().currentRow(), 0);
    // With two seeded rows, the last row is 1.
    w->btnUltimo->click();
    QCOMPARE(cache().currentRow(), 1);
}

int main(int argc, char **argv)
{
    // The QApplication must exist before the test object, since the tests create widgets.
    QApplication app(argc, argv);
    TstCaixaMes t;
    return test::runTests(t, argc, argv);
}

#include "tst_caixames.moc"
