/*
 * Tests the recipe report drawn onto a recording surface, checking each text's position, font
 * size, weight and page. A fixed clock callback makes the footer text predictable, and the
 * surface's 6-point character width makes wrapping exact. The cases cover a full one-page layout,
 * empty fields, a page too short for the first section, values long enough to span several pages,
 * and line separators inside values.
 */
#include "report/RecipeReport.h"
#include "RecordingSurface.h"
#include "output/RecipePrintRecord.h"
#include "support/AppTest.h"

namespace {
const QString kFooter = QStringLiteral("Created with Pantrelle - NOW");

RecipePrintRecord smallRecord()
{
    RecipePrintRecord r;
    r.Name = QStringLiteral("Pancakes");
    r.Servings = QStringLiteral("4");
    r.PrepTime = QStringLiteral("20");
    r.Difficulty = QStringLiteral("3");
    r.Rating = QStringLiteral("9");
    r.Category = QStringLiteral("Breakfast");
    r.CuisineType = QStringLiteral("American");
    r.CookingMethod = QStringLiteral("Frying");
    r.Description = QStringLiteral("Fluffy.");
    r.Ingredients = QStringLiteral(R"([{"name":"Flour","quantity":"2","unit":"cups"}])");
    r.Instructions = QStringLiteral("Mix.\nFry.");
    return r;
}

// The clock callback always returns "NOW", so every page's footer equals kFooter.
void draw(RecordingSurface& g, const RecipePrintRecord& record)
{
    DrawRecipeReport(g, record, [] { return QStringLiteral("NOW"); });
}
} // namespace

class RecipeReportTest : public AppTest {};

TEST_F(RecipeReportTest, OnePageLayout)
{
    RecordingSurface g;
    draw(g, smallRecord());
    struct Expected {
        const char* text;
        double x, y;
        int size;
        bool bold;
    };
    // Labels sit at x 72 and 372, each value 80 points right of its label, and the metadata rows
    // are 20 apart from 122. Section headings are 14-point bold with their body 20 below. Body
    // lines are 16 apart (354, 370), and the next heading comes 36 below the last body line (242
    // to 278). The rule ends at 540, the 612 width less the 72-point margin.
    const Expected expected[] = {
        {"Pancakes", 72, 72, 18, true},       {"<line to 540>", 72, 102, 0, false},
        {"Servings:", 72, 122, 12, true},     {"4", 152, 122, 12, false},
        {"Category:", 372, 122, 12, true},    {"Breakfast", 452, 122, 12, false},
        {"Prep Time:", 72, 142, 12, true},    {"20 min", 152, 142, 12, false},
        {"Cuisine:", 372, 142, 12, true},     {"American", 452, 142, 12, false},
        {"Difficulty:", 72, 162, 12, true},   {"3/10", 152, 162, 12, false},
        {"Method:", 372, 162, 12, true},      {"Frying", 452, 162, 12, false},
        {"Rating:", 72, 182, 12, true},       {"9/10", 152, 182, 12, false},
        {"Description:", 72, 222, 14, true},  {"Fluffy.", 72, 242, 12, false},
        {"Ingredients:", 72, 278, 14, true},  {"\u2022 2 cups Flour", 72, 298, 12, false},
        {"Instructions:", 72, 334, 14, true}, {"Mix.", 72, 354, 12, false},
        {"Fry.", 72, 370, 12, false},         {"Created with Pantrelle - NOW", 72, 735, 10, false},
    };
    ASSERT_EQ(g.ops.size(), std::size(expected));
    for (size_t i = 0; i < g.ops.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const auto& op = g.ops[i];
        EXPECT_EQ(op.text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(op.x, expected[i].x);
        EXPECT_EQ(op.y, expected[i].y);
        EXPECT_EQ(op.page, 1);
        // The rule is recorded with size 0, so its font size and weight are not compared.
        if (op.size) {
            EXPECT_EQ(op.size, expected[i].size);
            EXPECT_EQ(op.bold, expected[i].bold);
        }
    }
}

TEST_F(RecipeReportTest, EmptyFieldsKeepLabelsAndSuffixes)
{
    RecordingSurface g;
    RecipePrintRecord empty;
    draw(g, empty);
    // An empty prep time still draws its " min" suffix. With no description the Description
    // section is left out and Ingredients moves up into its place at 222, while the empty
    // Instructions section keeps its heading.
    EXPECT_EQ(g.find(QStringLiteral(" min"))->y, 142);
    EXPECT_EQ(g.find(QStringLiteral("Ingredients:"))->y, 222);
    EXPECT_EQ(g.find(QStringLiteral("No ingredients listed"))->y, 242);
    EXPECT_EQ(g.find(QStringLiteral("Instructions:"))->y, 278);
    EXPECT_EQ(g.find(QStringLiteral("Description:")), nullptr);
    EXPECT_EQ(g.textsOn(1).last(), kFooter);
    EXPECT_EQ(g.page, 1);
}

TEST_F(RecipeReportTest, ShortPageStartsTheFirstSectionOnPageTwo)
{
    // A height of 363 leaves room for every metadata row but not for the Description heading at
    // 222. That heading therefore opens page 2 at the top margin 72, after page 1 gets its one
    // footer.
    RecordingSurface g(612, 363);
    draw(g, smallRecord());
    EXPECT_EQ(g.footerCount(1), 1);
    EXPECT_EQ(g.find(QStringLiteral("Frying"))->page, 1);
    EXPECT_EQ(g.find(QStringLiteral("Description:"))->page, 2);
    EXPECT_EQ(g.find(QStringLiteral("Description:"))->y, 72);
}

TEST_F(RecipeReportTest, LongValuesStayWithinThePagesWithOneFooterEach)
{
    RecordingSurface g;
    RecipePrintRecord r = smallRecord();
    r.Name = QString(QStringLiteral("Stew ")).repeated(400);
    r.CuisineType = QString(QStringLiteral("Spicy ")).repeated(300);
    r.Instructions = QString(QStringLiteral("Stir the pot gently. ")).repeated(600);
    draw(g, r);
    EXPECT_GE(g.page, 4);
    for (int page = 1; page <= g.page; ++page) {
        EXPECT_EQ(g.footerCount(page), 1) << page;
    }
    QString all;
    for (const auto& op : g.ops) {
        // 735 is the footer's line on a 792-point page and 540 the right margin; the width check
        // uses the surface's own 6-point measure.
        EXPECT_LE(op.y, 735);
        if (op.size) {
            EXPECT_LE(op.x + g.TextWidth(op.text), 540) << op.text.toStdString();
        }
        // A space after each drawn text keeps a word that ends one wrapped line countable with its
        // trailing blank.
        all += op.text + QLatin1Char(' ');
    }
    EXPECT_EQ(all.count(QStringLiteral("Stew ")), 400);
    EXPECT_EQ(all.count(QStringLiteral("Spicy ")), 300);
    EXPECT_EQ(all.count(QStringLiteral("gently.")), 600);
    // The cuisine's lines sit in the right column, and the method row follows them.
    const auto* method = g.find(QStringLiteral("Method:"));
    ASSERT_NE(method, nullptr);
    for (const auto& op : g.ops) {
        if (op.text.startsWith(QStringLiteral("Spicy"))) {
            EXPECT_TRUE(op.x == 452 && (op.page < method->page || op.y < method->y));
        }
    }
}

TEST_F(RecipeReportTest, LineBreaksInOneLineValuesAreBlanksAndSeparatorsInTextsBreakLines)
{
    RecordingSurface g;
    RecipePrintRecord r = smallRecord();
    // Single-line values turn CR LF, LF, U+2028 and U+2029 into one space each, so the CR LF pair
    // gives "Two lines". The description is instead split at U+2028 and U+2029 into lines drawn 16
    // points apart.
    r.Name = QStringLiteral("Two\r\nlines");
    r.Category = QStringLiteral("Main\nCourse");
    r.CuisineType = QStringLiteral("A\u2028B\u2029C");
    r.Ingredients = QStringLiteral(R"([{"name":"Flour\nsifted","quantity":"2"}])");
    r.Description = QStringLiteral("First\u2029Second\u2028Third");
    draw(g, r);
    const QStringList drawn = g.textsOn(1);
    for (const char* text : {"Two lines", "Main Course", "A B C", "\u2022 2 Flour sifted", "First",
                             "Second", "Third"}) {
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(g.find(QStringLiteral("Second"))->y, g.find(QStringLiteral("First"))->y + 16);
    EXPECT_EQ(g.find(QStringLiteral("Third"))->y, g.find(QStringLiteral("Second"))->y + 16);
}
