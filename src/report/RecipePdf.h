#pragma once

#include "output/FooterDate.h"

#include <QString>

class QIODevice;
struct RecipePrintRecord;

// Writes the recipe report as a US Letter PDF titled "Recipe: " and the name. False when
// the PDF gives no painter; drawing failures pass to the caller.
bool writeRecipePdf(QIODevice& out, const RecipePrintRecord& record, const QString& name,
                    FooterClock clock = currentFooterDate);
