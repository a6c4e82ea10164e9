/*
 * Tests the conversion between ingredient rows and their stored text. CreateIngredientsJSON writes
 * rows as compact objects with escaped strings and logs each step. readIngredientsText reads
 * stored text back leniently into rows, counting empty pieces between commas. The writer can also
 * copy the stored text of objects the user left untouched, and round trips check that rows read
 * back unchanged.
 */
#include "store/IngredientsText.h"
#include "support/AppTest.h"

// Readable failures for row comparisons.
void PrintTo(const IngredientEntry& row, std::ostream* out)
{
    *out << "{" << row.id.toStdString() << "|" << row.name.toStdString() << "|"
         << row.quantity.toStdString() << "|" << row.unit.toStdString() << "}";
}

namespace {
using Rows = QList<IngredientEntry>;

class IngredientsTextTest : public AppTest {};
} // namespace

TEST_F(IngredientsTextTest, WriterProducesTheBlankFreeFormWithItsDebugLines)
{
    // Ids that are not positive whole numbers, here -1 and 0, are written as 0.
    const Rows rows = {{"-1", "Flour", "2", "cups"}, {"0", "Salt", "", ""}};
    EXPECT_EQ(CreateIngredientsJSON(rows),
              R"([{"id":0,"name":"Flour","quantity":"2","unit":"cups"},)"
              R"({"id":0,"name":"Salt","quantity":"","unit":""}])");
    // The fixture's log holds each debug line in order. An empty quantity and unit leave two
    // blanks after the comma in the second read line.
    EXPECT_EQ(
        log,
        QStringList({
            "Creating ingredients JSON for 2 ingredients",
            "Reading ingredient row 0, ID: -1",
            "Read ingredient: Flour, 2 cups",
            "Added JSON object for ingredient: Flour",
            "Reading ingredient row 1, ID: 0",
            "Read ingredient: Salt,  ",
            "Added JSON object for ingredient: Salt",
            R"(Final ingredients JSON: [{"id":0,"name":"Flour","quantity":"2","unit":"cups"},{"id":0,"name":"Salt","quantity":"","unit":""}])",
        }));

    // Emptying the log lets the empty-list case be compared alone: no rows give "[]" and a "No
    // ingredients to save" line.
    clearLog();
    EXPECT_EQ(CreateIngredientsJSON({}), "[]");
    EXPECT_EQ(log, QStringList(
                       {"Creating ingredients JSON for 0 ingredients", "No ingredients to save"}));
}

TEST_F(IngredientsTextTest, WriterIdsAndEscapes)
{
    const struct {
        QString id;
        QString written;
    } ids[] = {{"-1", "0"},  {"-7", "0"},  {"abc", "0"},   {"", "0"},
               {"12", "12"}, {"007", "7"}, {"12abc", "0"}, {"99999999999999999999", "0"}};
    // Only a digit string is written as a number, with leading zeros dropped (007 becomes 7).
    // Negatives, letters, empty text, mixed text and the twenty-digit value all become 0.
    for (const auto& c : ids) {
        EXPECT_EQ(CreateIngredientsJSON({{c.id, "", "", ""}}),
                  "[{\"id\":" + c.written + R"(,"name":"","quantity":"","unit":""}])")
            << c.id.toStdString();
    }

    const struct {
        QString cell;
        QString escaped;
    } escapes[] = {
        {"a\"b", R"(a\"b)"},
        {"1/2 cup", R"(1\/2 cup)"},
        {"\\", R"(\\)"},
        {"a\tb", R"(a\tb)"},
        {"\r\n", R"(\r\n)"},
        {QString(QChar(8)) + QChar(12), R"(\b\f)"},
        {"é ½ ,:{}[] ", "é ½ ,:{}[] "},
        {QString(QChar(1)), QString(QChar(1))},
        {"12\"", R"(12\")"},
        {"\\/", R"(\\\/)"},
    };
    // Quotes, slashes, backslashes, tab, CR, LF, backspace and form feed get two-character
    // escapes. Non-ASCII text, JSON punctuation inside a string and other control characters such
    // as U+0001 pass through as they are.
    for (const auto& c : escapes) {
        EXPECT_EQ(EscapeJSONString(c.cell), c.escaped) << c.cell.toStdString();
    }
}

TEST_F(IngredientsTextTest, WhatTheWriterWritesReadsBackUnchanged)
{
    // The text holds every escaped character, a surrogate pair, a backslash-u sequence that must
    // not be decoded, and object-like punctuation that must not split the object.
    const QString awkward = QStringLiteral("\"\\/,:{}[]\t\n\r") + QChar(8) + QChar(12) +
                            QStringLiteral(" é½ 😀 \\u0041 },{ \"id\":5");
    const Rows rows = {
        {"0", "Flour", "2", "cups"},
        {"12", "Salt ", "", ""},
        {"0", "onion, diced", "1/2", "12\" pan"},
        {"0", awkward, awkward, awkward},
        {"0", "", "", ""},
        {"0", "trailing backslash\\", "\"", "null"},
    };
    const IngredientsReading reading = readIngredientsText(CreateIngredientsJSON(rows));
    EXPECT_FALSE(reading.error);
    EXPECT_EQ(reading.rows, rows);

    Rows many;
    for (int i = 0; i < 10000; ++i) {
        many.append({"0", "Item " + QString::number(i), "1", "g"});
    }
    // Ten thousand rows check that a long text still reads back row for row.
    EXPECT_EQ(readIngredientsText(CreateIngredientsJSON(many)).rows, many);
}

TEST_F(IngredientsTextTest, ReaderTakesForeignAndMalformedTextsLeniently)
{
    const Rows none;
    const Rows oneEmpty = {{"", "", "", ""}};
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"", none},
        {"[]", none},
        {"  [] \n", none},
        {"[ ]", oneEmpty},
        {"[", oneEmpty},
        {"]", oneEmpty},
        {"[\n  { \"id\" : 1, \"name\":  \"Flour\",\n \"quantity\":\t\"2\" },\n"
         "  {\"unit\": \"g\", \"NAME\":\"Salt\", \"id\":\"3\"}\n]",
         {{"1", "Flour", "2", ""}, {"3", "Salt", "", "g"}}},
        {R"([{"unit":"name", "name"  :"Flour" ,"id"	:	7}])",
         {{"7", "Flour", "", "name"}}},
        {R"([{"name" , "name":"x"}])", {{"", "x", "", ""}}},
        {R"([{"name":"a","name":"b","id":null,"unit":NULL}])", {{"", "a", "", ""}}},
        {R"([{"id": 4 ,"name":"x"},])", {{"4", "x", "", ""}}},
        {R"({"id":2,"name":"bare"})", {{"2", "bare", "", ""}}},
        {"Flour, Salt", {oneEmpty.first(), oneEmpty.first()}},
        {"{},{}", {oneEmpty.first(), oneEmpty.first()}},
        {R"([{"name":"unterminated}])", oneEmpty},
        {R"([{"name":"\u0041\q","unit":"Cr\u00e8me \u00E8"}])", {{"", R"(A\q)", "", "Crème è"}}},
        {R"([{"name":"\ud83d\ude00!","unit":"\uD83D\uDE00"}])", {{"", "😀!", "", "😀"}}},
        // Escapes that make no character of their own stay as they stand.
        {R"([{"name":"\ud83d \ude00 \ud83d\u0041 \u0000 \u00e \u+123 \u0x41"}])",
         {{"", R"(\ud83d \ude00 \ud83dA \u0000 \u00e \u+123 \u0x41)", "", ""}}},
        {R"([{"name":"a\)", oneEmpty},
        {R"([{"name":"}, {\"x\"}","unit":"{[,]}"},{"name":{"x":1},"id":-5}])",
         {{"", R"(}, {"x"})", "", "{[,]}"}, {"-5", R"({"x":1)", "", ""}}},
        {R"([{{{{"name":"deep"},{"name":"still one"}])", {{"", "deep", "", ""}}},
        {R"([}}}{"name":"a"},{"name":"b"}])", {{"", "a", "", ""}}},
        {R"([{"id":)", oneEmpty},
        {R"([{"id":   )", oneEmpty},
        {"[{\"name\":\"Crème brûlée\",\"unit\":\"½\"}]", {{"", "Crème brûlée", "", "½"}}},
    };
    for (const auto& c : cases) {
        const IngredientsReading reading = readIngredientsText(QString::fromUtf8(c.text));
        EXPECT_FALSE(reading.error) << c.text;
        EXPECT_EQ(reading.rows, c.rows) << c.text;
    }
}

TEST_F(IngredientsTextTest, EmptyPiecesBetweenCommasGiveNoRows)
{
    const Rows salt = {{"", "Salt", "", ""}};
    const struct {
        QString text;
        Rows rows;
        qsizetype emptyPieces;
    } cases[] = {
        {",", {}, 1},
        {QString(100000, u','), {}, 100000},
        {"[" + QString(100000, u',') + "]", {}, 100000},
        {" ,\t, \n ,\u00a0,", {}, 4},
        {R"([,{"name":"Salt"}, , ,])", salt, 3},
        {R"( {"name":"Salt"},,, )", salt, 2},
        {R"([{"name":","},,{"name":" , "}])", {{"", ",", "", ""}, {"", " , ", "", ""}}, 1},
    };
    // Pieces holding only blanks, including U+00A0, make no row but are counted in emptyPieces,
    // and objects keeps one entry per row. Commas inside quoted names are not separators.
    for (const auto& c : cases) {
        const IngredientsReading reading = readIngredientsText(c.text);
        EXPECT_FALSE(reading.error) << c.text.left(40).toStdString();
        EXPECT_EQ(reading.rows, c.rows) << c.text.left(40).toStdString();
        EXPECT_EQ(reading.emptyPieces, c.emptyPieces) << c.text.left(40).toStdString();
        EXPECT_EQ(reading.objects.size(), c.rows.size());
    }
}

TEST_F(IngredientsTextTest, WriterKeepsWhatTheUserDidNotEdit)
{
    const QString stored =
        R"([ {"id":3, "name" : "Flour", "note":"sifted"},{"name":"Cr\u00e8me","id":0}, Salt ])";
    // The bare Salt piece reads as an empty row, and its stored text stays "Salt".
    const LoadedIngredients loaded{stored, readIngredientsText(stored)};
    const Rows rows = loaded.reading.rows;
    ASSERT_EQ(rows, Rows({{"3", "Flour", "", ""}, {"0", "Crème", "", ""}, {"", "", "", ""}}));
    const QString flour = R"({"id":3, "name" : "Flour", "note":"sifted"})";
    const QString creme = R"({"name":"Cr\u00e8me","id":0})";
    const QString salt = "Salt";
    const std::nullopt_t written = std::nullopt;
    const IngredientEntry pepper{"0", "Pepper", "1", "pinch"};
    const QString pepperObject = R"({"id":0,"name":"Pepper","quantity":"1","unit":"pinch"})";
    // An object left open reads back as itself only as the last one.
    const QString open = R"({"id":7,"name":"Salt","brand":"Maldon")";
    const IngredientEntry salt7{"7", "Salt", "", ""};
    // storedObjects is indexed like the rows. A stored text is copied as it stands, keeping extra
    // keys, escapes and spacing. A nullopt entry, or a row past the list's end, is written afresh
    // from the row.
    const struct {
        const char* change;
        Rows rows;
        QList<std::optional<QString>> storedObjects;
        QString text;
    } cases[] = {
        {"row added",
         rows + Rows{pepper},
         {flour, creme, salt},
         "[" + flour + "," + creme + ",Salt," + pepperObject + u']'},
        {"first row removed", rows.mid(1), {creme, salt}, "[" + creme + ",Salt]"},
        {"second row edited",
         {rows[0], {"0", "Crème", "2", "dl"}, rows[2]},
         {flour, written, salt},
         "[" + flour + R"(,{"id":0,"name":"Crème","quantity":"2","unit":"dl"},Salt])"},
        {"all removed", {}, {}, "[]"},
        {"open object still last", {rows[0], salt7}, {flour, open}, "[" + flour + "," + open + "]"},
        {"row added after an open object",
         {salt7, pepper},
         {open, written},
         R"([{"id":7,"name":"Salt","quantity":"","unit":""},)" + pepperObject + u']'},
    };
    for (const auto& c : cases) {
        // An object left without its closing brace is copied only while it is last. When a row
        // follows it, the writer writes it afresh from its row and drops its extra key.
        EXPECT_EQ(CreateIngredientsJSON(c.rows, c.storedObjects), c.text) << c.change;
        // Every written text must read back to the rows it came from.
        EXPECT_EQ(readIngredientsText(c.text).rows, c.rows) << c.change;
    }
    // With nothing changed, the stored text comes back character for character, and the last log
    // line reports it.
    EXPECT_EQ(UnchangedIngredientsJSON(loaded), stored);
    EXPECT_EQ(log.last(), "Ingredients unchanged since loading: " + stored);
}
