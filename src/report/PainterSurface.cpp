#include "report/PainterSurface.h"

#include "base/Exceptions.h"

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

// The report's columns are placed for Letter: narrower paper gets the Letter-wide page
// drawn smaller, never columns of no width.
constexpr double kLetterWidth = 612;
} // namespace

PainterSurface::PainterSurface(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device)
{
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    const double fit = std::min(1.0, paper.width() / kLetterWidth);
    m_width = paper.width() / fit;
    m_height = paper.height() / fit;
    const double scale = device.logicalDpiX() / 72.0 * fit;
    m_painter.resetTransform();
    m_painter.scale(scale, scale);
}

QFont PainterSurface::currentFont() const
{
    QFont font(FontName());
    // Pixel size in the scaled painter is a size in points.
    font.setPixelSize(FontSize());
    font.setBold(Bold());
    return font;
}

void PainterSurface::applyState()
{
    m_painter.setFont(currentFont());
    m_painter.setPen(DrawingColor());
}

void PainterSurface::DrawText(const QString& text, double x, double y)
{
    applyState();
    m_painter.drawText(QPointF(x, y), withTabsAsBlanks(text));
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    applyState();
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

double PainterSurface::TextWidth(const QString& text) const
{
    return QFontMetricsF(currentFont(), &m_device).horizontalAdvance(withTabsAsBlanks(text));
}

void PainterSurface::NextPage()
{
    if (!m_device.newPage()) {
        throw base::IOException(QStringLiteral("Could not start a new page"));
    }
}
