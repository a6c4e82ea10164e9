/*
 * Tests exporting one recipe to a SQLite file of its own and importing it back. Most tests drive
 * the File menu with answers queued in `dialogs`, then open the written file directly to check its
 * rows; typedRow reads values as "type:value", so NULL, empty text and integers stay
 * distinguishable. Other tests cover actions that must refuse and leave files unchanged, replacing
 * an earlier target, how lookup values are stored, the errors raised by CreateExportTables and
 * ExportRecipeData, and the value size cap shared with import.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "base/Exceptions.h"
#include "exchange/ExchangeExport.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QDir>
#include <QFileInfo>

using base::RuntimeException;
using platform::SQLiteDatabase;
using RecipeSchema::Lookup;
using RecipeSchema::lookupTable;

namespace {
// The recipe columns in a fixed order, separated by ", " so typedRow can split them; names with
// spaces are kept quoted.
const QString kRecipeColumns =
    QStringLiteral(R"(Name, Description, Ingredients, Instructions, "Time To Prepare", Servings, )"
                   R"("Cuisine Type", "Cooking Method", Category, "Difficulty Level", Ratings)");

// Every column of the recipe row as "type:value", so NULL, text and integers differ.
QStringList typedRow(SQLiteDatabase& database, const QString& where)
{
    QStringList selects;
    for (const QString& name : kRecipeColumns.split(QStringLiteral(", "))) {
        // For example, Time To Prepare 45 reads "integer:45", and NULL reads "null:" because
        // ifnull turns it into ''.
        selects << QStringLiteral("typeof(%1) || ':' || ifnull(%1, '')").arg(name);
    }
    const auto rows = database.SelectSQL(QStringLiteral("SELECT ") + selects.join(u',') +
                                         QStringLiteral(" FROM Recipes WHERE ") + where);
    QStringList values;
    // Only the first matching row is read; no match gives an empty list.
    for (int i = 0; !rows.IsEmpty() && i < rows.RowAt(0).ColumnCount(); ++i) {
        values << rows.RowAt(0).ColumnAt(i).StringValue();
    }
    return values;
}

class ExportTest : public ExchangeTest {
protected:
    // The file name "Pie.sqlite" is what the success message shows.
    QString target() const { return dataPath(QStringLiteral("Pie.sqlite")); }
};
} // namespace

TEST_F(ExportTest, RoundTripKeepsEveryFieldAndMergesLookupsOnce)
{
    // Quotes, CRLF, a non-ASCII letter and SQL-looking text must all arrive as plain text;
    // Instructions and Servings are left unset.
    const QVariantMap source{
        {"id", 7},
        {"Name", "Gran's Pie"},
        {"Description", "Line one\r\nCr\u00e8me '); DROP TABLE Recipes; --"},
        {"Ingredients", R"([{"name":"flour, sifted","qty":"2"}])"},
        {"Time To Prepare", 45},
        {"Cuisine Type", ""},
        {"Cooking Method", "Baking"},
        {"Category", "Chef's Choice"},
        {"Difficulty Level", "3"},
        {"Ratings", "1); DROP TABLE Recipes; --"},
    };
    insertFullRecipe(source);
    exportRecipe(7, target());

    ASSERT_EQ(dialogs->messages, QStringList{"Recipe exported successfully to:\nPie.sqlite"});
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    // The offered name is the recipe name followed by "_Recipe.sqlite".
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, "Gran's Pie_Recipe.sqlite");
    EXPECT_EQ(dialogs->saveRequests[0].typeName, "application/Sqlite");

    SQLiteDatabase file;
    file.setDatabaseFile(target());
    file.Connect();
    // The exported row gets id 1 in the file, not the source id 7.
    EXPECT_EQ(column(file, "SELECT id FROM Recipes"), QStringList{"1"});
    const QStringList exported = typedRow(file, "id = 1");
    // Difficulty "3" reads back as an integer, Ratings stays text, unset Instructions reads back
    // as empty text, and Servings stays NULL.
    EXPECT_EQ(
        exported,
        (QStringList{"text:Gran's Pie", "text:Line one\r\nCr\u00e8me '); DROP TABLE Recipes; --",
                     R"(text:[{"name":"flour, sifted","qty":"2"}])", "text:", "integer:45",
                     "null:", "text:", "text:Baking", "text:Chef's Choice", "integer:3",
                     "text:1); DROP TABLE Recipes; --"}));
    EXPECT_EQ(column(file, "SELECT Category FROM Categories"), QStringList{"Chef's Choice"});
    // An empty Cuisine Type adds no lookup row.
    EXPECT_EQ(column(file, "SELECT \"Cuisine Type\" FROM Cuisine"), QStringList{});
    EXPECT_EQ(column(file, R"(SELECT "Cooking Method" FROM Method)"), QStringList{"Baking"});
    EXPECT_EQ(column(file, "SELECT name FROM sqlite_master WHERE type IN ('view', 'trigger')"),
              QStringList{});
    file.Close();

    // Back into a database that no longer holds the recipe or its own lookup values.
    db().ExecuteSQL("DELETE FROM Recipes");
    // With the category gone, the import has to add it back.
    db().ExecuteSQL("DELETE FROM Categories WHERE Category = 'Chef''s Choice'");
    dialogs->messages.clear();
    importFile(target());
    // The second import of the same file meets the duplicate question and, answered with Action,
    // adds a second copy.
    importFile(target(), platform::Dialogs::Answer::Action);

    EXPECT_EQ(dialogs->messages, (QStringList{"Recipe \"Gran's Pie\" imported successfully!",
                                              "Recipe \"Gran's Pie\" imported successfully!"}));
    const QStringList ids = column(db(), "SELECT id FROM Recipes ORDER BY id");
    ASSERT_EQ(ids.size(), 2);
    // The imported copy gets an id from the recipe database, not the file's 1.
    EXPECT_NE(ids[0], "1");
    EXPECT_EQ(typedRow(db(), "id = " + ids[0]), exported);
    // Two imports leave one row for the category: the first adds it back and the second finds it.
    EXPECT_EQ(column(db(), "SELECT COUNT(*) FROM Categories WHERE Category = 'Chef''s Choice'"),
              QStringList{"1"});
    EXPECT_EQ(column(db(), R"(SELECT COUNT(*) FROM Method WHERE "Cooking Method" = 'Baking')"),
              QStringList{"1"});
}

TEST_F(ExportTest, ALongNameIsOfferedCutToFitWithItsEnding)
{
    selectRecipe(insertRecipe(QString(300, u'x')));
    trigger("FileExportARecipe");
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    // 300 characters cut to 241, plus the 14 characters of "_Recipe.sqlite", make 255.
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, QString(241, u'x') + "_Recipe.sqlite");
}

TEST_F(ExportTest, ActionRefusalsLeaveFilesAsTheyWere)
{
    const qint64 id = insertRecipe("Pie: A/B or C?");
    writeBytes(target(), "earlier file");

    // No selection: only the message.
    dialogs->saveAnswers.push_back(target());
    trigger("FileExportARecipe");
    EXPECT_EQ(dialogs->messages, QStringList{"Please select a recipe to export first."});
    EXPECT_TRUE(dialogs->saveRequests.empty());
    dialogs->saveAnswers.clear();
    dialogs->messages.clear();

    // Cancelled dialog: the closed connection is not even opened.
    selectRecipe(id);
    // No save answer is queued, so the dialog comes back cancelled and the closed connection must
    // stay closed.
    db().Close();
    trigger("FileExportARecipe");
    EXPECT_FALSE(db().IsConnected());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    // ':', '/' and '?' each become '-': "Pie: A/B or C?" gives "Pie- A-B or C-".
    EXPECT_EQ(dialogs->saveRequests.back().defaultName, "Pie- A-B or C-_Recipe.sqlite");

    // The recipe database is never a target.
    const QByteArray database = databaseBytes();
    exportRecipe(id, App::databasePath());
    EXPECT_EQ(dialogs->messages.takeLast(),
              "Error exporting recipe: The chosen file is the recipe database.");
    EXPECT_EQ(databaseBytes(), database);

    // A recipe deleted after listing: the earlier file at the target stays whole.
    selectRecipe(id);
    // The row is deleted after the list was loaded, so the selected id no longer exists.
    db().ExecuteSQL("DELETE FROM Recipes");
    dialogs->saveAnswers.push_back(target());
    trigger("FileExportARecipe");
    EXPECT_EQ(dialogs->messages.takeLast(), "Error exporting recipe: Recipe not found");
    EXPECT_EQ(fileBytes(target()), "earlier file");

    // A target that cannot be written: a new one was never created, an earlier one stays.
    db().ExecuteSQL("INSERT INTO Recipes (id, Name, Description) VALUES (" + QString::number(id) +
                    ", 'Pie', '')");
    const QString occupied = dataPath("occupied.sqlite");
    // A folder with an entry inside stands at the target path, so the target cannot be written.
    QDir().mkpath(occupied + "/inside");
    exportRecipe(id, occupied);
    EXPECT_TRUE(dialogs->messages.takeLast().startsWith("Error exporting recipe: "));
    EXPECT_TRUE(QFileInfo(occupied + "/inside").isDir());
    exportRecipe(id, dataPath("no folder/Pie.sqlite"));
    EXPECT_TRUE(dialogs->messages.takeLast().startsWith("Could not create export database: "));
    // A missing parent folder is not created.
    EXPECT_FALSE(QFileInfo::exists(dataPath("no folder")));

    // Without a recipe database the chosen file is not touched either.
    App::instance()->db.reset();
    dialogs->saveAnswers.push_back(target());
    trigger("FileExportARecipe");
    EXPECT_EQ(dialogs->messages.takeLast(), "Database connection error: Database is not available");
    EXPECT_EQ(fileBytes(target()), "earlier file");
}

TEST_F(ExportTest, ExistingTargetIsReplacedByTheNewFile)
{
    const qint64 id = insertRecipe("Soup");
    writeBytes(target(), "earlier file");
    exportRecipe(id, target());
    EXPECT_EQ(dialogs->messages, QStringList{"Recipe exported successfully to:\nPie.sqlite"});
    SQLiteDatabase file;
    file.setDatabaseFile(target());
    file.Connect();
    EXPECT_EQ(column(file, "SELECT Name FROM Recipes"), QStringList{"Soup"});
}

TEST_F(ExportTest, LookupValuesAreStoredOnceAndExactly)
{
    // The exchange schema without its Method table, used below to make an insert fail.
    const QString path = makeExchangeFile("lookups.sqlite", {"DROP TABLE Method"});
    SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.Connect();
    // The empty value adds nothing, the repeated "Dessert" is stored once, "dessert" differs in
    // case and is kept, and the spaces are kept exactly as given.
    for (const QString& value :
         QStringList{"", "Chef's Choice", " x ", "   ", "Dessert", "Dessert", "dessert"}) {
        ExportLookupData(file, lookupTable(Lookup::Categories), value);
    }
    EXPECT_EQ(column(file, "SELECT Category FROM Categories ORDER BY id"),
              (QStringList{"Chef's Choice", " x ", "   ", "Dessert", "dessert"}));
    EXPECT_TRUE(log.isEmpty());

    // A failed insert is logged as a warning, not thrown.
    ExportLookupData(file, lookupTable(Lookup::Method), "X");
    EXPECT_EQ(log, QStringList{"Warning: Could not insert lookup value 'X' into Method: "
                               "no such table: Method"});
}

TEST_F(ExportTest, TableAndRowFailuresRaiseTheirMessages)
{
    SQLiteDatabase file;
    file.setDatabaseFile(
        makeFile("blocked.sqlite", {"CREATE TABLE t (x)", "CREATE INDEX Categories ON t (x)"}));
    file.Connect();
    try {
        CreateExportTables(file);
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message, "Failed to create Categories table: there is already an index named "
                             "Categories");
    }
    // Recipes and sqlite_sequence were created before the failure and remain.
    EXPECT_EQ(column(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (QStringList{"Recipes", "sqlite_sequence", "t"}));

    // A second run over complete tables changes nothing.
    SQLiteDatabase exchange;
    exchange.setDatabaseFile(makeExchangeFile("twice.sqlite", {}));
    exchange.Connect();
    EXPECT_NO_THROW(CreateExportTables(exchange));

    const qint64 id =
        insertFullRecipe({{"Name", "Soup"}, {"Description", ""}, {"Category", "Lunch"}});
    try {
        // id + 1 does not exist; the Categories check below shows nothing was written before the
        // error.
        ExportRecipeData(exchange, db(), id + 1);
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message, "Recipe not found");
    }
    EXPECT_EQ(column(exchange, "SELECT COUNT(*) FROM Categories"), QStringList{"0"});

    ExportRecipeData(exchange, db(), id);
    try {
        // Exporting the same recipe again into the same file collides on Recipes.id and leaves a
        // single Lunch row.
        ExportRecipeData(exchange, db(), id);
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message, "Failed to export recipe: UNIQUE constraint failed: Recipes.id");
    }
    EXPECT_EQ(column(exchange, "SELECT Category FROM Categories"), QStringList{"Lunch"});
}

TEST_F(ExportTest, WhatTheImportWouldRefuseIsNeverExported)
{
    const int cap = SQLiteDatabase::UntrustedValueLimit;
    const QString refused = QStringLiteral("Error exporting recipe: The recipe holds a value "
                                           "longer than 4 MiB, which no import accepts; nothing "
                                           "was exported.");
    // A value of exactly cap bytes is exported and imported again; one byte more is refused, in
    // any column.
    const struct {
        const char* column;
        QString value;
        bool exported;
    } cases[] = {
        {"Instructions", QString(cap, u'x'), true},
        {"Instructions", QString(cap + 1, u'x'), false},
        // The cap counts bytes: half as many two-byte characters and one more.
        {"Ingredients", QString(cap / 2 + 1, u'\u00e9'), false},
        {"Category", QString(cap + 1, u'x'), false},
    };
    for (const auto& c : cases) {
        // The trace label is the column followed by the character count.
        SCOPED_TRACE(c.column + std::to_string(c.value.size()));
        db().ExecuteSQL("DELETE FROM Recipes");
        const qint64 id = insertFullRecipe(
            {{"Name", "Big"}, {"Description", ""}, {QString::fromLatin1(c.column), c.value}});
        // Rewritten each case, so a refusal can be seen to leave the earlier file whole.
        writeBytes(target(), "earlier file");
        dialogs->messages.clear();
        exportRecipe(id, target());
        if (!c.exported) {
            EXPECT_EQ(dialogs->messages, QStringList{refused});
            EXPECT_EQ(fileBytes(target()), "earlier file");
            continue;
        }
        EXPECT_EQ(dialogs->messages, QStringList{"Recipe exported successfully to:\nPie.sqlite"});
        // An exported value must also pass the import, with the same cap.
        importFile(target());
        EXPECT_EQ(dialogs->messages.takeLast(), "Recipe \"Big\" imported successfully!");
    }
}
