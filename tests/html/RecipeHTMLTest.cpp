/*
 * Checks the generated recipe page against pages built here line by line. Helpers assemble the
 * head, the detail block, the style sheet and the footer, and each test supplies only its body
 * lines. A fixed clock is passed to GenerateRecipeHTML, so the footer's time is stable. The tests
 * cover a full record, an empty one, an escaping table and the three kinds of paragraph line end.
 */
#include "html/RecipeHTML.h"
#include "html/RecipeCSS.h"
#include "output/RecipePrintRecord.h"
#include "support/AppTest.h"

namespace {

// The whole page: head lines, the style sheet and an empty line, the body lines and the
// footer of the fixed clock, every line ending CR LF.
QString page(const QStringList& head, QStringList body)
{
    // The footer always closes the page, so callers list only the lines before it.
    body << "    <div class=\"footer\">"
         << "      <p>Created with Pantrelle - 1/2/25 3:04 PM</p>"
         << "    </div>"
         << "  </div>"
         << "</body>"
         << "</html>";
    // The style sheet already ends in CR LF, and one more CR LF gives the empty line after it,
    // before the body begins with "  </style>".
    return head.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + GetRecipeCSS() +
           QStringLiteral("\r\n") + body.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QStringList headLines(const QString& title)
{
    return {"<!DOCTYPE html>",
            "<html lang=\"en\">",
            "<head>",
            "  <meta charset=\"UTF-8\">",
            "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">",
            "  <title>Recipe: " + title + "</title>",
            "  <style>"};
}

QStringList detailLines(const QStringList& values)
{
    const char* labels[] = {
        "Servings:", "Prep Time:", "Difficulty:", "Rating:", "Category:", "Cuisine:", "Method:"};
    // Seven labelled items in a fixed order; the values come in the same order and must already be
    // escaped.
    QStringList lines{"    <div class=\"recipe-details\">"};
    for (int i = 0; i < 7; ++i) {
        lines << "      <div class=\"detail-item\">"
              << QStringLiteral("        <span class=\"label\">%1</span>")
                     .arg(QLatin1String(labels[i]))
              << "        <span class=\"value\">" + values[i] + "</span>"
              << "      </div>";
    }
    lines << "    </div>";
    return lines;
}

QString fixedClock()
{
    return QStringLiteral("1/2/25 3:04 PM");
}

} // namespace

class RecipeHTMLTest : public AppTest {};

TEST_F(RecipeHTMLTest, FullRecipePage)
{
    RecipePrintRecord r;
    r.ID = QStringLiteral("5");
    r.Name = QStringLiteral("Fish & <Chips>");
    r.Servings = QStringLiteral("2");
    // PrepTime "45" shows as "45 min" and Difficulty "7" as "7/10", while Rating is printed as
    // given, as the detail values below expect.
    r.PrepTime = QStringLiteral("45");
    r.Difficulty = QStringLiteral("7");
    r.Rating = QStringLiteral("not SPECIFIED");
    r.Category = QStringLiteral("Soups & Stews");
    r.CuisineType = QStringLiteral("British");
    r.CookingMethod = QStringLiteral("Frying");
    // Both CR LF and a lone LF become <br> plus a line end, so the trailing LF puts a "<br>"
    // before the closing "</p>".
    r.Description = QStringLiteral("Crisp\r\n\"golden\"\n");
    // The first ingredient has a quantity and a unit and prints as "2 fillets Cod"; the second has
    // only a name, printed escaped.
    r.Ingredients =
        QStringLiteral(R"([{"name":"Cod","quantity":"2","unit":"fillets"},{"name":"<b>"}])");
    // A lone CR also starts a new line, and single quotes become &#39;.
    r.Instructions = QStringLiteral("Batter.\rFry 'hot'.");

    QStringList body{"  </style>", "</head>", "<body>", "  <div class=\"recipe-container\">",
                     "    <h1 class=\"recipe-title\">Fish &amp; &lt;Chips&gt;</h1>"};
    body << detailLines(
        {"2", "45 min", "7/10", "not SPECIFIED", "Soups &amp; Stews", "British", "Frying"});
    body << "    <div class=\"section\">"
         << "      <h2>Description</h2>"
         << "      <p>Crisp<br>"
         << "&quot;golden&quot;<br>"
         << "</p>"
         << "    </div>"
         << "    <div class=\"section\">"
         << "      <h2>Ingredients</h2>"
         << "      <ul class=\"ingredients-list\">"
         << "        <li>2 fillets Cod</li>"
         << "        <li>&lt;b&gt;</li>"
         << "      </ul>"
         << "    </div>"
         << "    <div class=\"section\">"
         << "      <h2>Instructions</h2>"
         << "      <div class=\"instructions\">Batter.<br>"
         << "Fry &#39;hot&#39;.</div>"
         << "    </div>";
    EXPECT_EQ(GenerateRecipeHTML(r, fixedClock),
              page(headLines(QStringLiteral("Fish &amp; &lt;Chips&gt;")), body));
}

TEST_F(RecipeHTMLTest, EmptyRecipePage)
{
    QStringList body{"  </style>", "</head>", "<body>", "  <div class=\"recipe-container\">",
                     "    <h1 class=\"recipe-title\"></h1>"};
    // An empty record shows "Not specified" for all seven details, an empty title and an
    // ingredients list with a placeholder, and leaves out the description and instructions
    // sections.
    body << detailLines(QStringList(7, QStringLiteral("Not specified")));
    body << "    <div class=\"section\">"
         << "      <h2>Ingredients</h2>"
         << "      <ul class=\"ingredients-list\">"
         << "        <li>No ingredients listed</li>"
         << "      </ul>"
         << "    </div>";
    EXPECT_EQ(GenerateRecipeHTML(RecipePrintRecord{}, fixedClock),
              page(headLines(QString()), body));
}

TEST_F(RecipeHTMLTest, EscapingTable)
{
    // Pairs of input and expected output: the empty string and plain text pass unchanged, and
    // "&lt;" becomes "&amp;lt;", so an existing entity is escaped again rather than kept.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QStringLiteral("Soups & Stews"), QStringLiteral("Soups &amp; Stews")},
        {QStringLiteral("<script>alert('x')</script>"),
         QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;")},
        {QStringLiteral("</style>\"q\""), QStringLiteral("&lt;/style&gt;&quot;q&quot;")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral("Crème brûlée 🍮 שקשוקה"), QStringLiteral("Crème brûlée 🍮 שקשוקה")},
    };
    for (const auto& [text, expected] : cases) {
        // Non-Latin letters and emoji in the last case are expected back unchanged, not as
        // entities.
        EXPECT_EQ(EscapeHTML(text), expected) << text.toStdString();
    }
}

TEST_F(RecipeHTMLTest, LineEndingsOfParagraphsGiveTheSamePage)
{
    RecipePrintRecord r;
    QStringList pages;
    for (const char* ending : {"\r\n", "\r", "\n"}) {
        r.Description = QStringLiteral("one") + QLatin1String(ending) + QStringLiteral("two");
        pages << GenerateRecipeHTML(r, fixedClock);
    }
    // All three endings give the same page, so a description's line ends are normalised before
    // rendering.
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pages[0], pages[2]);
    // The single line end becomes "<br>" followed by the page's CR LF.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("      <p>one<br>\r\ntwo</p>\r\n")));
}
