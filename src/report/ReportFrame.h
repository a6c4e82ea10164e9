#pragma once

#include "output/FooterDate.h"

#include <QStringList>
#include <vector>

class ReportSurface;

// Lays report content out over successive pages of one surface: page breaks with a footer
// on every page left, word-wrapped text and the ingredient bullet list. Positions are
// baselines in whole points; each routine returns the baseline that follows what it drew.
class ReportFrame {
public:
    // Distance between the baselines of two lines of 12-point text.
    static constexpr qint64 kLineStep = 16;
    // The baseline of the first line on a page after a break.
    static constexpr qint64 kPageTop = 72;
    // The room a line needs above the lowest baseline the caller allows.
    static constexpr qint64 kBreakThreshold = 40;

    explicit ReportFrame(ReportSurface& g, FooterClock clock = currentFooterDate);

    ReportSurface& surface() const { return m_g; }

    // A fresh page (baseline 72) when y + 40 passes maxY, after the footer of the page left.
    qint64 CheckPageBreak(qint64 y, qint64 maxY, qint64 leftMargin, qint64 bottomMargin);
    // The grey footer line 15 points below the bottom margin; leaves font and colour as found.
    void PlaceFooterAtBottom(qint64 leftMargin, qint64 bottomMargin);
    qint64 DrawWrappedTextWithPagination(const QString& text, qint64 x, qint64 y, qint64 maxWidth,
                                         qint64 maxY, qint64 leftMargin, qint64 bottomMargin);
    // Draws the lines one under another, step apart, each after a page-break check.
    qint64 DrawLines(const QStringList& lines, qint64 x, qint64 y, qint64 step, qint64 maxY,
                     qint64 leftMargin, qint64 bottomMargin);
    qint64 DrawIngredientsListWithPagination(const QString& text, qint64 x, qint64 y,
                                             qint64 maxWidth, qint64 maxY, qint64 leftMargin,
                                             qint64 bottomMargin);

    // The lines one paragraph wraps into at that width; words wider than the width are
    // broken between characters so nothing runs off the page, and every line holds at
    // least one character, whatever the width. A line break inside it counts as a blank.
    QStringList wrapParagraph(const QString& paragraph, double maxWidth) const;
    // A one-line value with each line break in it turned into a blank.
    static QString asOneLine(const QString& value);

private:
    // Cuts the word into lines of the width while the rest is wider; returns the rest.
    QString cutToWidth(const QString& word, double maxWidth, QStringList& lines) const;
    qsizetype lastFitting(const QString& word, const std::vector<qsizetype>& bounds,
                          qsizetype first, qsizetype guess, double maxWidth) const;

    ReportSurface& m_g;
    FooterClock m_clock;
};
