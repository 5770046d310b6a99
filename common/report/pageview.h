#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <memory>

namespace lx::report {

class PageLayout;
class Report;

/// A report's pages one under the other on a grey ground, as paper. The report is laid out
/// once when the view is made; a page is drawn only when it comes into sight, and only the
/// pages in sight are kept drawn (close up, not even those), so a report of thousands of
/// pages shows its first page at once and takes the memory of a few pages.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum ZoomMode { FitWidth, FitPage, CustomZoom };

    /// Lays the report out (its bands' handlers run once, in print order). The report must
    /// outlive the view.
    explicit PageView(Report &report, QWidget *parent = nullptr);
    ~PageView() override;

    int pageCount() const;
    /// 1-based: the page in the middle of the view.
    int currentPage() const;
    /// Scrolls page (1-based, clamped) to the top of the view.
    void setCurrentPage(int page);

    /// 1.0 shows the page at its size on paper.
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor);
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    void zoomIn(double step = 1.25);
    void zoomOut(double step = 1.25);

    /// How many times a page has been drawn since the view was made.
    int pagesDrawn() const { return m_pagesDrawn; }
    /// The pages drawn and kept for the view right now (0-based).
    QList<int> pagesKept() const { return m_images.keys(); }

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;
    QSize pageSizePx() const;
    /// Top of page (0-based) in content coordinates.
    int pageTop(int page) const;
    /// The pages that meet the view's rows from y to y + height (content coordinates).
    std::pair<int, int> pagesIn(int y, int height) const;
    void updateScrollBars();
    void applyFitZoom();
    /// Sets the zoom, keeping the same place of the same page at the view's top.
    void changeZoom(double factor);
    void noteCurrentPage();

    std::unique_ptr<PageLayout> m_layout;
    ZoomMode m_mode = FitWidth;
    double m_zoom = 1.0;
    QHash<int, QImage> m_images; ///< the pages in sight, drawn at m_imageZoom
    double m_imageZoom = 0;
    int m_pagesDrawn = 0;
    int m_current = 1;
    bool m_settingPage = false; ///< scrolling to a page asked for: it becomes current as is
};

} // namespace lx::report
