/*
 * Checks that NUL characters inside text values are removed both when an exchange file is imported
 * into the recipe database and when a recipe is exported to a new file. The import case builds a
 * file whose recipe and category fields embed char(0) and imports it. The export case inserts such
 * a recipe directly and exports it. Either way the stored columns are read back through SQLite's
 * hex() and compared with the uppercase hex of the text expected without the NUL. The import case
 * also counts one log line per cleaned field.
 */
#include "ExchangeTest.h"

#include "platform/sqlite/SQLiteDatabase.h"

namespace {
// A one-character string holding U+0000, spliced into each value the export case inserts.
const QString kNul = QString(QChar(0));

class NulValueTest : public ExchangeTest {
protected:
    // The columns as hex, so a NUL cannot hide in them.
    QStringList hexRow(platform::SQLiteDatabase& database, const QString& table,
                       const QString& columns)
    {
        QStringList selects;
        // Builds one query that hex-encodes every named column and joins them with commas, e.g.
        // "Name,Category" gives SELECT hex("Name") || ',' || hex("Category") FROM Recipes; the
        // table argument is pasted in as is, so it may carry a WHERE clause.
        for (const QString& name : columns.split(u',')) {
            selects << "hex(\"" + name + "\")";
        }
        return column(database, "SELECT " + selects.join(" || ',' || ") + " FROM " + table);
    }
    QString hexOf(const QString& texts)
    {
        QStringList hex;
        // Splits on the same comma separator hexRow uses and encodes each piece as uppercase UTF-8
        // hex to match SQLite's hex() output, so "Pie" becomes 506965.
        for (const QString& text : texts.split(u',')) {
            hex << QString::fromLatin1(text.toUtf8().toHex().toUpper());
        }
        return hex.join(u',');
    }
};
} // namespace

TEST_F(NulValueTest, ImportDropsTheNulFromEveryValue)
{
    const QString file = makeExchangeFile(
        "nul.sqlite",
        {"INSERT INTO Recipes (id, Name, Description, Ingredients, Category) VALUES (1, 'Pie' || "
         "char(0) || 'crust', 'd', '[{\"name\":\"Fl' || char(0) || 'our\"}]', 'Des' || char(0) || "
         "'sert')",
         "INSERT INTO Categories (Category) VALUES ('Sw' || char(0) || 'eet')"});
    importFile(file);
    // The message already shows the name with its NUL dropped.
    EXPECT_EQ(dialogs->messages, QStringList("Recipe \"Piecrust\" imported successfully!"));
    EXPECT_EQ(hexRow(db(), "Recipes", "Name,Ingredients,Category"),
              QStringList(hexOf(R"(Piecrust,[{"name":"Flour"}],Dessert)")));
    // The WHERE clause picks the imported category out of any other rows the Categories table
    // holds.
    EXPECT_EQ(hexRow(db(), "Categories WHERE Category LIKE 'Sw%'", "Category"),
              QStringList(hexOf("Sweet")));
    for (const char* line :
         {"Dropped U+0000 from imported Name", "Dropped U+0000 from imported Ingredients",
          "Dropped U+0000 from imported Category",
          "Dropped U+0000 from imported Categories Category"}) {
        // Each cleaned field must be logged exactly once; the Categories table's column has its
        // own line apart from the recipe's Category.
        EXPECT_EQ(log.count(line), 1) << line;
    }
}

TEST_F(NulValueTest, ARecipeHoldingANulExports)
{
    const qint64 id = insertFullRecipe({{"Name", "Tea" + kNul + "cake"},
                                        {"Description", "d"},
                                        {"Ingredients", "[{\"name\":\"B" + kNul + "utter\"}]"},
                                        {"Category", "Bak" + kNul + "ing"}});
    const QString target = dataPath("Teacake.sqlite");
    exportRecipe(id, target);
    EXPECT_EQ(dialogs->messages, QStringList("Recipe exported successfully to:\nTeacake.sqlite"));
    platform::SQLiteDatabase exported;
    exported.setDatabaseFile(target);
    exported.Connect();
    EXPECT_EQ(hexRow(exported, "Recipes", "Name,Ingredients,Category"),
              QStringList(hexOf(R"(Teacake,[{"name":"Butter"}],Baking)")));
    EXPECT_EQ(hexRow(exported, "Categories", "Category"), QStringList(hexOf("Baking")));
}
