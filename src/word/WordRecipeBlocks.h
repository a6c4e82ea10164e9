#pragma once

#include <QString>

struct RecipePrintRecord;
namespace kits::WordKit {
class Document;
}

// The blocks of a recipe's Word document. Each appends at the end of the body, ends with
// an empty paragraph and catches nothing: a failure leaves what was appended so far.

// "RECIPE DETAILS" and a 4 x 4 table of labels and values.
void AddRecipeDetailsToWordDocument(kits::WordKit::Document& document,
                                    const RecipePrintRecord& record);

// "INGREDIENTS" and one bullet paragraph per ingredient, or "No ingredients listed".
void AddIngredientsToDocument(kits::WordKit::Document& document, const QString& ingredientsText);

// The title in upper case and one paragraph per line of the text, each line trimmed.
void AddSectionToDocument(kits::WordKit::Document& document, const QString& title,
                          const QString& text);
