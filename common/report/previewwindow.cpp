/*
 * Puts a toolbar above a PageView and keeps the two in step. The toolbar's actions and boxes call
 * into the view, and the view's currentPageChanged and zoomChanged signals come back to showPage
 * and showZoom, which refresh the boxes and the buttons' enabled and checked states. Printing and
 * saving a PDF work on the Report itself rather than on the view's images, through printWithDialog
 * and Report::writePdf, and a DbError from either becomes an error box. waitCursor returns a scope
 * guard, so the override cursor is restored on any way out of its scope, exceptions included.
 */
#include "report/previewwindow.h"

#include "db/dberror.h"
#include "report/pageview.h"
#include "report/printing.h"
#include "report/report.h"
#include "ui/dialogs.h"
#include "ui/formdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace lx::report {

namespace {
/// The zoom steps offered, in per cent.
const double kZoomSteps[] = {12.5, 25, 50, 75, 100, 125, 150, 200, 400, 800};

/// The wait cursor while a long job runs.
auto waitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Returned by value, so the guard's lifetime is the caller's variable, and restoring happens
    // when that variable leaves scope.
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}
} // namespace

void preparePrinter(QPrinter &printer, const Report &report)
{
    printer.setDocName(report.title());
    printer.setPageSize(report.pageSize());
    printer.setPageOrientation(QPageLayout::Portrait);
    // Full page with zero margins puts the origin at the paper's corner, where the report's
    // millimetre coordinates start.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PreviewWindow::PreviewWindow(Report &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // With an empty title the caption carries no dash.
    setWindowTitle(report.title().isEmpty()
                       ? QStringLiteral("Visualizar Impressão")
                       : QStringLiteral("Visualizar Impressão - %1").arg(report.title()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    {
        // Laying out runs every band's handler once: quick, yet not nothing for long reports.
        const auto restore = waitCursor();
        m_view = new PageView(report, this);
    }
    // The toolbar has to come after the view: it reads m_view->pageCount() for the page box's
    // validator and width and for the " / N" label.
    buildToolBar();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_view, 1);

    // Connected before the first showPage and showZoom, so later changes reach the boxes; the two
    // calls then fill the boxes for the starting state, since no signal has fired yet.
    connect(m_view, &PageView::currentPageChanged, this, &PreviewWindow::showPage);
    connect(m_view, &PageView::zoomChanged, this, &PreviewWindow::showZoom);
    showPage(m_view->currentPage());
    showZoom();
    ui::fitToScreen(this, QSize(900, 1000));
    // Focus on the view sends the wheel and Ctrl+Home/End to it straight away.
    m_view->setFocus();
}

QAction *PreviewWindow::addTool(const QString &text, const char *name, const char *icon,
                                const char *file)
{
    // Qt's own pictures for its print preview, the theme's where it has them.
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/");
    // The picture file name defaults to the icon name; print uses the theme name "document-print"
    // but Qt's "printer" files.
    const QString fileName = QString::fromLatin1(file ? file : icon);
    QIcon picture = QIcon::fromTheme(QString::fromLatin1(icon));
    // For example, "zoom-in" adds prefix + "zoom-in-24.png" and "-32.png" as extra sizes of the
    // theme icon.
    picture.addFile(prefix + fileName + QStringLiteral("-24.png"), QSize(24, 24));
    picture.addFile(prefix + fileName + QStringLiteral("-32.png"), QSize(32, 32));
    QAction *a = m_bar->addAction(picture, text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void PreviewWindow::buildToolBar()
{
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("toolBar"));

    m_fitWidth = addTool(QStringLiteral("Ajustar à largura"), "fitWidth", "zoom-fit-width");
    m_fitPage = addTool(QStringLiteral("Ajustar à página"), "fitPage", "zoom-fit-page");
    // A click on a checked fit action would uncheck it, but setZoomMode always emits zoomChanged
    // and showZoom sets both check states again from the view.
    m_fitWidth->setCheckable(true);
    m_fitPage->setCheckable(true);
    connect(m_fitWidth, &QAction::triggered, this,
            [this] { m_view->setZoomMode(PageView::FitWidth); });
    connect(m_fitPage, &QAction::triggered, this,
            [this] { m_view->setZoomMode(PageView::FitPage); });

    m_zoomBox = new QComboBox(m_bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Editable so a factor can be typed, with NoInsert so typed values stay out of the list;
    // zoomTyped reads them.
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setMinimumContentsLength(7);
    for (double step : kZoomSteps)
        m_zoomBox->addItem(QLocale().toString(step) + QLatin1Char('%'), step / 100.0);
    // activated fires only on the user's choice, not when showZoom sets the text.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        m_view->setZoomFactor(m_zoomBox->itemData(index).toDouble());
    });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this,
            &PreviewWindow::zoomTyped);
    m_bar->addWidget(m_zoomBox);
    m_zoomIn = addTool(QStringLiteral("Ampliar"), "zoomIn", "zoom-in");
    m_zoomOut = addTool(QStringLiteral("Reduzir"), "zoomOut", "zoom-out");
    connect(m_zoomIn, &QAction::triggered, this, [this] { m_view->zoomIn(); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { m_view->zoomOut(); });
    m_bar->addSeparator();

    m_first = addTool(QStringLiteral("Primeira página"), "firstPage", "go-first");
    m_previous = addTool(QStringLiteral("Página anterior"), "previousPage", "go-previous");
    m_pageNumber = new QLineEdit(m_bar);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setAlignment(Qt::AlignRight);
    // The validator limits typing to 1 through the page count, and the box is as wide as the
    // widest page number plus 24 px.
    m_pageNumber->setValidator(new QIntValidator(1, m_view->pageCount(), m_pageNumber));
    m_pageNumber->setMaximumWidth(
        m_pageNumber->fontMetrics().horizontalAdvance(QString::number(m_view->pageCount())) + 24);
    connect(m_pageNumber, &QLineEdit::editingFinished, this, &PreviewWindow::pageTyped);
    m_bar->addWidget(m_pageNumber);
    m_pageCount = new QLabel(QStringLiteral(" / %1 ").arg(m_view->pageCount()), m_bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_bar->addWidget(m_pageCount);
    m_next = addTool(QStringLiteral("Próxima página"), "nextPage", "go-next");
    m_last = addTool(QStringLiteral("Última página"), "lastPage", "go-last");
    connect(m_first, &QAction::triggered, this, [this] { m_view->setCurrentPage(1); });
    // setCurrentPage clamps, so stepping past either end lands on the first or last page.
    connect(m_previous, &QAction::triggered, this,
            [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    connect(m_next, &QAction::triggered, this,
            [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(m_last, &QAction::triggered, this,
            [this] { m_view->setCurrentPage(m_view->pageCount()); });
    m_bar->addSeparator();

    m_print = addTool(QStringLiteral("Imprimir"), "print", "document-print", "printer");
    connect(m_print, &QAction::triggered, this, &PreviewWindow::printReport);
    // A text-only action, with no icon.
    m_save = m_bar->addAction(QStringLiteral("Salvar PDF"));
    m_save->setObjectName(QStringLiteral("btnSalvarPdf"));
    m_save->setToolTip(QStringLiteral("Salvar o relatório como arquivo PDF"));
    connect(m_save, &QAction::triggered, this, &PreviewWindow::savePdf);
}

void PreviewWindow::showZoom()
{
    // Rounds to a tenth of a per cent: 1.2345 becomes 1234.5, rounds to 1235 and shows as 123.5%.
    const double percent = std::round(m_view->zoomFactor() * 1000.0) / 10.0;
    m_zoomBox->lineEdit()->setText(QLocale().toString(percent) + QLatin1Char('%'));
    // In CustomZoom both fit actions end up unchecked.
    m_fitWidth->setChecked(m_view->zoomMode() == PageView::FitWidth);
    m_fitPage->setChecked(m_view->zoomMode() == PageView::FitPage);
}

void PreviewWindow::zoomTyped()
{
    // Accepts "150 %", "150%" or "150". The locale parse comes first, so "1,5" works with a
    // decimal comma, and the C locale then lets "1.5" through.
    QString text = m_zoomBox->lineEdit()->text().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    double percent = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        percent = QLocale::c().toDouble(text.trimmed(), &ok);
    // Zero, negative or unreadable input puts the current zoom back in the box.
    if (ok && percent > 0)
        m_view->setZoomFactor(percent / 100.0);
    else
        showZoom();
}

void PreviewWindow::showPage(int page)
{
    // The buttons are disabled at each end, so they never ask for a page past the first or the
    // last.
    m_pageNumber->setText(QString::number(page));
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < m_view->pageCount());
    m_last->setEnabled(page < m_view->pageCount());
}

void PreviewWindow::pageTyped()
{
    bool ok = false;
    const int page = m_pageNumber->text().toInt(&ok);
    if (ok)
        m_view->setCurrentPage(page);
    // The box is always rewritten with the page actually current, including when the text was not
    // a number or setCurrentPage emitted nothing because the page did not change.
    showPage(m_view->currentPage());
}

void PreviewWindow::savePdf()
{
    // The dialog asks before replacing the file that will be written, ".pdf" included.
    const QString name = ui::Dialogs::saveFileName(
        this, QStringLiteral("Salvar PDF"), QDir::homePath(),
        QStringLiteral("Arquivos PDF (*.pdf)"), [](const QString &chosen) {
            // The check ignores case: "Relatorio.PDF" is kept as it is, and "relatorio" becomes
            // "relatorio.pdf".
            return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                       ? chosen
                       : chosen + QStringLiteral(".pdf");
        });
    if (name.isEmpty())
        return;
    try {
        // The guard lives inside the try, so the cursor is restored before the error box opens.
        const auto restore = waitCursor();
        m_report.writePdf(name);
    } catch (const DbError &e) {
        ui::Dialogs::error(this, e.message());
    }
}

void PreviewWindow::printReport()
{
    try {
        // A false return, when the dialog is cancelled, needs no handling. The range comes in as
        // from and to, both 0 for every page, and render draws only those pages.
        printWithDialog(
            this, m_report.title(), m_view->pageCount(),
            [this](QPrinter &printer) { preparePrinter(printer, m_report); },
            [this](QPrinter &printer, int from, int to) {
                const auto restore = waitCursor();
                m_report.render(printer, from, to);
            });
    } catch (const DbError &e) {
        ui::Dialogs::error(this, e.message());
    }
}

} // namespace lx::report
