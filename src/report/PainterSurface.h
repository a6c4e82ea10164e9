#pragma once

#include "report/ReportSurface.h"

#include <QFont>
#include <QSizeF>

class QPagedPaintDevice;
class QPainter;

// The report surface over a QPainter on a printer or PDF writer: the whole paper in points,
// whatever the device's resolution. Paper narrower or shorter than the least page is drawn
// on as a page of at least that size, scaled down to fit the paper. A tab is drawn and
// measured as four blanks. Characters the font lacks come from outline emoji fonts before
// the system's choice, which may be a colour font whose bitmaps a PDF cannot show.
//
// The painter begins on the device when the first thing is drawn, unless the caller began
// it, so nothing to draw means no job at all.
class PainterSurface : public ReportSurface {
public:
    PainterSurface(QPainter& painter, QPagedPaintDevice& device, const QSizeF& leastPage);

    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    void DrawText(const QString& text, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    double TextWidth(const QString& text) const override;
    void NextPage() override;

private:
    QFont currentFont() const;
    // Readies the painter to draw on the device.
    void beginDrawing();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    mutable QString m_familiesOf;
    mutable QStringList m_families; // the font name's family, then outline emoji fonts
    bool m_drawing = false;
    double m_width;
    double m_height;
    double m_scale;
};
