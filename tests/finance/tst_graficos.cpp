/*
 * Drives the chart window TFGraficos through its widgets and checks what it draws, saves and
 * prints. The window has a monthly line chart over a range of years, with spent, received and
 * available lines, and two pies of expense and receipt types for a chosen month. Each test first
 * gets a fresh database fixture from init. It fills the fixture with the add helpers, opens the
 * window and clicks its lists and buttons. Answers for file and confirmation dialogs are queued
 * through ui::Dialogs before the click that asks for them. Afterwards, the test inspects the
 * series points, the value marks, the dialogs recorded, the files written and the printed PDF.
 */
#include "db/clock.h"
#include "db/connection.h"
#include "db/queryresult.h"
#include "finance/application.h"
#include "finance/core/caixa.h"
#include "finance/tdm.h"
#include "finance/tfgraficos.h"
#include "report/printing.h"
#include "support/financefixture.h"
#include "support/pdfcheck.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace lx;
using namespace lx::finance;

namespace {
// Returns the x of each point in the series' own order, so comparisons also check the order in
// which the window added the points.
QList<qreal> xs(const QLineSeries *s)
{
    QList<qreal> out;
    for (const QPointF &p : s->points())
        out << p.x();
    return out;
}

// Same as xs for y; on Series1 that is the amount spent, on Series2 the amount received, on
// Series3 the amount available.
QList<qreal> ys(const QLineSeries *s)
{
    QList<qreal> out;
    for (const QPointF &p : s->points())
        out << p.y();
    return out;
}

// Returns the text of the mark's first child when that child is a QGraphicsSimpleTextItem, and an
// empty string when the mark has no children or its first child is another kind of item.
QString markText(QGraphicsItem *mark)
{
    const QList<QGraphicsItem *> children = mark->childItems();
    auto *text =
        children.isEmpty() ? nullptr : dynamic_cast<QGraphicsSimpleTextItem *>(children.first());
    return text ? text->text() : QString();
}

/// Brings a tab to the front as a click on it would, and lets its chart lay itself out.
bool showTab(TFGraficos *w, int index)
{
    w->PageControl1->setCurrentIndex(index);
    // Tab 0 holds the line chart, 1 the expense pie and any other index the receipt pie.
    QChartView *view = index == 0 ? w->DBChart1 : index == 1 ? w->DBChart2 : w->DBChart3;
    // qWaitFor keeps processing events and returns false on timeout, so callers wrap this in
    // QVERIFY; a chart whose size still differs from its viewport, or whose plot area is empty, is
    // not laid out yet.
    return QTest::qWaitFor([view] {
        return view->isVisible() && view->chart()->size() == QSizeF(view->viewport()->size()) &&
               !view->chart()->plotArea().isEmpty();
    });
}

/// Legend label and size of each slice, sorted by label.
QList<QPair<QString, double>> slicesOf(QPieSeries *series)
{
    QList<QPair<QString, double>> out;
    // Markers come from the chart's legend for this series and are paired with slices by index;
    // QList::value gives nullptr for a missing marker, which yields an empty label instead of an
    // out-of-range access.
    const QList<QLegendMarker *> markers = series->chart()->legend()->markers(series);
    for (int i = 0; i < series->count(); ++i)
        out.append(
            {markers.value(i) ? markers[i]->label() : QString(), series->slices()[i]->value()});
    // Sorting by label, then by value, makes comparisons independent of the order in which the
    // window adds slices.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// QtTest runs each private slot as a test, calling init before and cleanup after each one; a slot
// with a _data twin runs once per row added there.
class TstGraficos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looks();
    void showDrawsCurrentMonthAndYear_data();
    void showDrawsCurrentMonthAndYear();
    void rangeOfYearsSharesMonthPositions();
    void startAfterEndDrawsEmpty();
    void generateNeedsBothLists_data();
    void generateNeedsBothLists();
    void seriesChoiceShowsAndHidesWithoutQuery_data();
    void seriesChoiceShowsAndHidesWithoutQuery();
    void pies_data();
    void pies();
    void databaseErrorShowsErrorAndEmptiesChart();
    void save_data();
    void save();
    void cancelledSaveWritesNothing();
    void replacingAsksAboutTheFileWritten_data();
    void replacingAsksAboutTheFileWritten();
    void unwritableFileShowsError();
    void print_data();
    void print();
    void missingPrinterShowsError();

private:
    void addSummary(int month, int year, double spent, double received);
    void addType(bool expense, int code, const QString &description);
    void addMovement(bool expense, int month, int year, const QVariant &type, double amount);
    TFGraficos *open();

    // Holds the database fixture for one test; init builds a new one and cleanup drops it, so no
    // rows carry over between tests.
    std::unique_ptr<test::FinanceFixture> m_f;
    // Last key handed out by addSummary and addMovement; it is pre-incremented, so each test's
    // first row gets 1 and keys never repeat across the summary, expense and receipt tables.
    int m_code = 0;
};

void TstGraficos::initTestCase()
{
    // Runs once for the whole run, before any window is built.
    finance::initApplication(*qApp);
}

void TstGraficos::init()
{
    m_f = std::make_unique<test::FinanceFixture>();
    // The fixture reports a failed connection in connectError rather than throwing; failing here
    // stops the test before its body runs.
    QVERIFY2(m_f->connectError.isEmpty(), qPrintable(m_f->connectError));
    m_code = 0;
    // Each test starts with no PDF path set and a zeroed job counter, so printJobCount counts only
    // the current test's jobs; print sets its own path afterwards.
    report::divertPrintingToPdf(QString());
    report::resetPrintJobCount();
}

void TstGraficos::cleanup()
{
    m_f.reset();
    // Keeps a diversion set by print from outliving that test's temporary folder.
    report::divertPrintingToPdf(QString());
}

void TstGraficos::addSummary(int month, int year, double spent, double received)
{
    // Stores the available value as received minus spent: addSummary(m, y, 1234.56, 2000.0) writes
    // 765.44, which is what the third line shows.
    m_f->db.exec(
        "INSERT INTO TCAIXAMES (CAICODIGO, CAIMES, CAINOMEMES, CAIANO, "
        "CAIVALORDISPONIVEL, CAIVALORGASTO, CAIVALORRECEBIDO) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {++m_code, month, monthName(month), year, received - spent, spent, received});
}

void TstGraficos::addType(bool expense, int code, const QString &description)
{
    // The caller picks the code, since movements refer to a type by it; this does not use m_code.
    m_f->db.exec(expense ? "INSERT INTO TTIPOGASTO (TGACODIGO, TGADESCRICAO) VALUES (?, ?)"
                         : "INSERT INTO TTIPORECEB (TRECODIGO, TREDESCRICAO) VALUES (?, ?)",
                 {code, description});
}

void TstGraficos::addMovement(bool expense, int month, int year, const QVariant &type,
                              double amount)
{
    // An invalid type becomes a null integer QVariant, so GASTIPO or RECTIPO is stored as NULL,
    // meaning a movement without a type.
    const QVariant t = type.isValid() ? type : QVariant(QMetaType(QMetaType::Int));
    // Every movement gets the description 'teste'; only value, type, month and year matter to the
    // charts.
    m_f->db.exec(expense ? "INSERT INTO TGASTO (GASCODIGO, GASVALOR, GASDESCRICAO, GASTIPO, "
                           "GASMES, GASANO) VALUES (?, ?, 'teste', ?, ?, ?)"
                         : "INSERT INTO TRECEBIMENTO (RECCODIGO, RECVALOR, RECDESCRICAO, RECTIPO, "
                           "RECMES, RECANO) VALUES (?, ?, 'teste', ?, ?, ?)",
                 {++m_code, amount, t, month, year});
}

TFGraficos *TstGraficos::open()
{
    auto *w = m_f->open<TFGraficos>();
    // Returns nullptr when the window is not exposed in time, and each test turns that into a
    // failure with QVERIFY(w).
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

void TstGraficos::looks()
{
    TFGraficos *w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Gráficos das Minhas Finanças"));
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QCOMPARE(w->PageControl1->tabText(0), QString("Gráficos Gerais"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Gráfico em Pizza dos Gastos do Mês"));
    QCOMPARE(w->PageControl1->tabText(2), QString("Gráfico em Pizza das Entradas do Mês"));

    // Every list starts with nothing chosen (index -1) and shows its placeholder.
    const QList<QPair<QComboBox *, QString>> lists{
        {w->CBAnoInicial, "Selecione o Ano Incial"}, {w->CBAnoFinal, "Selecione o Ano Final"},
        {w->CBMesGasto, "Selecione o Mês"},          {w->CBAnoGasto, "Selecione o Ano"},
        {w->CBMesEntrada, "Selecione o Mês"},        {w->CBAnoEntrada, "Selecione o Ano"}};
    for (const auto &[list, placeholder] : lists) {
        QCOMPARE(list->placeholderText(), placeholder);
        QCOMPARE(list->currentIndex(), -1);
    }
    // Year lists run from 2009 to 2040 inclusive: 2040 - 2009 + 1 = 32 entries.
    for (QComboBox *years : {w->CBAnoInicial, w->CBAnoFinal, w->CBAnoGasto, w->CBAnoEntrada}) {
        QCOMPARE(years->count(), 32);
        QCOMPARE(years->itemText(0), QString("2009"));
        QCOMPARE(years->itemText(31), QString("2040"));
    }
    // Month names are in Portuguese, and index 2 is the third month.
    for (QComboBox *months : {w->CBMesGasto, w->CBMesEntrada}) {
        QCOMPARE(months->count(), 12);
        QCOMPARE(months->itemText(2), QString("Março"));
    }
    for (QToolButton *b : {w->btnGerar, w->btnGerar2, w->btnGerar3})
        QCOMPARE(b->text(), QString("Gerar Gráfico"));
    for (QToolButton *b : {w->btnSalvar, w->btnSalvar2, w->btnSalvar3})
        QCOMPARE(b->text(), QString("Salvar Gráfico"));
    for (QToolButton *b : {w->btnImprimir, w->btnImprimir2, w->btnImprimir3})
        QCOMPARE(b->text(), QString("Imprimir"));
    // The three exit buttons show no text, only a tooltip.
    for (QToolButton *b : {w->btnSair, w->SpeedButton3, w->btnSair3}) {
        QCOMPARE(b->toolTip(), QString("Sair"));
        QVERIFY(b->text().isEmpty());
    }

    QCOMPARE(w->RadioGroup1->title(), QString("Tipo"));
    QStringList entries;
    // Buttons come in group order; id 0, "Completo", starts checked so all three lines show.
    for (QAbstractButton *b : w->RadioGroup1Items->buttons())
        entries << b->text();
    QCOMPARE(entries, (QStringList{"Completo", "Gastos do Mês", "Valor das Entradas do Mês",
                                   "Valor Disponível ao Final do Mês"}));
    QCOMPARE(w->RadioGroup1Items->checkedId(), 0);

    const QList<std::tuple<QLineSeries *, QString, QColor>> lines{
        {w->Series1, "Gastos", QColor(255, 0, 0)},
        {w->Series2, "Entradas", QColor(0, 128, 0)},
        {w->Series3, "Disponível", QColor(0, 0, 255)}};
    for (const auto &[series, title, colour] : lines) {
        QCOMPARE(series->name(), title);
        QCOMPARE(series->color(), colour);
        QVERIFY(!series->lightMarker().isNull());
    }
    QVERIFY(w->DBChart1->chart()->title().isEmpty());
    QCOMPARE(w->DBChart1->chart()->legend()->alignment(), Qt::AlignTop);
    QVERIFY(w->DBChart1->chart()->legend()->isVisible());
    QCOMPARE(w->DBChart2->chart()->title(), QString("Gastos"));
    QCOMPARE(w->DBChart3->chart()->title(), QString("Entradas"));
    QVERIFY(w->DBChart2->chart()->legend()->isVisible());
    QVERIFY(w->DBChart3->chart()->legend()->isVisible());
    QVERIFY(ui::Dialogs::shown().isEmpty());

    // Clicking exit must leave the window hidden.
    w->btnSair->click();
    QVERIFY(!w->isVisible());
}

void TstGraficos::showDrawsCurrentMonthAndYear_data()
{
    QTest::addColumn<QDateTime>("now"); // invalid: the machine's clock
    QTest::newRow("today") << QDateTime();
    // The last second of December and the first moment of January check that the year goes with
    // the month; 29 February checks a day that only leap years have.
    QTest::newRow("New Year's Eve") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    QTest::newRow("New Year's Day") << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 0));
}

void TstGraficos::showDrawsCurrentMonthAndYear()
{
    QFETCH(QDateTime, now);
    // When a time is given, the optional keeps a FixedClock alive for the rest of the test;
    // otherwise clock::today reads the machine's clock.
    std::optional<FixedClock> fixed;
    if (now.isValid())
        fixed.emplace(now);
    const QDate today = clock::today();
    const int year = today.year();
    const int month = today.month();
    // The month after the current one, with December wrapping to January: 12 % 12 + 1 = 1, 2 % 12
    // + 1 = 3. Movements in it, and in the same month a year earlier, must stay out of the pies.
    const int otherMonth = month % 12 + 1;
    addSummary(month, year, 1234.56, 2000.0);
    // The same month in the neighbouring years must stay off the line chart.
    addSummary(month, year - 1, 9.0, 9.0);
    addSummary(month, year + 1, 8.0, 8.0);
    addType(true, 1, "Mercado");
    addType(false, 1, "Salário");
    addMovement(true, month, year, 1, 1234.56);
    addMovement(true, otherMonth, year, 1, 50.0);
    addMovement(true, month, year - 1, 1, 60.0);
    addMovement(false, month, year, 1, 2000.0);
    addMovement(false, otherMonth, year, 1, 70.0);

    TFGraficos *w = open();
    QVERIFY(w);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // Only the current year's one summary is drawn, at an x equal to its month number.
    QCOMPARE(xs(w->Series1), QList<qreal>{qreal(month)});
    QCOMPARE(ys(w->Series1), QList<qreal>{1234.56});
    QCOMPARE(ys(w->Series2), QList<qreal>{2000.0});
    QCOMPARE(ys(w->Series3), QList<qreal>{2000.0 - 1234.56});
    QCOMPARE(slicesOf(w->Series4), (QList<QPair<QString, double>>{{"Mercado", 1234.56}}));
    QCOMPARE(slicesOf(w->PieSeries1), (QList<QPair<QString, double>>{{"Salário", 2000.0}}));
    // Drawing on opening leaves every list unchosen.
    for (QComboBox *list : {w->CBAnoInicial, w->CBAnoFinal, w->CBMesGasto, w->CBAnoGasto,
                            w->CBMesEntrada, w->CBAnoEntrada})
        QCOMPARE(list->currentIndex(), -1);

    // Each point's value in the program's currency format, on the series' colour.
    const QList<QGraphicsItem *> marks = w->marksOf(w->Series1);
    QCOMPARE(marks.size(), 1);
    QVERIFY(marks[0]->isVisible());
    const QString text = markText(marks[0]);
    // The amount is in Brazilian currency format, with a dot for thousands and a comma for
    // decimals.
    QVERIFY2(text.contains("R$") && text.contains("1.234,56"), qPrintable(text));
    // The mark is a rectangle filled with the series colour, and its text is a child item.
    auto *box = dynamic_cast<QGraphicsRectItem *>(marks[0]);
    QVERIFY(box);
    QCOMPARE(box->brush().color(), w->Series1->color());
    // Series3's mark shows 2000.0 - 1234.56 = 765.44.
    QVERIFY(markText(w->marksOf(w->Series3).value(0)).contains("765,44"));
}

void TstGraficos::rangeOfYearsSharesMonthPositions()
{
    // The rows are inserted out of order, and 2025 falls outside the range chosen below.
    addSummary(2, 2024, 20.0, 200.0);
    addSummary(1, 2024, 10.0, 100.0);
    addSummary(1, 2023, 1.0, 11.0);
    addSummary(12, 2023, 12.0, 120.0);
    addSummary(1, 2025, 5.0, 5.0);
    TFGraficos *w = open();
    QVERIFY(w);
    w->CBAnoInicial->setCurrentText("2023");
    w->CBAnoFinal->setCurrentText("2024");
    w->btnGerar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // January of both years at the first position, December at the twelfth.
    QCOMPARE(xs(w->Series1), (QList<qreal>{1, 1, 2, 12}));
    // Points are ordered by month, then by year: (1, 2023), (1, 2024), (2, 2024), (12, 2023).
    QCOMPARE(ys(w->Series1), (QList<qreal>{1.0, 10.0, 20.0, 12.0}));
    QCOMPARE(ys(w->Series2), (QList<qreal>{11.0, 100.0, 200.0, 120.0}));
    // Available is received minus spent for each point: 11 - 1 = 10, 100 - 10 = 90, 200 - 20 =
    // 180, 120 - 12 = 108.
    QCOMPARE(ys(w->Series3), (QList<qreal>{10.0, 90.0, 180.0, 108.0}));
    // Each line has one value mark per point.
    for (QLineSeries *s : {w->Series1, w->Series2, w->Series3})
        QCOMPARE(w->marksOf(s).size(), 4);
}

void TstGraficos::startAfterEndDrawsEmpty()
{
    addSummary(1, 2023, 1.0, 2.0);
    addSummary(1, 2024, 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    w->CBAnoInicial->setCurrentText("2023");
    w->CBAnoFinal->setCurrentText("2024");
    w->btnGerar->click();
    // The range 2023 to 2024 first draws both points, so the empty result below comes from the
    // reversed range and not from missing data.
    QCOMPARE(w->Series1->count(), 2);
    w->CBAnoInicial->setCurrentText("2024");
    w->CBAnoFinal->setCurrentText("2023");
    w->btnGerar->click();
    // A reversed range raises no dialog; it clears every line and its marks.
    QVERIFY(ui::Dialogs::shown().isEmpty());
    for (QLineSeries *s : {w->Series1, w->Series2, w->Series3}) {
        QCOMPARE(s->count(), 0);
        QVERIFY(w->marksOf(s).isEmpty());
    }
}

void TstGraficos::generateNeedsBothLists_data()
{
    QTest::addColumn<int>("chart"); // 1 lines, 2 expense pie, 3 receipt pie
    QTest::addColumn<bool>("chooseFirst");
    QTest::addColumn<bool>("chooseSecond");
    // Each chart gets three rows, and each row leaves at least one of the chart's two lists
    // unchosen.
    for (int chart : {1, 2, 3}) {
        const QString name = QString("chart %1: ").arg(chart);
        QTest::newRow(qPrintable(name + "first list only")) << chart << true << false;
        QTest::newRow(qPrintable(name + "second list only")) << chart << false << true;
        QTest::newRow(qPrintable(name + "no list")) << chart << false << false;
    }
}

void TstGraficos::generateNeedsBothLists()
{
    QFETCH(int, chart);
    QFETCH(bool, chooseFirst);
    QFETCH(bool, chooseSecond);
    // The current-month rows feed what the window draws on opening; the January 2020 rows are what
    // the chosen period must show.
    const QDate today = QDate::currentDate();
    addSummary(today.month(), today.year(), 3.0, 4.0);
    addSummary(1, 2020, 5.0, 6.0);
    addType(true, 1, "Mercado");
    addType(false, 1, "Salário");
    addMovement(true, today.month(), today.year(), 1, 7.0);
    addMovement(false, today.month(), today.year(), 1, 8.0);
    addMovement(true, 1, 2020, 1, 70.0);
    addMovement(false, 1, 2020, 1, 80.0);

    TFGraficos *w = open();
    QVERIFY(w);
    QComboBox *first = chart == 1 ? w->CBAnoInicial : chart == 2 ? w->CBMesGasto : w->CBMesEntrada;
    QComboBox *second = chart == 1 ? w->CBAnoFinal : chart == 2 ? w->CBAnoGasto : w->CBAnoEntrada;
    QToolButton *gerar = chart == 1 ? w->btnGerar : chart == 2 ? w->btnGerar2 : w->btnGerar3;
    QueryResult *query = chart == 1 ? w->QCaixa : chart == 2 ? w->QPizzagasto : w->QPizzaEntrada;
    // For the line chart the first list holds years, so "2020" is looked up; for the pies it holds
    // months, and index 0 is January.
    if (chooseFirst)
        first->setCurrentIndex(chart == 1 ? first->findText("2020") : 0);
    if (chooseSecond)
        second->setCurrentText("2020");
    // The spy is created after the lists change, so it counts only the queries the click triggers.
    QSignalSpy queried(query, &QueryResult::reset);

    gerar->click();

    // With a list missing, the click runs no query, shows no dialog and leaves the opening data
    // (3, 7 and 8) on all three charts.
    QCOMPARE(queried.size(), 0);
    QVERIFY(ui::Dialogs::shown().isEmpty());
    QCOMPARE(ys(w->Series1), QList<qreal>{3.0});
    QCOMPARE(slicesOf(w->Series4), (QList<QPair<QString, double>>{{"Mercado", 7.0}}));
    QCOMPARE(slicesOf(w->PieSeries1), (QList<QPair<QString, double>>{{"Salário", 8.0}}));

    // With both chosen, the same button draws the chosen period.
    first->setCurrentIndex(chart == 1 ? first->findText("2020") : 0);
    second->setCurrentText("2020");
    gerar->click();
    QVERIFY(queried.size() > 0);
    // January 2020 gives 5.0 spent on the line, and 70.0 and 80.0 in the two pies.
    if (chart == 1)
        QCOMPARE(ys(w->Series1), QList<qreal>{5.0});
    else if (chart == 2)
        QCOMPARE(slicesOf(w->Series4), (QList<QPair<QString, double>>{{"Mercado", 70.0}}));
    else
        QCOMPARE(slicesOf(w->PieSeries1), (QList<QPair<QString, double>>{{"Salário", 80.0}}));
}

void TstGraficos::seriesChoiceShowsAndHidesWithoutQuery_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<bool>>("shown"); // Gastos, Entradas, Disponível
    QTest::newRow("Gastos do Mês") << 1 << QList<bool>{true, false, false};
    QTest::newRow("Valor das Entradas do Mês") << 2 << QList<bool>{false, true, false};
    QTest::newRow("Valor Disponível ao Final do Mês") << 3 << QList<bool>{false, false, true};
    // Entry 0, "Completo", shows all three lines.
    QTest::newRow("Completo") << 0 << QList<bool>{true, true, true};
}

void TstGraficos::seriesChoiceShowsAndHidesWithoutQuery()
{
    QFETCH(int, entry);
    QFETCH(QList<bool>, shown);
    addSummary(1, 2023, 1.0, 2.0);
    addSummary(1, 2024, 3.0, 5.0);
    TFGraficos *w = open();
    QVERIFY(w);
    const QList<QLineSeries *> series{w->Series1, w->Series2, w->Series3};
    // Visibility is checked on each line and on each of its value marks.
    auto check = [&](const QList<bool> &expected) {
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(series[i]->isVisible(), expected[i]);
            for (QGraphicsItem *mark : w->marksOf(series[i]))
                QCOMPARE(mark->isVisible(), expected[i]);
        }
    };
    // Draws two points, January 2023 and January 2024, for the choice to act on.
    w->CBAnoInicial->setCurrentText("2023");
    w->CBAnoFinal->setCurrentText("2024");
    w->btnGerar->click();
    // Start from another choice, so that every entry has something to change.
    // On the button's circle: a radio button takes clicks only on its circle and its text.
    auto choose = [&](int id) {
        QAbstractButton *b = w->RadioGroup1Items->button(id);
        // x = 6 falls on the circle, and y is the middle of the button.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    };
    // Entry 1 starts from entry 2, and every other entry starts from 1.
    choose(entry == 1 ? 2 : 1);
    // The spy starts after the first choice, so only the tested choice is counted.
    QSignalSpy queried(w->QCaixa, &QueryResult::reset);

    choose(entry);
    QCOMPARE(queried.size(), 0);
    check(shown);
    // Switching only shows or hides lines; the two points drawn earlier remain.
    QCOMPARE(w->Series1->count(), 2);

    // The choice holds for the lines drawn next.
    w->CBAnoInicial->setCurrentText("2024");
    w->btnGerar->click();
    QVERIFY(queried.size() > 0);
    // Only 2024 is in range now, giving one point, and the choice still applies to it.
    QCOMPARE(w->Series1->count(), 1);
    check(shown);
    QVERIFY(ui::Dialogs::shown().isEmpty());
}

void TstGraficos::pies_data()
{
    QTest::addColumn<bool>("expense");
    QTest::newRow("expenses") << true;
    QTest::newRow("receipts") << false;
}

void TstGraficos::pies()
{
    QFETCH(bool, expense);
    // Types 1 and 2 exist; the movement of type 7 refers to a type with no row.
    addType(expense, 1, "Casa");
    addType(expense, 2, "Lazer");
    addMovement(expense, 3, 2024, 1, 100.0);
    addMovement(expense, 3, 2024, 1, 200.0);
    addMovement(expense, 3, 2024, 2, 100.0);
    addMovement(expense, 3, 2024, QVariant(), 5000.0); // no type: not drawn
    addMovement(expense, 3, 2024, 7, 6000.0);          // a type that is gone: not drawn
    // This movement is in April, outside the March chosen below.
    addMovement(expense, 4, 2024, 2, 7000.0);
    TFGraficos *w = open();
    QVERIFY(w);
    QComboBox *month = expense ? w->CBMesGasto : w->CBMesEntrada;
    QComboBox *year = expense ? w->CBAnoGasto : w->CBAnoEntrada;
    QToolButton *gerar = expense ? w->btnGerar2 : w->btnGerar3;
    QPieSeries *pie = expense ? w->Series4 : w->PieSeries1;
    month->setCurrentText("Março");
    year->setCurrentText("2024");
    gerar->click();
    QVERIFY(ui::Dialogs::shown().isEmpty());
    // March 2024 gives Casa 100 + 200 = 300 and Lazer 100; the typeless 5000 and the 6000 of type
    // 7 are left out.
    QCOMPARE(slicesOf(pie), (QList<QPair<QString, double>>{{"Casa", 300.0}, {"Lazer", 100.0}}));
    // Each mark carries the share and the value.
    QStringList marks;
    for (QPieSlice *s : pie->slices()) {
        QVERIFY(s->isLabelVisible());
        marks << s->label();
    }
    marks.sort();
    QCOMPARE(marks.size(), 2);
    // Shares are out of 400: 100 / 400 = 25,00% and 300 / 400 = 75,00%, written with a decimal
    // comma.
    QVERIFY2(marks[0].contains("25,00%") && marks[0].contains("R$") && marks[0].contains("100,00"),
             qPrintable(marks[0]));
    QVERIFY2(marks[1].contains("75,00%") && marks[1].contains("300,00"), qPrintable(marks[1]));

    // A month without movements of the kind draws an empty pie.
    month->setCurrentText("Maio");
    // The year stays 2024, and May has no movements, so redrawing leaves the pie without slices.
    gerar->click();
    QCOMPARE(pie->count(), 0);
}

void TstGraficos::databaseErrorShowsErrorAndEmptiesChart()
{
    addSummary(1, 2024, 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    w->CBAnoInicial->setCurrentText("2024");
    w->CBAnoFinal->setCurrentText("2024");
    w->btnGerar->click();
    // One point is drawn before the failure, so an empty chart below shows the window cleared it.
    QCOMPARE(w->Series1->count(), 1);
    // The window's connection is closed and the table is dropped through the fixture's own
    // connection, so the next query fails.
    m_f->dm->SQLConnection1.close();
    m_f->db.exec("DROP TABLE TCAIXAMES");

    w->btnGerar->click();

    // Exactly one error dialog appears, the query is left closed, and all three lines and their
    // marks are emptied.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error).size(), 1);
    QVERIFY(!w->QCaixa->isOpen());
    for (QLineSeries *s : {w->Series1, w->Series2, w->Series3}) {
        QCOMPARE(s->count(), 0);
        QVERIFY(w->marksOf(s).isEmpty());
    }
}

void TstGraficos::save_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // ".BMP" is always appended, even after an extension: "grafico.bmp" becomes "grafico.bmp.BMP"
    // and "entradas.png" becomes "entradas.png.BMP", still in BMP format.
    QTest::newRow("lines, no extension") << 1 << "grafico"
                                         << "grafico.BMP";
    QTest::newRow("lines, an extension already") << 1 << "grafico.bmp"
                                                 << "grafico.bmp.BMP";
    QTest::newRow("expense pie") << 2 << "gastos"
                                 << "gastos.BMP";
    QTest::newRow("receipt pie") << 3 << "entradas.png"
                                 << "entradas.png.BMP";
}

void TstGraficos::save()
{
    QFETCH(int, chart);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    addSummary(1, QDate::currentDate().year(), 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    QChartView *view = chart == 1 ? w->DBChart1 : chart == 2 ? w->DBChart2 : w->DBChart3;
    QToolButton *salvar = chart == 1 ? w->btnSalvar : chart == 2 ? w->btnSalvar2 : w->btnSalvar3;
    // The chart is saved as shown, so its tab is brought to the front and laid out first.
    QVERIFY(showTab(w, chart - 1));
    QTemporaryDir dir;
    ui::Dialogs::queueSaveFileName(dir.filePath(chosen));

    salvar->click();

    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    // Only the name with ".BMP" appended is written; no file is created under the name as chosen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QImageReader reader(dir.filePath(written));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // The image has the view's size times its device pixel ratio, so high-DPI screens save at full
    // resolution.
    QCOMPARE(image.size(), view->size() * view->devicePixelRatio());
    // The chart as shown: drawn, not a blank picture.
    QCOMPARE(image, view->grab().toImage().convertToFormat(image.format()));
}

void TstGraficos::cancelledSaveWritesNothing()
{
    TFGraficos *w = open();
    QVERIFY(w);
    QTemporaryDir dir;
    // The folder becomes the current directory, so a file written under a relative or empty name
    // would appear in it.
    QVERIFY(QDir::setCurrent(dir.path()));
    // An empty name answers the save dialog as cancelled.
    ui::Dialogs::queueSaveFileName(QString());
    w->btnSalvar->click();
    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    // Hidden files count too.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Leaves the folder before QTemporaryDir removes it at the end of the test.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TstGraficos::replacingAsksAboutTheFileWritten_data()
{
    QTest::addColumn<QString>("existing"); // a file already in the folder
    QTest::addColumn<bool>("answer");      // to the question, when it comes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written"); // grafico.BMP holds the chart afterwards
    QTest::newRow("grafico.BMP exists, Não keeps it") << "grafico.BMP" << false << true << false;
    QTest::newRow("grafico.BMP exists, Sim replaces it") << "grafico.BMP" << true << true << true;
    // Only the name as typed exists; the file written is grafico.BMP, so there is nothing to
    // replace and no question.
    QTest::newRow("only grafico exists: nothing to ask") << "grafico" << false << false << true;
}

void TstGraficos::replacingAsksAboutTheFileWritten()
{
    QFETCH(QString, existing);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    addSummary(1, QDate::currentDate().year(), 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ui::Dialogs::queueSaveFileName(dir.filePath("grafico"));
    // An answer is queued only where a question is expected.
    if (asked)
        ui::Dialogs::queueConfirm(answer);

    w->btnSalvar->click();

    QVERIFY(ui::Dialogs::texts(ui::Dialogs::Error).isEmpty());
    const QStringList questions = ui::Dialogs::texts(ui::Dialogs::Confirm);
    if (asked)
        QCOMPARE(questions, QStringList{"O arquivo \"" +
                                        QDir::toNativeSeparators(dir.filePath("grafico.BMP")) +
                                        "\" já existe.\nDeseja substituí-lo?"});
    else
        QVERIFY2(questions.isEmpty(), qPrintable(questions.join('|')));
    QImageReader reader(dir.filePath("grafico.BMP"));
    // A file not in BMP format means the chart was not written: when Não is answered, grafico.BMP
    // still holds "keep me".
    QCOMPARE(reader.format() == "bmp", written);
    // The file the user named stays as it was.
    QFile kept(dir.filePath(existing));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The original content survives except when it was grafico.BMP and Sim replaced it; in the
    // third row, "grafico" keeps its content while grafico.BMP is written beside it.
    QCOMPARE(kept.readAll() == "keep me", !(written && existing == "grafico.BMP"));
}

void TstGraficos::unwritableFileShowsError()
{
    addSummary(1, QDate::currentDate().year(), 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the write fails.
    ui::Dialogs::queueSaveFileName(dir.filePath("missing/grafico"));
    w->btnSalvar->click();
    const QStringList errors = ui::Dialogs::texts(ui::Dialogs::Error);
    QCOMPARE(errors.size(), 1);
    // The error names the file with ".BMP" appended.
    QVERIFY2(errors[0].contains("grafico.BMP"), qPrintable(errors[0]));
    QVERIFY(!QFile::exists(dir.filePath("missing/grafico.BMP")));
    // The failed save leaves the drawn line as it was.
    QCOMPARE(w->Series1->count(), 1);
}

void TstGraficos::print_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<bool>("yes");
    // Each chart is tried with both answers.
    for (int chart : {1, 2, 3}) {
        QTest::newRow(qPrintable(QString("chart %1, Yes").arg(chart))) << chart << true;
        QTest::newRow(qPrintable(QString("chart %1, No").arg(chart))) << chart << false;
    }
}

void TstGraficos::print()
{
    QFETCH(int, chart);
    QFETCH(bool, yes);
    addSummary(1, QDate::currentDate().year(), 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("job.pdf");
    // Print jobs go to this PDF instead of a printer.
    report::divertPrintingToPdf(pdf);
    QToolButton *imprimir = chart == 1   ? w->btnImprimir
                            : chart == 2 ? w->btnImprimir2
                                         : w->btnImprimir3;
    QVERIFY(showTab(w, chart - 1));
    ui::Dialogs::queueConfirm(yes);

    imprimir->click();

    const QList<ui::Dialogs::Shown> shown = ui::Dialogs::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, ui::Dialogs::Confirm);
    QCOMPARE(shown[0].text, QString("Você realmente deseja imprimir este gráfico ?"));
    // The question defaults to No.
    QCOMPARE(shown[0].defaultButton, QMessageBox::No);
    // A No answer prints nothing and writes no PDF.
    QCOMPARE(report::printJobCount(), yes ? 1 : 0);
    QCOMPARE(QFile::exists(pdf), yes);
    if (yes) {
        QCOMPARE(test::pdfInfo(pdf, "Pages"), QString("1"));
        // The chart itself is on the page, its texts included.
        const QString text = test::pdfText(pdf);
        // Chart 3 is titled "Entradas"; charts 1 and 2 both carry "Gastos", the first as a line
        // name and the second as the pie's title.
        QVERIFY2(text.contains(chart == 3 ? "Entradas" : "Gastos"), qPrintable(text));
    }
}

void TstGraficos::missingPrinterShowsError()
{
    // The test only means something where no printer is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer");
    addSummary(1, QDate::currentDate().year(), 1.0, 2.0);
    TFGraficos *w = open();
    QVERIFY(w);
    // Answers Yes, so printing is attempted.
    ui::Dialogs::queueConfirm(true);
    w->btnImprimir->click();
    // One error is shown for the missing printer, and the chart keeps its point.
    QCOMPARE(ui::Dialogs::texts(ui::Dialogs::Error).size(), 1);
    QCOMPARE(w->Series1->count(), 1);
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication built before any test runs.
    QApplication app(argc, argv);
    TstGraficos t;
    return test::runTests(t, argc, argv);
}

#include "tst_graficos.moc"
