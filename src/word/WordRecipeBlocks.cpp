/*
 * Builds the detail table, the ingredient list and the free-text sections of a recipe's .docx
 * document, appending each to the end of the body. Every block starts with a bold 14-point heading
 * from appendHeading and ends with an empty paragraph, so blocks called one after another stay
 * apart.
 */
#include "word/WordRecipeBlocks.h"

#include "kits/WordKitDocument.h"
#include "kits/WordKitTable.h"
#include "output/IngredientLines.h"
#include "output/OutputText.h"
#include "output/RecipePrintRecord.h"

using namespace kits;

namespace {

constexpr int kOn = 1;
constexpr int kHeadingSize = 14;

void appendHeading(WordKit::Document& document, const QString& text)
{
    WordKit::Paragraph& heading = document.AppendParagraph(text);
    // The heading text is the paragraph's only run, so run 0 takes the bold and the size.
    heading.Run(0).Bold = kOn;
    heading.Run(0).FontSize = kHeadingSize;
}

// One label and value pair of the details table. value points to the record field to read, and
// suffix follows a specified value, so a PrepTime of "30" shows as "30 min".
struct Detail {
    int row;
    int column; // of the label; the value sits in the next cell
    QString label;
    QString RecipePrintRecord::*value;
    QString suffix;
};

// The value as the table shows it: "Not specified" for nothing, never with a suffix.
QString detailText(const QString& value, const QString& suffix)
{
    const QString text = GetValueOrDefault(value);
    // The comparison ignores case, so a stored value reading "not specified" also gets no suffix.
    const bool unspecified =
        text.compare(QStringLiteral("Not specified"), Qt::CaseInsensitive) == 0;
    return unspecified ? text : text + suffix;
}

} // namespace

void AddRecipeDetailsToWordDocument(WordKit::Document& document, const RecipePrintRecord& record)
{
    // Row by row, left to right.
    const Detail details[] = {
        {0, 0, QStringLiteral("Servings:"), &RecipePrintRecord::Servings, {}},
        {0, 2, QStringLiteral("Category:"), &RecipePrintRecord::Category, {}},
        {1, 0, QStringLiteral("Prep Time:"), &RecipePrintRecord::PrepTime, QStringLiteral(" min")},
        {1, 2, QStringLiteral("Cuisine:"), &RecipePrintRecord::CuisineType, {}},
        {2, 0, QStringLiteral("Difficulty:"), &RecipePrintRecord::Difficulty,
         QStringLiteral("/10")},
        {2, 2, QStringLiteral("Method:"), &RecipePrintRecord::CookingMethod, {}},
        {3, 0, QStringLiteral("Rating:"), &RecipePrintRecord::Rating, QStringLiteral("/10")},
    };
    appendHeading(document, QStringLiteral("RECIPE DETAILS"));
    // Seven details fill rows 0 to 2 with two pairs each and row 3 with one, so cells (3,2) and
    // (3,3) stay empty.
    WordKit::Table& table = document.AppendTable(4, 4);
    for (const Detail& detail : details) {
        table.Row(detail.row).Cell(detail.column).Paragraph(0).AppendRun(detail.label);
        table.Row(detail.row).Cell(detail.column).Paragraph(0).Run(0).Bold = kOn;
        table.Row(detail.row)
            .Cell(detail.column + 1)
            .Paragraph(0)
            .AppendRun(detailText(record.*detail.value, detail.suffix));
    }
    document.AppendParagraph(QString());
}

void AddIngredientsToDocument(WordKit::Document& document, const QString& ingredientsText)
{
    appendHeading(document, QStringLiteral("INGREDIENTS"));
    const QStringList lines = ParseIngredientsForPrint(ingredientsText);
    // When parsing yields no lines, a placeholder line follows the heading so it never stands
    // alone.
    if (lines.isEmpty()) {
        document.AppendParagraph(QStringLiteral("No ingredients listed"));
    }
    for (const QString& line : lines) {
        document.AppendParagraph(QStringLiteral("\u2022 ") + line);
    }
    document.AppendParagraph(QString());
}

void AddSectionToDocument(WordKit::Document& document, const QString& title, const QString& text)
{
    appendHeading(document, title.toUpper());
    // Splitting after NormalizeLineEndings gives one paragraph per line. Blank lines become empty
    // paragraphs, so the text keeps its spacing.
    for (const QString& line : NormalizeLineEndings(text).split(QLatin1Char('\n'))) {
        document.AppendParagraph(line.trimmed());
    }
    document.AppendParagraph(QString());
}
