#include "report/PainterSurface.h"

#include "base/Exceptions.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {
// Qt sizes a tab by tab stops at the device's resolution, which on a 1200 dpi writer is
// wider than the whole line: wrapping would then give it a line of its own.
const QString kTabAsBlanks = QStringLiteral("    ");

QString withTabsAsBlanks(QString text)
{
    return text.replace(QLatin1Char('\t'), kTabAsBlanks);
}

// Qt may take a character the report font lacks from a colour emoji font, whose glyphs are
// bitmaps that a PDF shows as nothing. These outline fonts (Debian's fonts-symbola and
// fonts-unifont) come first; what neither has still goes to the system's choice.
const QStringList kOutlineFallbacks = {QStringLiteral("Symbola"), QStringLiteral("Unifont Upper")};
} // namespace

PainterSurface::PainterSurface(QPainter& painter, QPagedPaintDevice& device,
                               const QSizeF& leastPage)
    : m_painter(painter), m_device(device)
{
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    const double fit =
        std::min({1.0, paper.width() / leastPage.width(), paper.height() / leastPage.height()});
    // At least the least page, also where dividing by the fit rounds down.
    m_width = std::max(paper.width() / fit, leastPage.width());
    m_height = std::max(paper.height() / fit, leastPage.height());
    m_scale = device.logicalDpiX() / 72.0 * fit;
}

void PainterSurface::beginDrawing()
{
    if (m_drawing) {
        return;
    }
    if (!m_painter.isActive() && !m_painter.begin(&m_device)) {
        throw base::IOException(QStringLiteral("The print job could not be started."));
    }
    m_painter.resetTransform();
    m_painter.scale(m_scale, m_scale);
    m_drawing = true;
}

QFont PainterSurface::currentFont() const
{
    // Fallback families work behind a real family only, not behind a name such as "Arial"
    // that the system maps to another.
    if (m_families.isEmpty() || m_familiesOf != FontName()) {
        m_familiesOf = FontName();
        m_families = QStringList(QFontInfo(QFont(m_familiesOf)).family()) + kOutlineFallbacks;
    }
    QFont font;
    font.setFamilies(m_families);
    // Pixel size in the scaled painter is a size in points.
    font.setPixelSize(FontSize());
    font.setBold(Bold());
    return font;
}

void PainterSurface::DrawText(const QString& text, double x, double y)
{
    beginDrawing();
    m_painter.setFont(currentFont());
    m_painter.setPen(DrawingColor());
    m_painter.drawText(QPointF(x, y), withTabsAsBlanks(text));
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    beginDrawing();
    m_painter.setPen(DrawingColor());
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

double PainterSurface::TextWidth(const QString& text) const
{
    return QFontMetricsF(currentFont(), &m_device).horizontalAdvance(withTabsAsBlanks(text));
}

void PainterSurface::NextPage()
{
    beginDrawing();
    if (!m_device.newPage()) {
        throw base::IOException(QStringLiteral("Could not start a new page"));
    }
}
