#pragma once

#include "output/FooterDate.h"

#include <QString>

struct RecipePrintRecord;

// The five characters HTML gives a meaning, as entities; "&" first.
QString EscapeHTML(const QString& text);

// The whole self-contained page of one recipe, every line ending "\r\n".
QString GenerateRecipeHTML(const RecipePrintRecord& record, FooterClock clock = currentFooterDate);
