#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

namespace lx::report {

class PageView;
class Report;

/// The print preview: the report's pages (zoom, fit to width or page, page through with
/// "1 / N"), print through the printer dialog and "Salvar PDF". The pages are laid out once
/// when the window is made and each is drawn when it comes into sight; printing and the PDF
/// file get every page, drawn one after the other. The report must outlive the window.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(Report &report, QWidget *parent = nullptr);

    PageView *pageView() const { return m_view; }
    QToolBar *toolBar() const { return m_bar; }
    QAction *saveAction() const { return m_save; }
    QAction *printAction() const { return m_print; }
    /// The page number box of "1 / N".
    QLineEdit *pageNumberBox() const { return m_pageNumber; }
    QLabel *pageCountLabel() const { return m_pageCount; }
    QComboBox *zoomBox() const { return m_zoomBox; }

    /// Asks for a file name (".pdf" added when missing) and writes the report there; a
    /// failure goes to the error box.
    void savePdf();
    /// Prints the report on the printer chosen in the printer dialog (all pages, or the
    /// pages chosen there); a failure goes to the error box.
    void printReport();

private:
    /// A tool button with the theme's icon of that name, else Qt's picture file (the icon's
    /// name unless given).
    QAction *addTool(const QString &text, const char *name, const char *icon,
                     const char *file = nullptr);
    void buildToolBar();
    void showZoom();
    void zoomTyped();
    void showPage(int page);
    void pageTyped();

    Report &m_report;
    PageView *m_view = nullptr;
    QToolBar *m_bar = nullptr;
    QAction *m_fitWidth = nullptr;
    QAction *m_fitPage = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QLineEdit *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QAction *m_print = nullptr;
    QAction *m_save = nullptr;
};

/// Sets a printer up for a report: A4 portrait, no margins of its own (the report applies
/// its margins), the report's title as the job name.
void preparePrinter(QPrinter &printer, const Report &report);

} // namespace lx::report
