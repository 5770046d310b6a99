#include "report/report.h"

#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/queryresult.h"
#include "db/schema.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace lx::report {

namespace {

constexpr double kMmPerInch = 25.4;

/// Where the pages go: a paged device (printer, PDF writer) or a list of images.
class PageTarget
{
public:
    virtual ~PageTarget() = default;
    /// Starts the first page; false when the device cannot be painted on.
    virtual bool begin() = 0;
    virtual void newPage() = 0;
    virtual void end() = 0;
    virtual QPainter &painter() = 0;
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
};

class DeviceTarget : public PageTarget
{
public:
    explicit DeviceTarget(QPagedPaintDevice &device) : m_device(device) {}
    bool begin() override { return m_painter.begin(&m_device); }
    void newPage() override { m_device.newPage(); }
    void end() override { m_painter.end(); }
    QPainter &painter() override { return m_painter; }
    double dpiX() const override { return m_device.logicalDpiX(); }
    double dpiY() const override { return m_device.logicalDpiY(); }

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
};

class ImageTarget : public PageTarget
{
public:
    ImageTarget(const QSizeF &pageMm, int dpi) : m_dpi(dpi)
    {
        m_size = QSize(int(std::lround(pageMm.width() / kMmPerInch * dpi)),
                       int(std::lround(pageMm.height() / kMmPerInch * dpi)));
    }
    bool begin() override
    {
        if (m_size.isEmpty())
            return false;
        startPage();
        return true;
    }
    void newPage() override
    {
        m_painter.end();
        startPage();
    }
    void end() override { m_painter.end(); }
    QPainter &painter() override { return m_painter; }
    double dpiX() const override { return m_dpi; }
    double dpiY() const override { return m_dpi; }
    QList<QImage> pages;

private:
    void startPage()
    {
        QImage image(m_size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Fonts are sized in points against the image's resolution, as on a printer.
        const int dpm = int(std::lround(m_dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        pages << image;
        m_painter.begin(&pages.last());
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    int m_dpi;
    QSize m_size;
    QPainter m_painter;
};

/// How a result column prints: as its type shows on screen, except that a float read from a
/// money column of the schema (the driver gives no money type) prints as money.
FieldType printType(const QueryResult &rows, int column)
{
    const FieldType type = rows.columnType(column);
    if (type != FieldType::Float)
        return type;
    static const QHash<QString, FieldType> money = [] {
        QHash<QString, FieldType> h;
        for (const TableDef &t : schema::tables())
            for (const ColumnDef &c : t.columns)
                if (c.type == FieldType::Money)
                    h.insert(c.name.toUpper(), c.type);
        return h;
    }();
    return money.value(rows.columnName(column).toUpper(), type);
}

/// Bands in print order: index 0 is the title band, index r + 1 the detail band of row r.
int bandCount(const Report &report)
{
    return 1 + (report.rows() ? report.rows()->rowCount() : 0);
}

Band &bandAt(Report &report, int index)
{
    return index == 0 ? report.titleBand() : report.detailBand();
}

/// Runs the handler of the band at index, as just before it prints.
Band &prepareBand(Report &report, int index)
{
    Band &band = bandAt(report, index);
    if (band.beforePrint)
        band.beforePrint(band, index - 1);
    return band;
}

/// Where bands go down the pages: each below the one before, or at the top of a new page
/// when it would cross the bottom margin. A page holds at least one band.
class Flow
{
public:
    explicit Flow(const Report &report)
        : m_top(report.margins().top()),
          m_bottom(report.pageSize().size(QPageSize::Millimeter).height() -
                   report.margins().bottom()),
          m_y(m_top)
    {}

    /// Places a band of that height; true when it opens a new page. bandTop() is then where
    /// it goes.
    bool place(double height)
    {
        const bool newPage = m_pageHasBand && m_y + height > m_bottom + 1e-6;
        if (newPage)
            m_y = m_top;
        m_bandTop = m_y;
        m_y += height;
        m_pageHasBand = true;
        return newPage;
    }
    double bandTop() const { return m_bandTop; }

private:
    double m_top;
    double m_bottom;
    double m_y;
    double m_bandTop = 0;
    bool m_pageHasBand = false;
};

/// Paints bands, placed in millimetres, on a device of the given resolution.
class BandPainter
{
public:
    BandPainter(const Report &report, QPainter &painter, double dpiX, double dpiY)
        : m_report(report), m_painter(painter), m_sx(dpiX / kMmPerInch), m_sy(dpiY / kMmPerInch),
          m_left(report.margins().left()), m_width(report.contentWidth())
    {}

    void draw(const Band &band, int row, double y)
    {
        QPainter &p = m_painter;
        const QRectF bandRect(m_left, y, m_width, band.height());
        if (band.color().alpha() > 0)
            p.fillRect(toDevice(bandRect), band.color());
        for (const auto &item : band.items()) {
            const QRectF r = toDevice(item->rect.translated(m_left, y));
            if (item->background.alpha() > 0)
                p.fillRect(r, item->background);
            const QString text =
                item->kind == Item::Label ? item->text : m_report.fieldText(*item, row);
            if (text.isEmpty())
                continue;
            p.setFont(item->font);
            p.setPen(Qt::black);
            // A text wider than its box ends in an ellipsis rather than running into the next.
            const QFontMetricsF metrics(item->font, p.device());
            const QString shown = metrics.horizontalAdvance(text) > r.width()
                                      ? metrics.elidedText(text, Qt::ElideRight, r.width())
                                      : text;
            p.drawText(r, int(item->alignment) | Qt::TextSingleLine, shown);
        }
    }

private:
    QRectF toDevice(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_sx, mm.y() * m_sy, mm.width() * m_sx, mm.height() * m_sy);
    }

    const Report &m_report;
    QPainter &m_painter;
    double m_sx;
    double m_sy;
    double m_left;
    double m_width;
};

/// Lays the report out on the target and draws it, page after page: the title band at the
/// top of the first page, then the detail bands. Pages outside [fromPage, toPage] (1-based,
/// 0 for no limit) are laid out but not drawn.
int layOut(Report &report, PageTarget &target, int fromPage = 0, int toPage = 0)
{
    if (!target.begin())
        throw DbError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    BandPainter painter(report, target.painter(), target.dpiX(), target.dpiY());
    Flow flow(report);
    auto wanted = [&](int page) {
        return (fromPage <= 0 || page >= fromPage) && (toPage <= 0 || page <= toPage);
    };
    int page = 1;
    int devicePage = 0; // the page drawn on the device's current page, 0 before any
    const int count = bandCount(report);
    for (int i = 0; i < count; ++i) {
        Band &band = prepareBand(report, i);
        if (flow.place(band.height()))
            ++page;
        if (!wanted(page))
            continue;
        if (devicePage != 0 && devicePage != page)
            target.newPage();
        devicePage = page;
        painter.draw(band, i - 1, flow.bandTop());
    }
    target.end();
    return page;
}

} // namespace

Band::Band(QString name, double heightMm) : m_name(std::move(name)), m_height(heightMm) {}

Item &Band::addLabel(const QString &name, const QString &text, const QRectF &rectMm,
                     const QFont &font, Qt::Alignment alignment)
{
    auto item = std::make_unique<Item>();
    *item = Item{Item::Label, name, text, {}, rectMm, font, alignment, Qt::transparent};
    m_items.push_back(std::move(item));
    return *m_items.back();
}

Item &Band::addField(const QString &name, const QString &field, const QRectF &rectMm,
                     const QFont &font, Qt::Alignment alignment)
{
    auto item = std::make_unique<Item>();
    *item = Item{Item::Field, name, {}, field, rectMm, font, alignment, Qt::transparent};
    m_items.push_back(std::move(item));
    return *m_items.back();
}

Item *Band::item(const QString &name)
{
    for (auto &i : m_items)
        if (i->name == name)
            return i.get();
    return nullptr;
}

void Band::setFill(const QColor &color)
{
    m_color = color;
    for (auto &i : m_items)
        i->background = color;
}

void shadeRow(Band &band, bool &nextWhite)
{
    band.setFill(nextWhite ? rowWhite : rowCream);
    nextWhite = !nextWhite;
}

Report::Report() = default;
Report::~Report() = default;

double Report::contentWidth() const
{
    return pageSize().size(QPageSize::Millimeter).width() - m_margins.left() - m_margins.right();
}

int Report::render(QPagedPaintDevice &device, int fromPage, int toPage)
{
    DeviceTarget target(device);
    return layOut(*this, target, fromPage, toPage);
}

QList<QImage> Report::pageImages(int dpi)
{
    ImageTarget target(pageSize().size(QPageSize::Millimeter), dpi);
    layOut(*this, target);
    return target.pages;
}

void Report::writePdf(const QString &fileName)
{
    const QString cannotWrite =
        QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
    {
        QPdfWriter writer(fileName);
        writer.setTitle(m_title);
        writer.setCreator(m_title);
        writer.setPageSize(pageSize());
        writer.setPageOrientation(QPageLayout::Portrait);
        // The report places everything from the paper's corner with its own margins.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        try {
            render(writer);
        } catch (const DbError &) {
            throw DbError(cannotWrite);
        }
    }
    const QFileInfo written(fileName);
    if (!written.exists() || written.size() == 0)
        throw DbError(cannotWrite);
}

QString Report::fieldText(const Item &item, int row) const
{
    if (item.kind == Item::Label)
        return item.text;
    if (!m_rows || row < 0 || row >= m_rows->rowCount())
        return {};
    const int column = m_rows->columnIndex(item.field);
    if (column < 0)
        return {};
    return displayText(printType(*m_rows, column), m_rows->value(row, column));
}

QFont Report::font(double pointSize, bool bold)
{
    // Asked for by name; fontconfig gives Liberation Sans, metric-compatible, where Arial is
    // not installed.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

PageLayout::PageLayout(Report &report) : m_report(report)
{
    Flow flow(report);
    m_bandCount = bandCount(report);
    m_firstBand.push_back(0);
    for (int i = 0; i < m_bandCount; ++i)
        if (flow.place(prepareBand(report, i).height()))
            m_firstBand.push_back(i);
    m_nextBand = m_bandCount;
}

QSizeF PageLayout::pageSizeMm() const
{
    return m_report.pageSize().size(QPageSize::Millimeter);
}

void PageLayout::drawPage(int page, QPainter &painter, double dpiX, double dpiY)
{
    if (page < 0 || page >= pageCount())
        return;
    const int first = m_firstBand[size_t(page)];
    const int end = page + 1 < pageCount() ? m_firstBand[size_t(page) + 1] : m_bandCount;
    // The handlers keep state from band to band (the row shading): going back means going
    // through them again from the title band.
    if (m_nextBand > first)
        m_nextBand = 0;
    for (; m_nextBand < first; ++m_nextBand)
        prepareBand(m_report, m_nextBand);
    BandPainter bands(m_report, painter, dpiX, dpiY);
    Flow flow(m_report);
    for (; m_nextBand < end; ++m_nextBand) {
        const Band &band = prepareBand(m_report, m_nextBand);
        flow.place(band.height());
        bands.draw(band, m_nextBand - 1, flow.bandTop());
    }
}

QImage PageLayout::pageImage(int page, double dpi, double devicePixelRatio)
{
    const QSizeF mm = pageSizeMm();
    const double pixelsPerMm = dpi * devicePixelRatio / kMmPerInch;
    QImage image(QSize(int(std::lround(mm.width() * pixelsPerMm)),
                       int(std::lround(mm.height() * pixelsPerMm))),
                 QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    image.setDevicePixelRatio(devicePixelRatio);
    // Fonts are sized in points against the image's logical resolution, as on a printer.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(page, painter, dpi, dpi);
    return image;
}

} // namespace lx::report
