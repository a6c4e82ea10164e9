/*
 * Pins the recipe style sheet to a fixed text. The expected text is written with LF line ends in a
 * raw string and turned into CR LF before the comparison, so the whole sheet, its length and its
 * line count are checked at once.
 */
#include "html/RecipeCSS.h"

#include <gtest/gtest.h>

namespace {
// Written with LF ends and a four-space indent; the last line also ends in a newline, so the sheet
// ends in CR LF.
const char* const kExpected = R"(    body {
      font-family: 'Segoe UI', Tahoma, Geneva, Verdana, sans-serif;
      line-height: 1.6;
      color: #333;
      background-color: #f5f5f5;
      margin: 0;
      padding: 20px;
    }
    .recipe-container {
      max-width: 800px;
      margin: 0 auto;
      background: white;
      padding: 30px;
      border-radius: 10px;
      box-shadow: 0 4px 6px rgba(0, 0, 0, 0.1);
    }
    .recipe-title {
      color: #2c3e50;
      border-bottom: 3px solid #3498db;
      padding-bottom: 10px;
      margin-bottom: 20px;
      font-size: 2.5em;
    }
    .recipe-details {
      display: grid;
      grid-template-columns: repeat(auto-fit, minmax(250px, 1fr));
      gap: 15px;
      margin-bottom: 30px;
      padding: 20px;
      background-color: #ecf0f1;
      border-radius: 8px;
    }
    .detail-item {
      display: flex;
      justify-content: flex-start;
      align-items: center;
      padding: 5px 0;
    }
    .label {
      font-weight: bold;
      color: #34495e;
      min-width: 80px;
      margin-right: 10px;
    }
    .value {
      color: #2980b9;
      font-weight: 500;
    }
    .section {
      margin-bottom: 30px;
    }
    h2 {
      color: #2c3e50;
      border-left: 4px solid #3498db;
      padding-left: 15px;
      margin-bottom: 15px;
    }
    .ingredients-list {
      background-color: #fff;
      border: 1px solid #bdc3c7;
      border-radius: 5px;
      padding: 20px;
      margin: 0;
    }
    .ingredients-list li {
      margin-bottom: 8px;
      padding: 5px 0;
      border-bottom: 1px solid #ecf0f1;
    }
    .ingredients-list li:last-child {
      border-bottom: none;
    }
    .instructions {
      background-color: #fff;
      border: 1px solid #bdc3c7;
      border-radius: 5px;
      padding: 20px;
      line-height: 1.8;
    }
    .footer {
      margin-top: 40px;
      padding-top: 20px;
      border-top: 1px solid #bdc3c7;
      text-align: center;
      color: #7f8c8d;
      font-size: 0.9em;
    }
    @media print {
      body { background-color: white; }
      .recipe-container { box-shadow: none; }
    }
)";
} // namespace

TEST(RecipeCSSTest, IsTheFixedStyleSheetWithCrLfLines)
{
    // GetRecipeCSS takes no arguments, so every page gets the same sheet.
    const QString css = GetRecipeCSS();
    EXPECT_EQ(css,
              QString::fromLatin1(kExpected).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    // The length 2178 counts one CR per line, the 91 characters that the replace adds to the
    // expected text.
    EXPECT_EQ(css.size(), 2178);
    EXPECT_EQ(css.count(QStringLiteral("\r\n")), 91);
    // Counting LF alone gives the same 91 as counting CR LF, so every LF in the sheet is preceded
    // by a CR.
    EXPECT_EQ(css.count(QLatin1Char('\n')), 91);
}
