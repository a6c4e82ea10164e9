/*
 * Renders a RecipePrintRecord as one HTML page that carries its own style sheet.
 * GenerateRecipeHTML writes the head and title, then the details block, the description, the
 * ingredient list and the instructions, and last a footer with the clock's text. All of it goes
 * through a Page that ends each line with kHtmlLineEnd. Every recipe text passes through
 * EscapeHTML on its way in; the fixed markup, the style sheet and the clock's text do not.
 */
#include "html/RecipeHTML.h"

#include "html/RecipeCSS.h"
#include "output/IngredientLines.h"
#include "output/OutputText.h"
#include "output/RecipePrintRecord.h"

namespace {

// Builds the page one line at a time.
class Page {
public:
    Page& line(const QString& text)
    {
        m_text += text + kHtmlLineEnd;
        return *this;
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Line breaks of a free text become "<br>" breaks of the page.
QString paragraphText(const QString& text)
{
    // Escaping comes first so the inserted "<br>" is not escaped itself. For example, "a\nb"
    // becomes "a<br>" plus the line end plus "b".
    return EscapeHTML(NormalizeLineEndings(text))
        .replace(QLatin1Char('\n'), QStringLiteral("<br>") + kHtmlLineEnd);
}

QString detailValue(const QString& value, const QString& suffix)
{
    const QString shown = GetValueOrDefault(value);
    const bool placeholder =
        shown.compare(QStringLiteral("Not specified"), Qt::CaseInsensitive) == 0;
    // No unit follows the placeholder. With the suffix " min", "30" shows as "30 min", while "Not
    // specified" (in any case) shows alone.
    return EscapeHTML(shown) + (placeholder ? QString() : suffix);
}

void addDetails(Page& page, const RecipePrintRecord& r)
{
    // Each item holds a reference into the record, which stays valid only for this call.
    const struct {
        const char* label;
        const QString& value;
        const char* suffix;
    } items[] = {
        {"Servings:", r.Servings, ""},        {"Prep Time:", r.PrepTime, " min"},
        {"Difficulty:", r.Difficulty, "/10"}, {"Rating:", r.Rating, "/10"},
        {"Category:", r.Category, ""},        {"Cuisine:", r.CuisineType, ""},
        {"Method:", r.CookingMethod, ""},
    };
    page.line(QStringLiteral("    <div class=\"recipe-details\">"));
    for (const auto& item : items) {
        page.line(QStringLiteral("      <div class=\"detail-item\">"))
            .line(QStringLiteral("        <span class=\"label\">%1</span>")
                      .arg(QLatin1String(item.label)))
            .line(QStringLiteral("        <span class=\"value\">") +
                  detailValue(item.value, QLatin1String(item.suffix)) + QStringLiteral("</span>"))
            .line(QStringLiteral("      </div>"));
    }
    page.line(QStringLiteral("    </div>"));
}

void addIngredients(Page& page, const QString& ingredientsText)
{
    page.line(QStringLiteral("    <div class=\"section\">"))
        .line(QStringLiteral("      <h2>Ingredients</h2>"))
        .line(QStringLiteral("      <ul class=\"ingredients-list\">"));
    const QStringList lines = ParseIngredientsForPrint(ingredientsText);
    // An empty list still gets one item, so the section is never an empty list.
    if (lines.isEmpty()) {
        page.line(QStringLiteral("        <li>No ingredients listed</li>"));
    }
    for (const QString& line : lines) {
        page.line(QStringLiteral("        <li>") + EscapeHTML(line) + QStringLiteral("</li>"));
    }
    page.line(QStringLiteral("      </ul>")).line(QStringLiteral("    </div>"));
}

void addTextSection(Page& page, const char* heading, const QString& open, const QString& close,
                    const QString& text)
{
    // An empty text leaves out the whole section, heading included; the details block, by
    // contrast, is always written.
    if (text.isEmpty()) {
        return;
    }
    page.line(QStringLiteral("    <div class=\"section\">"))
        .line(QStringLiteral("      <h2>%1</h2>").arg(QLatin1String(heading)))
        .line(open + paragraphText(text) + close)
        .line(QStringLiteral("    </div>"));
}

} // namespace

QString EscapeHTML(const QString& text)
{
    QString escaped = text;
    // "&" is replaced first, so the entities added after it are not escaped again: "<" becomes
    // "&lt;", not "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QString GenerateRecipeHTML(const RecipePrintRecord& record, FooterClock clock)
{
    Page page;
    page.line(QStringLiteral("<!DOCTYPE html>"))
        .line(QStringLiteral("<html lang=\"en\">"))
        .line(QStringLiteral("<head>"))
        .line(QStringLiteral("  <meta charset=\"UTF-8\">"))
        .line(QStringLiteral(
            "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"))
        .line(QStringLiteral("  <title>Recipe: ") + EscapeHTML(record.Name) +
              QStringLiteral("</title>"))
        .line(QStringLiteral("  <style>"))
        .line(GetRecipeCSS())
        .line(QStringLiteral("  </style>"))
        .line(QStringLiteral("</head>"))
        .line(QStringLiteral("<body>"))
        .line(QStringLiteral("  <div class=\"recipe-container\">"))
        .line(QStringLiteral("    <h1 class=\"recipe-title\">") + EscapeHTML(record.Name) +
              QStringLiteral("</h1>"));
    addDetails(page, record);
    addTextSection(page, "Description", QStringLiteral("      <p>"), QStringLiteral("</p>"),
                   record.Description);
    addIngredients(page, record.Ingredients);
    addTextSection(page, "Instructions", QStringLiteral("      <div class=\"instructions\">"),
                   QStringLiteral("</div>"), record.Instructions);
    page.line(QStringLiteral("    <div class=\"footer\">"))
        .line(QStringLiteral("      <p>Created with Pantrelle - ") + clock() +
              QStringLiteral("</p>"))
        .line(QStringLiteral("    </div>"))
        .line(QStringLiteral("  </div>"))
        .line(QStringLiteral("</body>"))
        .line(QStringLiteral("</html>"));
    return page.text();
}
