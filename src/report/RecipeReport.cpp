#include "report/RecipeReport.h"

#include "report/RecipePrintRecord.h"
#include "report/ReportFrame.h"
#include "report/ReportSurface.h"

namespace {
constexpr qint64 kMargin = 72;
constexpr qint64 kBelowBottomMargin = 30;
constexpr qint64 kRuleY = 102;
constexpr qint64 kFirstSectionY = 222;
constexpr qint64 kHeaderToBody = 20;
constexpr qint64 kSectionGap = 20;

struct DetailItem {
    const char* label;
    double x;
    double y;
    QString value;
};

void setFont(ReportSurface& g, int size, bool bold)
{
    g.setFontSize(size);
    g.setBold(bold);
}

void drawDetails(ReportSurface& g, const RecipePrintRecord& r)
{
    const DetailItem items[] = {
        {"Servings:", 72, 122, r.Servings},
        {"Prep Time:", 72, 142, r.PrepTime + QStringLiteral(" min")},
        {"Difficulty:", 72, 162, r.Difficulty + QStringLiteral("/10")},
        {"Rating:", 72, 182, r.Rating + QStringLiteral("/10")},
        {"Category:", 372, 122, r.Category},
        {"Cuisine:", 372, 142, r.CuisineType},
        {"Method:", 372, 162, r.CookingMethod},
    };
    setFont(g, 12, true);
    for (const DetailItem& item : items)
        g.DrawText(QString::fromLatin1(item.label), item.x, item.y);
    g.setBold(false);
    for (const DetailItem& item : items)
        g.DrawText(item.value, item.x + 80, item.y);
}

// The section header at the next place with room; returns the y where its body starts.
qint64 drawSectionHeader(ReportFrame& frame, const char* header, qint64 y, qint64 maxY)
{
    ReportSurface& g = frame.surface();
    const qint64 headerY = frame.CheckPageBreak(y, maxY, kMargin, kMargin);
    setFont(g, 14, true);
    g.DrawText(QString::fromLatin1(header), double(kMargin), double(headerY));
    setFont(g, 12, false);
    return headerY + kHeaderToBody;
}

} // namespace

void DrawRecipeReport(ReportSurface& g, const RecipePrintRecord& record, FooterClock clock)
{
    ReportFrame frame(g, std::move(clock));
    g.setFontName(QStringLiteral("Arial"));
    g.setDrawingColor(Qt::black);
    const auto contentWidth = qint64(g.Width() - double(2 * kMargin));
    const auto maxY = qint64(g.Height() - double(kMargin + kBelowBottomMargin));

    setFont(g, 18, true);
    g.DrawText(record.Name, double(kMargin), double(kMargin));
    g.DrawLine(double(kMargin), double(kRuleY), double(kMargin + contentWidth), double(kRuleY));
    drawDetails(g, record);

    qint64 y = kFirstSectionY;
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
    frame.PlaceFooterAtBottom(kMargin, kMargin);
}
