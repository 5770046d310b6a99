/*
 * Runs a report's painting on a printer, either the default one or one chosen in QPrintDialog, and
 * turns failures into DbError with a Portuguese message. Both paths share two function-local
 * statics: a diverted path that, when non-empty, sends the job to a PDF file and skips the dialog,
 * and a job counter increased just before each paint call. A job that fails after starting is
 * still counted.
 */
#include "report/printing.h"

#include "db/dberror.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace lx::report {

namespace {
// A function-local static is made on first use, so the hooks do not depend on the order in which
// globals are initialised.
QString &divertedPath()
{
    static QString path;
    return path;
}
int &jobCount()
{
    static int count = 0;
    return count;
}
} // namespace

void printOnDefaultPrinter(const QString &jobName, const std::function<void(QPrinter &)> &paint)
{
    // The diverted path is checked before any printer lookup, so this route works on a machine
    // with no printer installed.
    if (!divertedPath().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(divertedPath());
        printer.setDocName(jobName);
        ++jobCount();
        paint(printer);
        // Failure is read from the printer's state after painting; Error or Aborted becomes a
        // DbError.
        if (printer.printerState() == QPrinter::Error ||
            printer.printerState() == QPrinter::Aborted)
            throw DbError(QStringLiteral("A impressão de \"%1\" falhou.").arg(jobName));
        return;
    }

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // A null default printer is told apart by whether any printer exists at all, which picks
        // between the two messages.
        if (QPrinterInfo::availablePrinters().isEmpty())
            throw DbError(QStringLiteral("Nenhuma impressora está instalada neste computador. "
                                         "Instale uma impressora para imprimir."));
        throw DbError(QStringLiteral("Nenhuma impressora padrão está definida neste computador. "
                                     "Escolha uma impressora padrão para imprimir."));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // The validity check comes before the job is counted or painted.
    if (!printer.isValid())
        throw DbError(
            QStringLiteral("Não foi possível abrir a impressora \"%1\".").arg(info.printerName()));
    printer.setDocName(jobName);
    ++jobCount();
    paint(printer);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw DbError(
            QStringLiteral("A impressão na impressora \"%1\" falhou.").arg(info.printerName()));
}

bool printWithDialog(QWidget *parent, const QString &jobName, int pageCount,
                     const std::function<void(QPrinter &)> &setUp,
                     const std::function<void(QPrinter &, int, int)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    // Set after setUp, so jobName wins over any name setUp gave.
    printer.setDocName(jobName);
    if (!divertedPath().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(divertedPath());
    } else {
        QPrintDialog dialog(&printer, parent);
        // The dialog's page range is limited to 1 through pageCount.
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // A cancel returns before the counter moves, so it is not a job.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The dialog may have changed the paper: the report is laid out for its own.
        setUp(printer);
    }
    int from = 0;
    int to = 0;
    // Unless the user chose a page range, from and to stay 0, meaning every page; choosing pages 3
    // to 5 passes 3 and 5.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    ++jobCount();
    paint(printer, from, to);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw DbError(QStringLiteral("A impressão de \"%1\" falhou.").arg(jobName));
    return true;
}

void divertPrintingToPdf(const QString &path)
{
    divertedPath() = path;
}

int printJobCount()
{
    return jobCount();
}

void resetPrintJobCount()
{
    jobCount() = 0;
}

} // namespace lx::report
