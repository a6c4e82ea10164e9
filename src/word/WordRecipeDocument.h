#pragma once

#include <QString>
#include <functional>

struct RecipePrintRecord;

// Writes the recipe as a Word document to the path and tells the user the outcome; no
// failure reaches the caller. footerDate gives the date text of the footer.
void CreateWordDocument(const RecipePrintRecord& record, const QString& path,
                        const std::function<QString()>& footerDate);
