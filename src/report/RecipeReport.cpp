/*
 * Lays out the recipe report on a ReportSurface in points. It draws an 18-point bold title wrapped
 * within the margins, a rule, a two-column block of labelled details, then the Description section
 * only when there is one, then Ingredients and Instructions. All paging goes through one
 * ReportFrame, which starts a new page with a footer whenever a line would pass maxY. Each step
 * takes the running baseline y and returns where it ended, for the next step to use.
 */
#include "report/RecipeReport.h"

#include "output/RecipePrintRecord.h"
#include "report/ReportFrame.h"
#include "report/ReportSurface.h"

#include <vector>

namespace {
constexpr qint64 kMargin = 72;
// The text area ends kMargin plus kBelowBottomMargin above the page's foot, which leaves room for
// the footer.
constexpr qint64 kBelowBottomMargin = 30;
constexpr qint64 kTitleLineStep = 22;
constexpr qint64 kTitleToRule = 30;
constexpr qint64 kRuleToDetails = 20;
constexpr qint64 kDetailRowStep = 20;
constexpr qint64 kDetailsToFirstSection = 40;
constexpr qint64 kRightColumnX = 372;
constexpr qint64 kLabelToValue = 80;
constexpr qint64 kColumnGap = 12;
constexpr qint64 kHeaderToBody = 20;
constexpr qint64 kSectionGap = 20;

// A label and its value: x is where the label starts, and the value starts kLabelToValue to its
// right and wraps within valueWidth.
struct DetailCell {
    const char* label;
    QString value;
    qint64 x;
    qint64 valueWidth;
};

void setFont(ReportSurface& g, int size, bool bold)
{
    g.setFontSize(size);
    g.setBold(bold);
}

// A value that fits stays one line as it is; a longer one wraps, never to no line at all.
QStringList linesOf(const ReportFrame& frame, const QString& value, qint64 width)
{
    const QString text = ReportFrame::asOneLine(value);
    if (frame.surface().TextWidth(text) <= double(width)) {
        return {text};
    }
    const QStringList lines = frame.wrapParagraph(text, double(width));
    return lines.isEmpty() ? QStringList(text) : lines;
}

// The title, wrapped within the margins; returns the baseline of its last line.
qint64 drawTitle(ReportFrame& frame, const QString& name, qint64 contentWidth, qint64 maxY)
{
    setFont(frame.surface(), 18, true);
    const QStringList lines = linesOf(frame, name, contentWidth);
    // DrawLines returns the y one step past the last line, so subtracting one step gives that
    // line's baseline.
    return frame.DrawLines(lines, kMargin, kMargin, kTitleLineStep, maxY, kMargin, kMargin) -
           kTitleLineStep;
}

// One row of the detail block: each label once, each value wrapped within its column and
// sharing the row's lines, so the next row starts below the longest value. Returns the
// baseline of the row's last line.
qint64 drawDetailRow(ReportFrame& frame, const std::vector<DetailCell>& cells, qint64 y,
                     qint64 maxY)
{
    ReportSurface& g = frame.surface();
    setFont(g, 12, false);
    std::vector<QStringList> values;
    // The row takes as many lines as its longest value; shorter values leave their later lines
    // blank.
    qsizetype lineCount = 0;
    for (const DetailCell& cell : cells) {
        values.push_back(linesOf(frame, cell.value, cell.valueWidth));
        lineCount = std::max(lineCount, values.back().size());
    }
    qint64 baseline = y;
    for (qsizetype line = 0; line < lineCount; ++line) {
        // Each line checks for a page break, so a long value can carry the row onto the next page;
        // labels are drawn on the row's first line only.
        baseline = frame.CheckPageBreak(y, maxY, kMargin, kMargin);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (line == 0) {
                g.setBold(true);
                g.DrawText(QString::fromLatin1(cells[i].label), double(cells[i].x),
                           double(baseline));
                g.setBold(false);
            }
            if (line < values[i].size()) {
                g.DrawText(values[i][line], double(cells[i].x + kLabelToValue), double(baseline));
            }
        }
        y = baseline + ReportFrame::kLineStep;
    }
    return baseline;
}

// The two columns of labelled values; returns the baseline of their last line.
qint64 drawDetails(ReportFrame& frame, const RecipePrintRecord& r, qint64 y, qint64 rightEdge,
                   qint64 maxY)
{
    // On Letter (612 points wide) rightEdge is 540, so left values wrap within 372 - 12 - 152 =
    // 208 points and right values within 540 - 452 = 88.
    const qint64 leftWidth = kRightColumnX - kColumnGap - (kMargin + kLabelToValue);
    const qint64 rightWidth = rightEdge - (kRightColumnX + kLabelToValue);
    const auto left = [&](const char* label, const QString& value) {
        return DetailCell{label, value, kMargin, leftWidth};
    };
    const auto right = [&](const char* label, const QString& value) {
        return DetailCell{label, value, kRightColumnX, rightWidth};
    };
    const std::vector<DetailCell> rows[] = {
        {left("Servings:", r.Servings), right("Category:", r.Category)},
        {left("Prep Time:", r.PrepTime + QStringLiteral(" min")), right("Cuisine:", r.CuisineType)},
        {left("Difficulty:", r.Difficulty + QStringLiteral("/10")),
         right("Method:", r.CookingMethod)},
        {left("Rating:", r.Rating + QStringLiteral("/10"))},
    };
    qint64 last = y;
    for (const auto& row : rows) {
        last = drawDetailRow(frame, row, y, maxY);
        // Each row starts kDetailRowStep below the previous row's last baseline, so a wrapped
        // value pushes the rows under it down.
        y = last + kDetailRowStep;
    }
    return last;
}

// The section header at the next place with room; returns the y where its body starts.
qint64 drawSectionHeader(ReportFrame& frame, const char* header, qint64 y, qint64 maxY)
{
    ReportSurface& g = frame.surface();
    // The header moves to a new page when its line would pass maxY; its body starts kHeaderToBody
    // below it, in the 12-point regular font that this function leaves set.
    const qint64 headerY = frame.CheckPageBreak(y, maxY, kMargin, kMargin);
    setFont(g, 14, true);
    g.DrawText(QString::fromLatin1(header), double(kMargin), double(headerY));
    setFont(g, 12, false);
    return headerY + kHeaderToBody;
}

} // namespace

QSizeF leastReportPage()
{
    constexpr double kLetterWidth = 612;
    // With kPageTop plus kBreakThreshold plus the 102 points below maxY, maxY on a fresh page is
    // at least kPageTop + kBreakThreshold, so the first line there always fits.
    return {kLetterWidth, double(ReportFrame::kPageTop + ReportFrame::kBreakThreshold +
                                 kBelowBottomMargin + kMargin)};
}

void DrawRecipeReport(ReportSurface& g, const RecipePrintRecord& record, FooterClock clock)
{
    ReportFrame frame(g, std::move(clock));
    g.setFontName(QStringLiteral("Arial"));
    g.setDrawingColor(Qt::black);
    // Width and height are cut to whole points; on Letter, contentWidth is 612 - 144 = 468 and
    // maxY is 792 - 102 = 690.
    const auto contentWidth = qint64(g.Width() - double(2 * kMargin));
    const auto maxY = qint64(g.Height() - double(kMargin + kBelowBottomMargin));

    const qint64 rightEdge = kMargin + contentWidth;
    const qint64 ruleY = drawTitle(frame, record.Name, contentWidth, maxY) + kTitleToRule;
    g.DrawLine(double(kMargin), double(ruleY), double(rightEdge), double(ruleY));
    qint64 y = drawDetails(frame, record, ruleY + kRuleToDetails, rightEdge, maxY) +
               kDetailsToFirstSection;
    if (!record.Description.isEmpty()) {
        const qint64 bodyY = drawSectionHeader(frame, "Description:", y, maxY);
        y = frame.DrawWrappedTextWithPagination(record.Description, kMargin, bodyY, contentWidth,
                                                maxY, kMargin, kMargin) +
            kSectionGap;
    }
    qint64 bodyY = drawSectionHeader(frame, "Ingredients:", y, maxY);
    y = frame.DrawIngredientsListWithPagination(record.Ingredients, kMargin, bodyY, contentWidth,
                                                maxY, kMargin, kMargin) +
        kSectionGap;
    bodyY = drawSectionHeader(frame, "Instructions:", y, maxY);
    frame.DrawWrappedTextWithPagination(record.Instructions, kMargin, bodyY, contentWidth, maxY,
                                        kMargin, kMargin);
    // Earlier pages got their footers from CheckPageBreak; this draws the last page's.
    frame.PlaceFooterAtBottom(kMargin, kMargin);
}
