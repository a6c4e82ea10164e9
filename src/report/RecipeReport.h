#pragma once

#include "output/FooterDate.h"

class ReportSurface;
struct RecipePrintRecord;

// The whole recipe report from the surface's current page on: title, rule, details, the
// Description, Ingredients and Instructions sections, and a footer on every page.
// Drawing failures pass to the caller.
void DrawRecipeReport(ReportSurface& g, const RecipePrintRecord& record,
                      FooterClock clock = currentFooterDate);
