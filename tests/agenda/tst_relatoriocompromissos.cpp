/*
 * Tests the appointments report, starting from the filter window that the appointments window's
 * print button opens. The filter's date and time fields set the period, montar_relatorio builds
 * the report, and the tests render the report to PDF and read it back through the external
 * pdftotext tool for line-by-line comparison. A shared week of seven appointments checks which
 * rows a period keeps, including the inclusive edges of the daily time window and an inverted
 * period. Other tests sample row shading from rendered pixels, run the preview and print buttons
 * with a cleared date, and check that building twice replaces the report window.
 */
#include "agenda/tfcompromissos.h"
#include "agenda/tffiltrorelatoriocompromissos.h"
#include "agenda/tfprincipal.h"
#include "agenda/tfrelatoriocompromissos.h"
#include "db/clock.h"
#include "db/queryresult.h"
#include "report/printing.h"
#include "report/report.h"
#include "support/agendafixture.h"
#include "support/modal.h"
#include "ui/maskedit.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
/// The filter window as the appointments window's print button opens it.
TFFiltroRelatorioCompromissos *openFilter(Fx &f)
{
    // ModalScript records each modal dialog shown while it lives. shown.value(1) gives a null
    // pointer if fewer than two were recorded, so the cast gives null and the callers' QVERIFY
    // fails instead of crashing.
    test::ModalScript modal;
    TFCompromissos *appointments = agendatest::openAppointments(f, modal);
    if (!appointments)
        return nullptr;
    appointments->btnImprimir->click();
    return qobject_cast<TFFiltroRelatorioCompromissos *>(modal.shown.value(1));
}

void setPeriod(TFFiltroRelatorioCompromissos *filter, const QStringList &p)
{
    // p needs four entries, in order: first day, last day, start time and end time, each written
    // in the form the masks expect.
    filter->txtDataInicial->setMaskedText(p[0]);
    filter->txtDataFinal->setMaskedText(p[1]);
    filter->txtHoraInicial->setMaskedText(p[2]);
    filter->txtHoraFinal->setMaskedText(p[3]);
}

/// The text of a PDF as pdftotext lays it out, each line with its runs of blanks made one.
QStringList pdfLines(const QString &pdf)
{
    QProcess p;
    // -layout keeps the column positions, and "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // On a 30-second timeout or a nonzero exit, a one-item list is returned so that any comparison
    // fails with a readable message.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {"pdftotext failed"};
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (!line.trimmed().isEmpty())
            out << line.simplified();
    return out;
}

/// The report just built, rendered to PDF and read back.
QStringList reportLines(Fx &f)
{
    // The temporary folder and the PDF are deleted when the function returns, after the text has
    // been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("compromissos.pdf");
    f.program->FRelatorioCompromissos->QuickRep1.writePdf(pdf);
    return pdfLines(pdf);
}

/// The lines after the column headings.
QStringList detailLines(const QStringList &lines)
{
    // Everything up to the headings line is dropped, which removes the title and the period line.
    // A missing heading gives a one-line list that fails any comparison.
    const int headings = lines.indexOf("Título Data Horário");
    return headings < 0 ? QStringList{"no headings"} : lines.mid(headings + 1);
}

void addWeek(Fx &f)
{
    // Ids 1 to 5 fall on three consecutive days, while 6 lies on the day after them and 7 on the
    // day before at 23:59. Cinema has the lower id but the later time, so the row order must come
    // from the time.
    f.addAppointment(1, "Cinema", QDate(2010, 3, 26), QTime(14, 0));
    f.addAppointment(2, "Dentista", QDate(2010, 3, 26), QTime(9, 30));
    f.addAppointment(3, "Feira", QDate(2010, 3, 27), QTime(7, 0));
    f.addAppointment(4, "Missa", QDate(2010, 3, 28), QTime(8, 0));
    f.addAppointment(5, "Jantar", QDate(2010, 3, 28), QTime(23, 59));
    f.addAppointment(6, "Fora", QDate(2010, 3, 29), QTime(8, 0));
    f.addAppointment(7, "Antes", QDate(2010, 3, 25), QTime(23, 59));
}
} // namespace

class TstRelatorioCompromissos : public QObject
{
    Q_OBJECT
private slots:
    void defaultsListTodayWithPeriodLine_data();
    void defaultsListTodayWithPeriodLine();
    void rows_data();
    void rows();
    void rowsAlternateStartingWhite();
    void buttons_data();
    void buttons();
    void startUpPair();
};

void TstRelatorioCompromissos::defaultsListTodayWithPeriodLine_data()
{
    QTest::addColumn<QDateTime>("now"); // invalid: the machine's clock
    QTest::newRow("today") << QDateTime();
    QTest::newRow("New Year's Day") << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(23, 0));
}

void TstRelatorioCompromissos::defaultsListTodayWithPeriodLine()
{
    QFETCH(QDateTime, now);
    std::optional<FixedClock> fixed;
    if (now.isValid())
        fixed.emplace(now);
    Fx f;
    const QDate today = clock::today();
    f.addAppointment(1, "Hoje", today, QTime(10, 0));
    f.addAppointment(2, "Ontem", today.addDays(-1), QTime(10, 0));
    f.addAppointment(3, "Amanhã", today.addDays(1), QTime(0, 0));
    TFFiltroRelatorioCompromissos *filter = openFilter(f);
    QVERIFY(filter);
    // No period is set here, so the report uses the filter's defaults: today to today, from 00:00
    // to 23:59.
    filter->montar_relatorio();
    const QStringList lines = reportLines(f);
    const QString day = today.toString("dd/MM/yyyy");
    QCOMPARE(lines.value(0), QString("Relatório de Compromissos"));
    QCOMPARE(lines.value(1), "Este relatório diz respeito ao período do dia " + day + " ao dia " +
                                 day + ", do horário 00:00 ao horário 23:59");
    QCOMPARE(detailLines(lines), QStringList{"Hoje " + day + " 10:00"});
    // The label itself keeps the two spaces after "dia".
    report::Report &r = f.program->FRelatorioCompromissos->QuickRep1;
    // pdfLines collapses blanks, so only the label item itself can show the two spaces.
    QCOMPARE(r.titleBand().item("QRLabel3")->text.right(6), QString(" dia  "));
    QCOMPARE(r.titleBand().item("QRLabel2")->text,
             day + " ao dia " + day + ", do horário 00:00 ao horário 23:59");
}

void TstRelatorioCompromissos::rows_data()
{
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("three days, all three")
        << QStringList{"26/03/2010", "28/03/2010", "00:00", "23:59"}
        << QStringList{"Dentista 26/03/2010 09:30", "Cinema 26/03/2010 14:00",
                       "Feira 27/03/2010 07:00", "Missa 28/03/2010 08:00",
                       "Jantar 28/03/2010 23:59"};
    // The time window applies to every day, with both ends inclusive. Feira at 07:00 is kept,
    // while Jantar and Antes at 23:59 fall outside 23:58.
    QTest::newRow("the last time listed, a minute later not")
        << QStringList{"25/03/2010", "28/03/2010", "07:00", "23:58"}
        << QStringList{"Dentista 26/03/2010 09:30", "Cinema 26/03/2010 14:00",
                       "Feira 27/03/2010 07:00", "Missa 28/03/2010 08:00"};
    // Dentista at 09:30 and Missa at exactly 08:00 are kept, and Cinema at 14:00 is left out.
    QTest::newRow("mornings of each day")
        << QStringList{"26/03/2010", "28/03/2010", "08:00", "12:00"}
        << QStringList{"Dentista 26/03/2010 09:30", "Missa 28/03/2010 08:00"};
    // When the first day comes after the last, no row matches and only the title band is printed.
    QTest::newRow("first day after the last: title band alone")
        << QStringList{"28/03/2010", "26/03/2010", "00:00", "23:59"} << QStringList{};
    // Rows are sorted by date, then by time, across the whole month.
    QTest::newRow("the whole month")
        << QStringList{"01/03/2010", "31/03/2010", "00:00", "23:59"}
        << QStringList{"Antes 25/03/2010 23:59",  "Dentista 26/03/2010 09:30",
                       "Cinema 26/03/2010 14:00", "Feira 27/03/2010 07:00",
                       "Missa 28/03/2010 08:00",  "Jantar 28/03/2010 23:59",
                       "Fora 29/03/2010 08:00"};
}

void TstRelatorioCompromissos::rows()
{
    QFETCH(QStringList, period);
    QFETCH(QStringList, expected);
    Fx f;
    addWeek(f);
    TFFiltroRelatorioCompromissos *filter = openFilter(f);
    QVERIFY(filter);
    setPeriod(filter, period);
    filter->montar_relatorio();
    const QStringList lines = reportLines(f);
    QCOMPARE(lines.value(0), QString("Relatório de Compromissos"));
    QCOMPARE(lines.value(1), "Este relatório diz respeito ao período do dia " + period[0] +
                                 " ao dia " + period[1] + ", do horário " + period[2] +
                                 " ao horário " + period[3]);
    QCOMPARE(detailLines(lines), expected);
}

void TstRelatorioCompromissos::rowsAlternateStartingWhite()
{
    Fx f;
    addWeek(f);
    TFFiltroRelatorioCompromissos *filter = openFilter(f);
    QVERIFY(filter);
    setPeriod(filter, {"26/03/2010", "27/03/2010", "00:00", "23:59"}); // three rows
    filter->montar_relatorio();
    report::Report &r = f.program->FRelatorioCompromissos->QuickRep1;
    // Rows begin below the top margin plus the title band, all measured in millimetres.
    const double top = r.margins().top() + r.titleBand().height();
    const double rowH = r.detailBand().height();
    const int dpi = 96;
    // Millimetres are converted to pixels at 96 dpi and rounded, so 25.4 mm becomes 96 px.
    auto px = [dpi](double mm) { return int(mm * dpi / 25.4 + 0.5); };
    const QColor white(255, 255, 255), cream(255, 251, 240);
    // Each run begins white again, though the last run ended on a white row.
    for (int run = 0; run < 2; ++run) {
        const QList<QImage> pages = r.pageImages(dpi);
        QCOMPARE(pages.size(), 1);
        QList<QColor> fills;
        // Each sample is taken 100 mm right of the left margin, at the row's mid-height. For
        // example, row 1 is sampled at top plus 1.5 row heights.
        for (int row = 0; row < 3; ++row) // right of the short titles, inside their boxes
            fills << pages[0].pixelColor(px(r.margins().left() + 100),
                                         px(top + row * rowH + rowH / 2));
        QCOMPARE(fills, (QList<QColor>{white, cream, white}));
    }
}

void TstRelatorioCompromissos::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<int>("previews");
    QTest::addColumn<int>("printJobs");
    QTest::addColumn<QString>("error");
    QTest::newRow("Visualizar previews") << "btnVisualizar"
                                         << "26/03/2010" << 1 << 0 << "";
    QTest::newRow("Imprimir prints") << "btnImprimir"
                                     << "26/03/2010" << 0 << 1 << "";
    // A cleared first day leaves the mask's blank placeholder text. It is rejected with one error,
    // and neither a preview nor a print job follows.
    QTest::newRow("cleared day, no preview")
        << "btnVisualizar"
        << "" << 0 << 0 << "'  /  /    ' não é uma data válida.";
    QTest::newRow("cleared day, no print") << "btnImprimir"
                                           << "" << 0 << 0 << "'  /  /    ' não é uma data válida.";
}

void TstRelatorioCompromissos::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, firstDay);
    QFETCH(int, previews);
    QFETCH(int, printJobs);
    QFETCH(QString, error);
    Fx f;
    addWeek(f);
    TFFiltroRelatorioCompromissos *filter = openFilter(f);
    QVERIFY(filter);
    setPeriod(filter, {firstDay, "26/03/2010", "00:00", "23:59"});
    QTemporaryDir dir;
    const QString printed = dir.filePath("impresso.pdf");
    // Printing is sent to a PDF and the job counter is reset, so the count and the printed text
    // come only from this click.
    report::divertPrintingToPdf(printed);
    report::resetPrintJobCount();
    int seen = 0;
    {
        // Each preview dialog is counted and closed, so that click() can return.
        test::ModalScript modal([&](QDialog *d) {
            ++seen;
            d->close();
        });
        filter->findChild<QToolButton *>(button)->click();
    }
    // An empty path turns the PDF diversion off again.
    report::divertPrintingToPdf({});
    QCOMPARE(seen, previews);
    QCOMPARE(report::printJobCount(), printJobs);
    QCOMPARE(Dialogs::texts(Dialogs::Error), error.isEmpty() ? QStringList{} : QStringList{error});
    if (printJobs)
        QCOMPARE(detailLines(pdfLines(printed)),
                 (QStringList{"Dentista 26/03/2010 09:30", "Cinema 26/03/2010 14:00"}));
    // The filter window stays open after either button, whether the click succeeded or failed.
    QVERIFY(filter->isVisible());
}

void TstRelatorioCompromissos::startUpPair()
{
    Fx f;
    // The fixture creates both the filter window and the report window at start-up.
    QVERIFY(f.program->FFiltroRelatorioCompromissos);
    QVERIFY(f.program->FRelatorioCompromissos);
    TFFiltroRelatorioCompromissos *filter = openFilter(f);
    QVERIFY(filter);
    filter->montar_relatorio();
    QPointer<TFRelatorioCompromissos> first = f.program->FRelatorioCompromissos;
    // Each build parents the new report window to the filter.
    QCOMPARE(first->parent(), filter);
    filter->montar_relatorio();
    // The QPointer is now null, so the first report window was deleted when the report was
    // rebuilt.
    QVERIFY(!first); // replaced, not piled up
    QVERIFY(f.program->FRelatorioCompromissos);
    QCOMPARE(filter->findChildren<TFRelatorioCompromissos *>().size(), 1);
    // The program ends cleanly whichever pair it holds.
    f.program.reset();
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests create and render widgets.
    QApplication app(argc, argv);
    TstRelatorioCompromissos t;
    return agendatest::run(t, argc, argv);
}

#include "tst_relatoriocompromissos.moc"
