#pragma once

#include "report/ReportSurface.h"

#include <QFont>

class QPagedPaintDevice;
class QPainter;

// The report surface over an active QPainter on a printer or PDF writer: the whole paper
// in points, whatever the device's resolution. Paper narrower than Letter is drawn on as a
// page of Letter's width scaled down to the paper, its height scaled alike. A tab is drawn
// and measured as four blanks.
class PainterSurface : public ReportSurface {
public:
    PainterSurface(QPainter& painter, QPagedPaintDevice& device);

    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    void DrawText(const QString& text, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    double TextWidth(const QString& text) const override;
    void NextPage() override;

private:
    QFont currentFont() const;
    void applyState();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_width;
    double m_height;
};
