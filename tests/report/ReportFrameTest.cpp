/*
 * Tests ReportFrame's drawing helpers on a recording surface: the page-break check and its footer,
 * paragraph wrapping with pagination, the one-character minimum per wrapped line, and ingredient
 * bullets read from stored text. The calls use a 72-point margin and a 690-point limit. A line
 * starting at y is drawn only while y + 40 stays within the limit, lines are 16 apart, and each
 * helper returns the y just below what it drew.
 */
#include "report/ReportFrame.h"
#include "RecordingSurface.h"
#include "support/AppTest.h"

namespace {
const QString kFooter = QStringLiteral("Created with Pantrelle - NOW");

ReportFrame frameOn(RecordingSurface& g)
{
    return ReportFrame(g, [] { return QStringLiteral("NOW"); });
}
} // namespace

class ReportFrameTest : public AppTest {};

TEST_F(ReportFrameTest, PageBreakDrawsFooterAndRestoresTheCallersFont)
{
    RecordingSurface g;
    auto frame = frameOn(g);
    // 650 + 40 reaches the limit 690 exactly and stays on the page. 651 passes it, so the footer
    // is drawn and the call returns the top margin 72.
    EXPECT_EQ(frame.CheckPageBreak(650, 690, 72, 72), 650);
    EXPECT_TRUE(g.ops.empty());

    g.setFontSize(14);
    g.setBold(true);
    g.setDrawingColor(Qt::red);
    // The footer is 10-point, not bold and grey. Afterwards the caller's size and weight are back,
    // but the colour is black rather than the red set before.
    EXPECT_EQ(frame.CheckPageBreak(651, 690, 72, 72), 72);
    ASSERT_EQ(g.ops.size(), 1u);
    const auto& footer = g.ops[0];
    EXPECT_EQ(footer.text, kFooter);
    EXPECT_EQ(footer.page, 1);
    EXPECT_EQ(footer.x, 72);
    EXPECT_EQ(footer.y, 735);
    EXPECT_EQ(footer.size, 10);
    EXPECT_FALSE(footer.bold);
    EXPECT_EQ(footer.color, QColor(128, 128, 128));
    EXPECT_EQ(g.page, 2);
    EXPECT_EQ(g.FontSize(), 14);
    EXPECT_TRUE(g.Bold());
    EXPECT_EQ(g.DrawingColor(), QColor(Qt::black));

    RecordingSurface a4(595.28, 841.89);
    // The footer sits 57 points above the bottom: 792 gives 735, and 841.89 gives 784 with the
    // fraction dropped.
    frameOn(a4).PlaceFooterAtBottom(72, 72);
    EXPECT_EQ(a4.ops.at(0).y, 784);
}

TEST_F(ReportFrameTest, WrappedTextLines)
{
    // Width 60 points = 10 characters.
    const struct {
        QString text;
        QStringList lines;
        qint64 endY;
    } cases[] = {
        {QStringLiteral("one\r\ntwo\rthree"), {"one", "two", "three"}, 148},
        {QStringLiteral("one\n\ntwo"), {"one", "two"}, 148},
        {QStringLiteral("one\n   \ntwo"), {"one", "two"}, 148},
        {QStringLiteral("one\u2028two\u2029three"), {"one", "two", "three"}, 148},
        {QStringLiteral("   lead  two"), {"lead  two"}, 116},
        {QStringLiteral("aaa bbb ccc ddd"), {"aaa bbb", "ccc ddd"}, 132},
        {QStringLiteral("ab abcdefghijklmnopqrstuvwxy cd"),
         {"ab", "abcdefghij", "klmnopqrst", "uvwxy cd"},
         164},
        {QStringLiteral("שלום עולם ومرحبا"), {"שלום עולם", "ومرحبا"}, 132},
        {QString(), {}, 100},
    };
    // Each end y is 100 plus 16 per drawn line, so three lines give 148 and none gives 100. Blank
    // or whitespace-only lines drop out, and leading blanks are trimmed while inner ones stay. A
    // word over 10 characters is cut into 10-character pieces, and the last piece takes the
    // following words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RecordingSurface g;
        EXPECT_EQ(frameOn(g).DrawWrappedTextWithPagination(c.text, 72, 100, 60, 690, 72, 72),
                  c.endY);
        EXPECT_EQ(g.textsOn(1), c.lines);
        for (qsizetype i = 0; i < qsizetype(g.ops.size()); ++i) {
            EXPECT_LE(6.0 * double(g.ops[size_t(i)].text.size()), 60.0);
        }
    }
}

TEST_F(ReportFrameTest, WrappingTakesAtLeastOneCharacterPerLineWhateverTheWidth)
{
    const struct {
        QString text;
        double width;
        QStringList lines;
    } cases[] = {
        {QString(), -56, {}},
        {QStringLiteral("  "), -56, {}},
        {QStringLiteral("ab  c"), -56, {"a", "b", "c"}},
        {QStringLiteral("Main Course"), 0, {"M", "a", "i", "n", "C", "o", "u", "r", "s", "e"}},
        {QStringLiteral("Main Course"), 13, {"Ma", "in", "Co", "ur", "se"}},
    };
    // A negative or zero width still yields one character per line, and 13 points holds two
    // 6-point characters. Blanks between words are dropped, and text of only blanks gives no
    // lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.width));
        RecordingSurface g;
        EXPECT_EQ(frameOn(g).wrapParagraph(c.text, c.width), c.lines);
    }
}

TEST_F(ReportFrameTest, WrappedTextBreaksPagesWithAFooterOnEachPageLeft)
{
    RecordingSurface g;
    QStringList paragraphs;
    for (int i = 0; i < 100; ++i) {
        paragraphs << QStringLiteral("line %1").arg(i);
    }
    const qint64 endY =
        frameOn(g).DrawWrappedTextWithPagination(paragraphs.join('\n'), 72, 600, 468, 690, 72, 72);
    // 600, 616, 632, 648 fit (648 + 40 <= 690); then pages of 72..648 hold 37 lines.
    EXPECT_EQ(g.textsOn(1), QStringList({"line 0", "line 1", "line 2", "line 3", kFooter}));
    EXPECT_EQ(g.textsOn(2).first(), QStringLiteral("line 4"));
    EXPECT_EQ(g.find(QStringLiteral("line 4"))->y, 72);
    EXPECT_EQ(g.footerCount(2), 1);
    EXPECT_EQ(g.page, 4);
    EXPECT_EQ(g.footerCount(4), 0);
    // Pages 2 and 3 hold 37 lines each, leaving 22 for page 4, which gets no footer from the
    // helper.
    EXPECT_EQ(g.textsOn(4).size(), 100 - 4 - 37 - 37);
    EXPECT_EQ(endY, 72 + 16 * (100 - 4 - 37 - 37));
}

TEST_F(ReportFrameTest, IngredientBullets)
{
    const QString three = QStringLiteral(
        R"([{"name":"A","quantity":"1"},{"name":"B"},{"name":"C","quantity":"2","unit":"g"}])");
    const struct {
        QString text;
        int throwOnDraw;
        QStringList drawn;
        qint64 endY;
    } cases[] = {
        {QString(), 0, {"No ingredients listed"}, 116},
        {QStringLiteral("[]"), 0, {"No ingredients listed"}, 116},
        {QStringLiteral("[] "), 0, {}, 100},
        {three, 0, {"\u2022 1 A", "\u2022 B", "\u2022 2 g C"}, 148},
        {three, 3, {"\u2022 1 A", "\u2022 B", "Error reading ingredients"}, 148},
        // A line wider than the column goes on under its text, never past the margin.
        {QStringLiteral(R"([{"name":"Fresh basil leaves","quantity":"2"}])"),
         0,
         {"\u2022 2 Fresh", "basil", "leaves"},
         148},
    };
    // An empty text or "[]" draws the placeholder and moves down one line. With throwOnDraw 3 the
    // third bullet's draw throws and the error text takes its line, so the end y matches the full
    // list. Bullets read quantity, unit, name with missing parts left out, and a bullet wider than
    // 60 points wraps at its words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RecordingSurface g;
        g.throwOnDraw = c.throwOnDraw;
        EXPECT_EQ(frameOn(g).DrawIngredientsListWithPagination(c.text, 72, 100, 60, 690, 72, 72),
                  c.endY);
        EXPECT_EQ(g.textsOn(1), c.drawn);
    }
}

TEST_F(ReportFrameTest, BulletsContinueOnTheNextPage)
{
    RecordingSurface g;
    const QString text = QStringLiteral(R"([{"name":"A"},{"name":"B"},{"name":"C"}])");
    // From 634, A and B fit, since at 650 the check gives 650 + 40 = 690. C at 666 would pass the
    // limit, so page 1 gets its footer and C goes to 72 on page 2, giving 88.
    EXPECT_EQ(frameOn(g).DrawIngredientsListWithPagination(text, 72, 634, 468, 690, 72, 72), 88);
    EXPECT_EQ(g.textsOn(1), QStringList({"\u2022 A", "\u2022 B", kFooter}));
    EXPECT_EQ(g.find(QStringLiteral("\u2022 C"))->y, 72);
    EXPECT_EQ(g.find(QStringLiteral("\u2022 C"))->page, 2);
}
