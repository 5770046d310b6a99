/*
 * Two entry points for a report: preview opens a self-deleting PreviewWindow through
 * ui::Dialogs::showModal, and print sends the report, set up by preparePrinter, to the default
 * printer.
 */
#include "report/preview.h"

#include "report/previewwindow.h"
#include "report/printing.h"
#include "report/report.h"
#include "ui/dialogs.h"
#include "ui/formdialog.h"

#include <QPrinter>

namespace lx::report {

void preview(Report &report, QWidget *parent)
{
    auto *window = new PreviewWindow(report, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    ui::Dialogs::showModal(window);
}

void print(Report &report)
{
    printOnDefaultPrinter(report.title(), [&report](QPrinter &printer) {
        preparePrinter(printer, report);
        report.render(printer);
    });
}

} // namespace lx::report
