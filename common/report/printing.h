#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace lx::report {

/// Runs paint on the machine's default printer as one print job named jobName. Throws
/// lx::DbError with a plain Portuguese message when no printer is installed, or when the
/// printer cannot be opened or the job fails.
void printOnDefaultPrinter(const QString &jobName, const std::function<void(QPrinter &)> &paint);

/// Lets the user choose a printer (and which of pageCount pages) in the print dialog, then
/// runs paint on it as one print job named jobName; paint gets the chosen pages, 1-based, both
/// 0 for all. Returns false when the user cancels. The printer comes to the dialog as setUp
/// leaves it. Throws lx::DbError with a plain Portuguese message when the job fails.
bool printWithDialog(QWidget *parent, const QString &jobName, int pageCount,
                     const std::function<void(QPrinter &)> &setUp,
                     const std::function<void(QPrinter &, int fromPage, int toPage)> &paint);

/// Test hook: while a path is set, every print job goes to that PDF file instead of a printer
/// (the last job wins) and the print dialog is not shown; an empty path switches it off.
void divertPrintingToPdf(const QString &path);
/// Test hook: the print jobs started since the last reset (diverted or real).
int printJobCount();
void resetPrintJobCount();

} // namespace lx::report
