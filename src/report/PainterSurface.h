#pragma once

#include "report/ReportSurface.h"

#include <QFont>
#include <QPageRanges>
#include <QSizeF>

class QPagedPaintDevice;
class QPainter;

// The report surface over a QPainter on a printer or PDF writer: the whole paper in points,
// whatever the device's resolution. Paper narrower or shorter than the least page is drawn
// on as a page of at least that size, scaled down to fit the paper. A tab is drawn and
// measured as four blanks. Characters the font lacks come from outline emoji fonts before
// the system's choice, which may be a colour font whose bitmaps a PDF cannot show.
//
// Only the chosen pages (all when none are chosen) reach the device, one device page each;
// the others are laid out and dropped. The painter begins on the device when the first
// chosen page is drawn, unless the caller began it, so no chosen page means no job at all.
class PainterSurface : public ReportSurface {
public:
    PainterSurface(QPainter& painter, QPagedPaintDevice& device, const QSizeF& leastPage,
                   const QPageRanges& chosenPages = {});

    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    void DrawText(const QString& text, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    double TextWidth(const QString& text) const override;
    void NextPage() override;

private:
    QFont currentFont() const;
    bool isChosen() const;
    // Whether this page goes to the device; if so, readies the painter to draw on it.
    bool drawsThisPage();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    mutable QString m_familiesOf;
    mutable QStringList m_families; // the font name's family, then outline emoji fonts
    QPageRanges m_chosenPages;
    int m_page = 1;
    bool m_drawing = false;
    double m_width;
    double m_height;
    double m_scale;
};
