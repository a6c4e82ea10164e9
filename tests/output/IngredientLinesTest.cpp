/*
 * Tests two readers of stored ingredients JSON, parsePlainIngredientLines and
 * ParseIngredientsForPrint, each of which gives one line per ingredient made of quantity, unit and
 * name. Case tables pin the exact lines, including dropped zero quantities and the debug lines
 * added to the fixture's log. A round trip through CreateIngredientsJSON checks that the print
 * reader recovers names holding commas, quotes, colons, backslashes and tabs.
 */
#include "support/AppTest.h"

#include "output/IngredientLines.h"
#include "store/IngredientsText.h"

class IngredientLinesTest : public AppTest {};

TEST_F(IngredientLinesTest, PlainReaderLines)
{
    // Each pair is input text and expected lines. Keys match in any case and a bare number serves
    // as quantity. A quantity of "0" or "" drops itself and its unit, but "0.0" is kept. An entry
    // with neither name nor quantity gives no line, and a lone object without brackets still
    // reads.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"[]", {}},
        {"[ ]", {}},
        {"[{}]", {}},
        {"no keys here", {}},
        {R"([{"id":1,"name":"Flour","quantity":"2","unit":"cups"}])", {"2 cups Flour"}},
        {R"([{"name":"Flour","quantity":"2","unit":""}])", {"2 Flour"}},
        {R"([{"name":"Flour","quantity":"0","unit":"cups"}])", {"Flour"}},
        {R"([{"name":"Flour","quantity":"","unit":"cups"}])", {"Flour"}},
        {R"([{"name":"","quantity":"2","unit":"cups"}])", {"2 cups"}},
        {R"([{"name":"","quantity":"0","unit":"cups"}])", {}},
        {R"([{"name":"Salt","quantity":"0.0"}])", {"0.0 Salt"}},
        {R"([{"UNIT":"g","Name":"Sugar","QUANTITY":5}])", {"5 g Sugar"}},
        {R"([{"name" :"Sugar","quantity":"5"}])", {"5"}},
        {R"([{"name":"A","quantity":"1"},{"name":"B","quantity":"2"}])", {"1 A", "2 B"}},
        {R"([{"name":"A","quantity":"1"}, {"name":"B","quantity":"2"}])", {"2 B"}},
        {R"({"name":"Egg","quantity":"3"})", {"3 Egg"}},
        {R"([{"name":"Salt, coarse","quantity":"1:2"}])", {"12 Salt"}},
        {R"([{"name":"12\" pan"}])", {"12\\ pan"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parsePlainIngredientLines(QString::fromUtf8(text)), expected) << text;
    }
}

TEST_F(IngredientLinesTest, PlainReaderDebugLines)
{
    // The empty-name entry logs its Processing line but no Added line.
    parsePlainIngredientLines(QStringLiteral(R"([{"name":"A","quantity":"1"},{"name":""}])"));
    EXPECT_EQ(
        log, QStringList({
                 R"(Parsing ingredients JSON for print: [{"name":"A","quantity":"1"},{"name":""}])",
                 R"(Processing object: "name":"A","quantity":"1")",
                 "Added ingredient: 1 A",
                 R"(Processing object: "name":"")",
             }));
}

TEST_F(IngredientLinesTest, OutputLinesReadWhatTheEditorWrote)
{
    const QList<IngredientEntry> rows = {
        {"1", "Flour, sifted", "1/2", "cup"},
        {"2", "12\" pan: greased", "1,5", ""},
        {"3", "Salt", "0", "pinch"},
        {"4", "C:\\path\\tab\there", "2", "g"},
    };
    EXPECT_EQ(ParseIngredientsForPrint(CreateIngredientsJSON(rows)),
              QStringList({"1/2 cup Flour, sifted", "1,5 12\" pan: greased", "Salt",
                           "2 g C:\\path\\tab\there"}));
    // For this text the plain reader keeps only "2 B", while this reader keeps both objects.
    EXPECT_EQ(ParseIngredientsForPrint(
                  QStringLiteral(R"([{"name":"A","quantity":"1"}, {"name":"B","quantity":"2"}])")),
              QStringList({"1 A", "2 B"}));
    EXPECT_EQ(ParseIngredientsForPrint(QString()), QStringList());
}

TEST_F(IngredientLinesTest, OutputLinesKeepTheReportDebugLines)
{
    ParseIngredientsForPrint(QStringLiteral(R"([{"name":"A","quantity":"1"}, {"name":""}])"));
    EXPECT_EQ(
        log,
        QStringList({
            R"(Parsing ingredients JSON for print: [{"name":"A","quantity":"1"}, {"name":""}])",
            R"(Processing object: "name":"A","quantity":"1")",
            "Added ingredient: 1 A",
            R"(Processing object: "name":"")",
        }));
}
