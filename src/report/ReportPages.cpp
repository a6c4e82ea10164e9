/*
 * Records each text and line drawn as a mark on the current page, together with the font, size,
 * boldness and colour in force at that moment, and later replays chosen pages onto the target
 * surface. Widths come from the target, set to this surface's font, so page breaks fall as they
 * would there.
 */
#include "report/ReportPages.h"

// One empty page from the start, so marks drawn before any NextPage have somewhere to go.
ReportPages::ReportPages(ReportSurface& target) : m_target(target), m_pages(1) {}

void ReportPages::keep(bool isLine, const QString& text, const QLineF& at)
{
    m_pages.back().push_back({isLine, text, at, FontName(), FontSize(), Bold(), DrawingColor()});
}

void ReportPages::DrawText(const QString& text, double x, double y)
{
    keep(false, text, QLineF(x, y, x, y));
}

void ReportPages::DrawLine(double x1, double y1, double x2, double y2)
{
    keep(true, QString(), QLineF(x1, y1, x2, y2));
}

double ReportPages::TextWidth(const QString& text) const
{
    m_target.setFontName(FontName());
    m_target.setFontSize(FontSize());
    m_target.setBold(Bold());
    return m_target.TextWidth(text);
}

void ReportPages::NextPage()
{
    m_pages.emplace_back();
}

void ReportPages::drawMark(const Mark& mark) const
{
    m_target.setFontName(mark.fontName);
    m_target.setFontSize(mark.fontSize);
    m_target.setBold(mark.bold);
    m_target.setDrawingColor(mark.color);
    if (mark.isLine) {
        m_target.DrawLine(mark.at.x1(), mark.at.y1(), mark.at.x2(), mark.at.y2());
    } else {
        m_target.DrawText(mark.text, mark.at.x1(), mark.at.y1());
    }
}

void ReportPages::drawOnTarget(const QList<int>& pageNumbers) const
{
    for (qsizetype i = 0; i < pageNumbers.size(); ++i) {
        // A page break comes only between pages: the target's current page takes the first, so
        // three numbers give two NextPage calls.
        if (i > 0) {
            m_target.NextPage();
        }
        // Numbers start at 1; a number outside 1..count() makes at() throw std::out_of_range.
        for (const Mark& mark : m_pages.at(size_t(pageNumbers[i] - 1))) {
            drawMark(mark);
        }
    }
}
