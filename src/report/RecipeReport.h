#pragma once

#include "output/FooterDate.h"

#include <QSizeF>

class ReportSurface;
struct RecipePrintRecord;

// The whole recipe report from the surface's current page on: title, rule, details, the
// Description, Ingredients and Instructions sections, and a footer on every page.
// Drawing failures pass to the caller.
void DrawRecipeReport(ReportSurface& g, const RecipePrintRecord& record,
                      FooterClock clock = currentFooterDate);

// The least page, in points, that the report is laid out on: Letter's width, for its
// columns, and the height that holds a line of text between the top margin and the footer.
// Smaller paper shows this page scaled down.
QSizeF leastReportPage();
