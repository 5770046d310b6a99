/*
 * Drives the contacts report filter window end to end against a test database. Each test fills
 * TCONTATO through the fixture, sets the two name bounds, clicks Visualizar or Imprimir, and
 * checks the PDF that the preview saves or that printing is diverted to. preview() scripts the
 * modal preview window so that its save action writes the PDF into a per-test temporary directory,
 * and detailNames() reads back the names below the column headings from pdftotext output. init()
 * builds a fresh fixture, filter window and directory and resets the print job count; cleanup()
 * ends the diversion and drops the window before the fixture it was built on. Row colours are
 * checked by sampling rendered page images at millimetre positions.
 */
#include "agenda/tffiltrorelatorio.h"
#include "agenda/tfmenu.h"
#include "agenda/tfrelatoriocontatos.h"
#include "report/previewwindow.h"
#include "report/printing.h"
#include "support/agendafixture.h"
#include "support/modal.h"
#include "support/pdfcheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
// Page images are rendered at this resolution, and pixelAtMm is given the same value to turn
// millimetres into pixels, so the two stay in step.
constexpr int kDpi = 72;
constexpr double kFirstRowMm = 10 + 27; // top margin and title band
constexpr double kRowMm = 5;
// The shading of every second detail row; everyRunStartsWhite expects it on the second row only.
const QColor cream(255, 251, 240);

/// The names of the detail rows of a contacts report as pdftotext lays it out: the first
/// column of every line under the column headings.
QStringList detailNames(const QString &text)
{
    // Lines are ignored until the heading line is met, and the heading line itself is skipped by
    // the continue. If no heading line appears, the result is empty.
    QStringList names;
    bool detail = false;
    for (const QString &line : text.split('\n')) {
        if (!detail) {
            // All five headings must appear in order, separated by whitespace, so a detail line
            // cannot be taken for the heading.
            detail = line.contains(QRegularExpression("Nome\\s+Telefone 1\\s+Telefone 2\\s+"
                                                      "Endereço\\s+Email"));
            continue;
        }
        // Columns are split on runs of two or more spaces, so a name holding a single space, such
        // as "Contato 1", stays whole. The form feed is removed because pdftotext marks page
        // breaks with it. For example, "Maria    (011)98765-4321 ..." gives "Maria".
        const QString name =
            line.trimmed().split(QRegularExpression("\\s{2,}")).first().remove('\f');
        // Blank lines between and after rows give empty names and are dropped.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
} // namespace

// Qt Test runs the slots in declaration order, calling init before each and cleanup after each. A
// slot ending in _data supplies the rows for the test slot of the same name.
class TstContactsReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filterWindowLooks();
    void range_data();
    void range();
    void olderFileOrderedAtStart_data();
    void olderFileOrderedAtStart();
    void rangeLineShowsBoundsAsTyped_data();
    void rangeLineShowsBoundsAsTyped();
    void detailRowsUnderTheirHeadings();
    void emptyTableGivesTitleBandOnly();
    void everyRunStartsWhite();
    void printGoesStraightToPrinter();
    void queryErrorPrintsNothing();

private:
    void addContact(int code, const QString &name, const QString &phone = "(011)1111-2222");
    /// Clicks "Visualizar" and saves what the preview shows to a PDF; empty on failure.
    QString preview(const QString &nome1, const QString &nome2, const QString &fileName);

    // Owns the program and the database. m_filter is built on this program's FMenu, so it must be
    // destroyed first.
    std::unique_ptr<Fx> m_f;
    std::unique_ptr<TFFiltroRelatorio> m_filter;
    // Holds the PDFs written by one test; replacing it in the next init removes the previous
    // directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstContactsReport::initTestCase()
{
    // Skipping here skips every test in the class at once.
    if (lx::test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

void TstContactsReport::init()
{
    m_f = std::make_unique<Fx>();
    m_filter = std::make_unique<TFFiltroRelatorio>(*m_f->program->FMenu);
    m_dir = std::make_unique<QTemporaryDir>();
    // printJobCount() is compared in the print tests, so it must count only the jobs of the
    // current test.
    report::resetPrintJobCount();
}

void TstContactsReport::cleanup()
{
    report::divertPrintingToPdf({});
    // Reset before m_f because the window was constructed on the fixture's FMenu.
    m_filter.reset();
    m_f.reset();
}

void TstContactsReport::addContact(int code, const QString &name, const QString &phone)
{
    agendatest::insertContact(m_f->db, code, name, phone);
}

QString TstContactsReport::preview(const QString &nome1, const QString &nome2,
                                   const QString &fileName)
{
    // The bounds are written into the boxes exactly as typed; no case change is applied here.
    m_filter->txtNome1->setText(nome1);
    m_filter->txtNome2->setText(nome2);
    const QString file = m_dir->filePath(fileName);
    // The script must be installed before the click, because the click blocks inside the modal
    // loop. The callback answers only the preview window: it queues the file name for the save
    // dialog, triggers save and closes the window. Any other dialog is left alone and shows up in
    // classNames().
    test::ModalScript modal([&](QDialog *d) {
        auto *window = qobject_cast<report::PreviewWindow *>(d);
        if (!window)
            return;
        Dialogs::queueSaveFileName(file);
        window->saveAction()->trigger();
        d->close();
    });
    m_filter->btnVisualizar->click();
    // The result is empty unless exactly one modal dialog, the preview, was shown and the file was
    // really written.
    if (modal.classNames() != QStringList{"lx::report::PreviewWindow"} || !QFile::exists(file))
        return {};
    return file;
}

// Checks the labels, the initial bounds AAA and ZZZ, that the window has no minimize or maximize
// button, and that Sair hides the window.
void TstContactsReport::filterWindowLooks()
{
    TFFiltroRelatorio *w = m_filter.get();
    QCOMPARE(w->windowTitle(), QString("Filtro de Relatório de Contatos"));
    QCOMPARE(w->Label1->text(), QString("Selecionar de: "));
    QCOMPARE(w->Label2->text(), QString(" a "));
    QCOMPARE(w->txtNome1->text(), QString("AAA"));
    QCOMPARE(w->txtNome2->text(), QString("ZZZ"));
    QCOMPARE(w->btnImprimir->text(), QString("Imprimir"));
    QCOMPARE(w->btnVisualizar->text(), QString("Visualizar"));
    QCOMPARE(w->btnSair->text(), QString("Sair"));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    w->show();
    w->btnSair->click();
    QVERIFY(!w->isVisible());
}

void TstContactsReport::range_data()
{
    QTest::addColumn<QString>("nome1");
    QTest::addColumn<QString>("nome2");
    QTest::addColumn<QStringList>("expected");
    // Portuguese order: accented capitals with their letter, small letters before capitals
    // only between names otherwise equal.
    QTest::newRow("initial range: A before AAA, ZZZA after ZZZ")
        << "AAA"
        << "ZZZ" << QStringList{"ana", "Ângela", "Bia", "Élio", "maria", "MARIA", "ZZZ"};
    // Bounds are compared without regard to case, so the upper bound "maria" also takes in
    // "MARIA", while "ZZZ" lies above it and is left out.
    QTest::newRow("a bound equal to a name, in any case")
        << "ana"
        << "maria" << QStringList{"ana", "Ângela", "Bia", "Élio", "maria", "MARIA"};
    // When the lower bound sorts above the upper, no name can satisfy both, so the report has no
    // detail rows.
    QTest::newRow("lower bound above the upper") << "ZZZ"
                                                 << "AAA" << QStringList{};
}

void TstContactsReport::range()
{
    QFETCH(QString, nome1);
    QFETCH(QString, nome2);
    QFETCH(QStringList, expected);
    int code = 0;
    // Codes run 1, 2, 3... in the order of rangeNames, so any other order seen in the report comes
    // from the query's sorting.
    for (const QString &n : agendatest::rangeNames)
        addContact(++code, n);
    const QString file = preview(nome1, nome2, "range.pdf");
    QVERIFY(!file.isEmpty());
    const QString text = test::pdfText(file);
    QVERIFY(text.contains("Relatório de Contatos da Agenda Telefônica"));
    QCOMPARE(detailNames(text), expected);
    // The page count comes from pdfinfo; this small table must fit on one page.
    QCOMPARE(test::pdfInfo(file, "Pages").toInt(), 1);
    QVERIFY(Dialogs::texts(Dialogs::Error).isEmpty());
}

// In server mode the limited account cannot change the table at start, so even the row where the
// server accepts the change expects byte order.
void TstContactsReport::olderFileOrderedAtStart_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("expected");
    const QStringList byteOrder{"Bia", "MARIA", "ZZZ", "ana", "maria"};
    // Through a server the programs' limited account may not change the table (scripts/servidor
    // does it there): the file keeps its byte order.
    QTest::newRow("ordered at start")
        << false
        << (test::TestDb::serverMode()
                ? byteOrder
                : QStringList{"ana", "Ângela", "Bia", "Élio", "maria", "MARIA", "ZZZ"});
    // A file the server refuses to change keeps its byte order, and the program starts all the
    // same.
    QTest::newRow("server refuses") << true << byteOrder;
}

void TstContactsReport::olderFileOrderedAtStart()
{
    QFETCH(bool, refused);
    QFETCH(QStringList, expected);
    // This leaves the contacts table in its older form, which the program's start tries to change.
    agendatest::makeContactsTableOld(m_f->db);
    if (refused)
        m_f->db.exec("ALTER TABLE TCONTATO ALTER NOME TYPE VARCHAR(60)");
    int code = 0;
    for (const QString &n : agendatest::rangeNames)
        addContact(++code, n);
    // The next start of the program.
    m_filter.reset();
    m_f->start();
    // Start must show no dialog, even when the server refuses the change.
    QCOMPARE(Dialogs::shown().size(), 0);
    m_filter = std::make_unique<TFFiltroRelatorio>(*m_f->program->FMenu);
    const QString file = preview("AAA", "ZZZ", "older.pdf");
    QVERIFY(!file.isEmpty());
    QCOMPARE(detailNames(test::pdfText(file)), expected);
    QVERIFY(Dialogs::texts(Dialogs::Error).isEmpty());
}

void TstContactsReport::rangeLineShowsBoundsAsTyped_data()
{
    QTest::addColumn<QString>("nome1");
    QTest::addColumn<QString>("nome2");
    QTest::addColumn<QString>("line");
    // The sentence repeats the bounds exactly as typed.
    QTest::newRow("initial") << "AAA"
                             << "ZZZ"
                             << "Este relatório diz respeito aos contatos de AAA a ZZZ";
    // The bounds keep their lower case in the sentence, even though the query compares them
    // upper-cased.
    QTest::newRow("not upper-cased") << "ana"
                                     << "maria"
                                     << "Este relatório diz respeito aos contatos de ana a maria";
}

void TstContactsReport::rangeLineShowsBoundsAsTyped()
{
    QFETCH(QString, nome1);
    QFETCH(QString, nome2);
    QFETCH(QString, line);
    const QString file = preview(nome1, nome2, "line.pdf");
    QVERIFY(!file.isEmpty());
    // simplified() collapses line breaks and runs of spaces, so the sentence matches even when
    // pdftotext wraps or spaces it out. On failure, the whole text is printed.
    QVERIFY2(test::pdfText(file).simplified().contains(line), qPrintable(test::pdfText(file)));
}

void TstContactsReport::detailRowsUnderTheirHeadings()
{
    // Every column is filled so that each heading has a value to line up with.
    m_f->db.exec("insert into TCONTATO (CODIGO, NOME, TELEFONE1, TELEFONE2, ENDERECO, EMAIL) "
                 "values (1, 'Maria', '(011)98765-4321', '(21)5555-6666', 'Rua A, 10', "
                 "'maria@example.org')");
    const QString file = preview("AAA", "ZZZ", "row.pdf");
    QVERIFY(!file.isEmpty());
    const QStringList lines = test::pdfText(file).split('\n');
    // The heading line is found by "Telefone 1" and the detail line by the name. Both are needed,
    // because positions are compared between them.
    const auto heading = std::find_if(lines.begin(), lines.end(),
                                      [](const QString &l) { return l.contains("Telefone 1"); });
    QVERIFY(heading != lines.end());
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [](const QString &l) { return l.contains("Maria"); });
    QVERIFY(row != lines.end());
    // Each value starts where its heading starts.
    const QList<QPair<QString, QString>> columns{{"Nome", "Maria"},
                                                 {"Telefone 1", "(011)98765-4321"},
                                                 {"Telefone 2", "(21)5555-6666"},
                                                 {"Endereço", "Rua A, 10"},
                                                 {"Email", "maria@example.org"}};
    for (const auto &[title, value] : columns) {
        QVERIFY2(row->contains(value), qPrintable(*row));
        // A value may start up to two characters away from its heading, which allows for
        // pdftotext's rounding of positions to character columns.
        QVERIFY(qAbs(heading->indexOf(title) - row->indexOf(value)) <= 2);
    }
}

void TstContactsReport::emptyTableGivesTitleBandOnly()
{
    // No contacts are added, so the query returns no rows.
    const QString file = preview("AAA", "ZZZ", "empty.pdf");
    QVERIFY(!file.isEmpty());
    const QString text = test::pdfText(file);
    QVERIFY(text.contains("Relatório de Contatos da Agenda Telefônica"));
    QVERIFY(
        text.contains(QRegularExpression("Nome\\s+Telefone 1\\s+Telefone 2\\s+Endereço\\s+Email")));
    QCOMPARE(detailNames(text), QStringList{});
    QCOMPARE(test::pdfInfo(file, "Pages").toInt(), 1);
    // QuickRep1 is the report kept by the filter window; it can still be rendered after the
    // preview closes.
    const QImage page = m_filter->FRelatorioContatos->QuickRep1.pageImages(kDpi).first();
    // At the position of the first detail row, the page must be plain white, so no shaded row is
    // drawn when there is no data.
    QCOMPARE(test::pixelAtMm(page, 150, kFirstRowMm + kRowMm / 2, kDpi), QColor(Qt::white));
}

void TstContactsReport::everyRunStartsWhite()
{
    // Three rows is an odd count, which the existing comment below relies on.
    for (int i = 1; i <= 3; ++i)
        addContact(i, QString("Contato %1").arg(i));
    const QColor white(Qt::white);
    auto rowColour = [](const QImage &page, int index) {
        // Inside the address column, which these contacts leave empty.
        return test::pixelAtMm(page, 150, kFirstRowMm + index * kRowMm + kRowMm / 2, kDpi);
    };
    // The outer loop runs the whole preview twice and the inner loop renders the same report
    // twice. Each combination must start with a white row, so the shading's start is reset on
    // every build and on every rendering.
    for (int build = 0; build < 2; ++build) {
        QVERIFY(!preview("AAA", "ZZZ", QString("run%1.pdf").arg(build)).isEmpty());
        // An odd number of rows leaves the flag on cream; the next rendering still starts white.
        for (int run = 0; run < 2; ++run) {
            const QImage page = m_filter->FRelatorioContatos->QuickRep1.pageImages(kDpi).first();
            QCOMPARE(rowColour(page, 0), white);
            QCOMPARE(rowColour(page, 1), cream);
            QCOMPARE(rowColour(page, 2), white);
            // Index 3 is the space below the third and last row.
            QCOMPARE(rowColour(page, 3), white); // below the last row
        }
    }
}

void TstContactsReport::printGoesStraightToPrinter()
{
    addContact(1, "Maria");
    const QString file = m_dir->filePath("printed.pdf");
    // Print jobs from this point on are written to this PDF instead of a printer.
    report::divertPrintingToPdf(file);
    // Closes any dialog so that the test cannot hang, while the check below requires that none
    // appeared: Imprimir shows neither a print dialog nor a preview.
    test::ModalScript modal([](QDialog *d) { d->close(); });
    for (int i = 0; i < 2; ++i)
        m_filter->btnImprimir->click();
    QVERIFY(modal.shown.isEmpty());
    // Both clicks must count as jobs.
    QCOMPARE(report::printJobCount(), 2);
    // The PDF must hold "Maria" only once, so the second job leaves a single copy of the row in
    // the file.
    QCOMPARE(detailNames(test::pdfText(file)), QStringList{"Maria"});
    QVERIFY(Dialogs::texts(Dialogs::Error).isEmpty());
}

void TstContactsReport::queryErrorPrintsNothing()
{
    // The program's connection is closed before the table is dropped; its next query then fails
    // because the table is gone.
    m_f->dm().SQLConnection1.close();
    m_f->db.exec("drop table TCONTATO");
    report::divertPrintingToPdf(m_dir->filePath("none.pdf"));
    test::ModalScript modal([](QDialog *d) { d->close(); });
    // Each button runs the failing query once, so the two clicks must give exactly two error
    // dialogs.
    m_filter->btnImprimir->click();
    m_filter->btnVisualizar->click();
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 2);
    QCOMPARE(report::printJobCount(), 0);
    // Neither a print job nor the preview window follows a failed query.
    QVERIFY(modal.shown.isEmpty());
}

int main(int argc, char **argv)
{
    // A QApplication rather than a core application, because the report and filter windows are
    // widgets.
    QApplication app(argc, argv);
    TstContactsReport t;
    return agendatest::run(t, argc, argv);
}

#include "tst_contactsreport.moc"
