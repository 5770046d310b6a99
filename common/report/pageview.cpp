/*
 * Shows a laid-out report as a column of pages in a scroll area and keeps that column, the scroll
 * bars and the current page in step. Every position comes from one scheme: kGap, then each page's
 * height plus kGap, with the page size taken from m_zoom and the screen's logical DPI. Zoom
 * changes go through changeZoom, which setZoomFactor calls directly and applyFitZoom calls in the
 * fit modes; resize and show run applyFitZoom again. Painting touches only the pages that meet the
 * view, keeping each as an image keyed by its 0-based index at m_imageZoom, or painting it
 * straight on the view when such an image would be too large. Scrolling updates the 1-based
 * current page through noteCurrentPage, except while setCurrentPage scrolls, which m_settingPage
 * guards.
 */
#include "report/pageview.h"

#include "report/report.h"
#include "ui/memory.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lx::report {

namespace {
constexpr int kGap = 10; ///< pixels around and between the pages
// Zoom bounds shared by changeZoom and applyFitZoom; 1.0 is the paper's own size.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kMmPerInch = 25.4;
/// The largest page kept as an image: an A4 page at about twice its size on paper.
constexpr double kMaxImagePixels = 4.0e6;
} // namespace

// Making the PageLayout runs every band's beforePrint handler once to find where each page starts,
// so building the view costs time in proportion to the report's length.
PageView::PageView(Report &report, QWidget *parent)
    : QAbstractScrollArea(parent), m_layout(std::make_unique<PageLayout>(report))
{
    setObjectName(QStringLiteral("pageView"));
    // Always there, so that fitting the width does not make it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the pages are painted, so the dark fill is what shows around and between them.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

PageView::~PageView()
{
    // Thousands of pages laid out and a few drawn: give the memory back as the view goes.
    m_images.clear();
    m_layout.reset();
    // Both the images and the layout are freed before this call, so their memory is already free
    // when it is handed back.
    ui::releaseFreedMemory();
}

int PageView::pageCount() const
{
    return m_layout->pageCount();
}

int PageView::currentPage() const
{
    return m_current;
}

double PageView::pixelsPerMm() const
{
    // At zoom 1.0 on a 96 dpi screen this is 96 / 25.4, about 3.78 pixels per millimetre.
    return m_zoom * logicalDpiX() / kMmPerInch;
}

QSize PageView::pageSizePx() const
{
    const QSizeF mm = m_layout->pageSizeMm();
    const double ppm = pixelsPerMm();
    // A 210 × 297 mm page at 3.78 px/mm gives 794 × 1123 px; the floor of 1 keeps the page step,
    // used as a divisor, from ever being zero.
    return QSize(std::max(1, int(std::lround(mm.width() * ppm))),
                 std::max(1, int(std::lround(mm.height() * ppm))));
}

int PageView::pageTop(int page) const
{
    // With 1123 px pages, pageTop(0) is 10 and pageTop(1) is 10 + 1133 = 1143.
    return kGap + page * (pageSizePx().height() + kGap);
}

std::pair<int, int> PageView::pagesIn(int y, int height) const
{
    const int step = pageSizePx().height() + kGap;
    const int last = pageCount() - 1;
    // Integer division finds the step a row falls in: y = 1143 gives (1143 - 10) / 1133 = 1. Rows
    // above the first gap give a small negative numerator, which truncates to 0, and the clamps
    // keep both ends inside the real pages.
    const int first = std::clamp((y - kGap) / step, 0, last);
    return {first, std::clamp((y + height - kGap) / step, first, last)};
}

void PageView::updateScrollBars()
{
    const QSize page = pageSizePx();
    const QSize view = viewport()->size();
    // The content height is one gap at the top, then each page followed by its gap.
    const int height = kGap + pageCount() * (page.height() + kGap);
    const int width = page.width() + 2 * kGap;
    // The floor of zero means nothing scrolls when the pages are shorter than the view.
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // An arrow click moves a twentieth of a page, and at least one pixel.
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PageView::applyFitZoom()
{
    // CustomZoom keeps the factor the user chose; only the fit modes work out a new one here.
    if (m_mode == CustomZoom)
        return;
    const QSizeF mm = m_layout->pageSizeMm();
    const double perMmAtOne = logicalDpiX() / kMmPerInch;
    const QSize view = viewport()->size();
    // The factor that makes the page's width fill the view minus the two side gaps. An 814 px view
    // with a 793.7 px page at zoom 1 gives (814 - 20) / 793.7, about 1.0.
    double zoom = (view.width() - 2 * kGap) / (mm.width() * perMmAtOne);
    if (m_mode == FitPage)
        zoom = std::min(zoom, (view.height() - 2 * kGap) / (mm.height() * perMmAtOne));
    changeZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
}

void PageView::changeZoom(double factor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // An unchanged factor still refreshes the scroll bars, because resize and show come through
    // here with a new viewport size.
    if (std::abs(factor - m_zoom) < 1e-9) {
        updateScrollBars();
        return;
    }
    // Keep the same spot of the same page at the top of the view.
    const int oldStep = pageSizePx().height() + kGap;
    // Remember which page sits at the top and how far into its step the view is. Top 1700 with a
    // 1133 px step gives page 1 and within = (1700 - 1143) / 1133, about 0.49. After the zoom, the
    // view goes back to 0.49 of the new step below the new pageTop(1).
    const int top = verticalScrollBar()->value();
    const int page = std::clamp((top - kGap) / oldStep, 0, pageCount() - 1);
    const double within = double(top - pageTop(page)) / oldStep;
    m_zoom = factor;
    // The range has to grow before setValue, because a scroll bar clamps its value to its current
    // range.
    updateScrollBars();
    const int newStep = pageSizePx().height() + kGap;
    verticalScrollBar()->setValue(pageTop(page) + int(std::lround(within * newStep)));
    viewport()->update();
    emit zoomChanged();
}

void PageView::setZoomFactor(double factor)
{
    // Any explicit factor, including zoomIn and zoomOut, leaves the fit modes.
    m_mode = CustomZoom;
    changeZoom(factor);
}

void PageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    applyFitZoom();
    // changeZoom emits only when the factor really changes, so this emit lets listeners see a new
    // mode even at an unchanged factor.
    emit zoomChanged();
}

void PageView::zoomIn(double step)
{
    // changeZoom clamps the product, so repeated zooming stops at 0.1 and 8.0.
    setZoomFactor(m_zoom * step);
}

void PageView::zoomOut(double step)
{
    setZoomFactor(m_zoom / step);
}

void PageView::setCurrentPage(int page)
{
    page = std::clamp(page, 1, pageCount());
    // Near the end the view cannot bring the page to its top: it is current all the same.
    m_settingPage = true;
    // Subtracting kGap puts the gap above the page at the top of the view, so page 1 scrolls to 0.
    // While m_settingPage is set, scrollContentsBy does not recompute the page, so near the end
    // the requested page stays current even though it cannot reach the top.
    verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
    m_settingPage = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void PageView::noteCurrentPage()
{
    // The page that takes up most of the view; the earlier one of two that take the same.
    const int top = verticalScrollBar()->value();
    // Visible rows per page are compared with a strict ">", so on a tie the earlier page is kept.
    const int height = viewport()->height();
    const auto [first, last] = pagesIn(top, height);
    int best = first;
    int bestShown = -1;
    for (int p = first; p <= last; ++p) {
        // The visible rows are the overlap of the view's rows with the page's rows. With the view
        // at rows 0 to 800 and pages of 1123 px, page 0 shows 800 - 10 = 790 rows.
        const int shown = std::min(top + height, pageTop(p) + pageSizePx().height()) -
                          std::max(top, pageTop(p));
        if (shown > bestShown) {
            best = p;
            bestShown = shown;
        }
    }
    // best is 0-based and m_current is 1-based.
    if (best + 1 != m_current) {
        m_current = best + 1;
        emit currentPageChanged(m_current);
    }
}

void PageView::scrollContentsBy(int, int)
{
    // QAbstractScrollArea calls this when a scroll bar value changes; since paintEvent places
    // everything from the current scroll values, the whole viewport is repainted instead of moving
    // pixels.
    viewport()->update();
    if (!m_settingPage)
        noteCurrentPage();
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QSize page = pageSizePx();
    const QSize view = viewport()->size();
    const int width = page.width() + 2 * kGap;
    // A page narrower than the view is centred; a wider one follows the horizontal scroll bar.
    const int x = width <= view.width() ? (view.width() - page.width()) / 2
                                        : kGap - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const auto [first, last] = pagesIn(top, view.height());

    // Kept images were drawn at an older zoom, so a zoom change discards them all.
    if (m_imageZoom != m_zoom) {
        m_images.clear();
        m_imageZoom = m_zoom;
    }
    const double ratio = devicePixelRatioF();
    // Close up, a whole page would take hundreds of megabytes as an image: it is then drawn
    // straight on the view, only where the view needs it.
    const bool keepImages = double(page.width()) * page.height() * ratio * ratio <= kMaxImagePixels;
    // Page pixels times the square of the device ratio: 794 × 1123 is about 0.89 million, or 3.57
    // million at ratio 2, so the image is kept. At zoom 2 and ratio 2 it is about 14.3 million, so
    // the page is painted directly and any kept images are dropped.
    if (!keepImages)
        m_images.clear();
    for (int p = first; p <= last; ++p) {
        const QRect rect(x, pageTop(p) - top, page.width(), page.height());
        // The shadow is filled first, offset 3 px, so the page covers all of it except the
        // lower-right edges.
        painter.fillRect(rect.translated(3, 3), palette().shadow());
        if (keepImages) {
            auto it = m_images.find(p);
            if (it == m_images.end()) {
                // The image is made at the zoomed DPI and the device ratio, so it is sharp on
                // high-density screens; each miss counts as one page drawn.
                it = m_images.insert(p, m_layout->pageImage(p, m_zoom * logicalDpiX(), ratio));
                ++m_pagesDrawn;
            }
            painter.drawImage(rect, *it);
        } else if (rect.intersects(event->rect())) {
            // Only a page that meets the exposed region is painted, clipped to that part; save and
            // restore keep the clip and transform from reaching the next page.
            painter.save();
            painter.setClipRect(rect & event->rect());
            painter.fillRect(rect, Qt::white);
            painter.translate(rect.topLeft());
            // drawPage turns millimetres into pixels at the logical DPI, that is at zoom 1.0, and
            // the scale then applies the zoom.
            painter.scale(m_zoom, m_zoom);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            m_layout->drawPage(p, painter, logicalDpiX(), logicalDpiY());
            ++m_pagesDrawn;
            painter.restore();
        }
        painter.setPen(palette().color(QPalette::Shadow));
        // Shrinking by one pixel keeps the outline's right and bottom edges inside the page's
        // rectangle.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Pages out of sight are drawn again when they come back.
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key() < first || it.key() > last)
            it = m_images.erase(it);
        else
            ++it;
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the fit modes a new viewport size means a new factor; in CustomZoom only the scroll
    // ranges change.
    if (m_mode == CustomZoom)
        updateScrollBars();
    else
        applyFitZoom();
}

void PageView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The viewport has its real size only once shown. updateScrollBars follows because
    // applyFitZoom returns early in CustomZoom.
    applyFitZoom();
    updateScrollBars();
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120 units and scales the zoom by 1.25 per notch; a delta under one
        // notch gives 0 steps, changes nothing and is still accepted.
        const int steps = event->angleDelta().y() / 120;
        if (steps > 0)
            zoomIn(std::pow(1.25, steps));
        else if (steps < 0)
            zoomOut(std::pow(1.25, -steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+Home and Ctrl+End jump to the first and last page; every other key goes to the
        // scroll area.
        if (event->key() == Qt::Key_Home) {
            setCurrentPage(1);
            return;
        }
        if (event->key() == Qt::Key_End) {
            setCurrentPage(pageCount());
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace lx::report
