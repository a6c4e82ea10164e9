#include "report/RecipeReport.h"
#include "RecordingSurface.h"
#include "report/RecipePrintRecord.h"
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
    const Expected expected[] = {
        {"Pancakes", 72, 72, 18, true},       {"<line to 540>", 72, 102, 0, false},
        {"Servings:", 72, 122, 12, true},     {"Prep Time:", 72, 142, 12, true},
        {"Difficulty:", 72, 162, 12, true},   {"Rating:", 72, 182, 12, true},
        {"Category:", 372, 122, 12, true},    {"Cuisine:", 372, 142, 12, true},
        {"Method:", 372, 162, 12, true},      {"4", 152, 122, 12, false},
        {"20 min", 152, 142, 12, false},      {"3/10", 152, 162, 12, false},
        {"9/10", 152, 182, 12, false},        {"Breakfast", 452, 122, 12, false},
        {"American", 452, 142, 12, false},    {"Frying", 452, 162, 12, false},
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
    RecordingSurface g(612, 363);
    draw(g, smallRecord());
    EXPECT_EQ(g.footerCount(1), 1);
    EXPECT_EQ(g.find(QStringLiteral("Frying"))->page, 1);
    EXPECT_EQ(g.find(QStringLiteral("Description:"))->page, 2);
    EXPECT_EQ(g.find(QStringLiteral("Description:"))->y, 72);
}

TEST_F(RecipeReportTest, EveryPageHasExactlyOneFooter)
{
    RecordingSurface g;
    RecipePrintRecord r = smallRecord();
    r.Instructions = QString(QStringLiteral("Stir the pot gently. ")).repeated(600);
    draw(g, r);
    EXPECT_GE(g.page, 3);
    for (int page = 1; page <= g.page; ++page)
        EXPECT_EQ(g.footerCount(page), 1) << page;
    for (const auto& op : g.ops)
        EXPECT_LE(op.y, 735);
}
