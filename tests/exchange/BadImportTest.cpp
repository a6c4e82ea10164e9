/*
 * Imports a range of broken, odd or hostile outside files into the recipe database, one after
 * another. For each it checks the exact messages shown, an optional log line and what was stored.
 * The BadFile table pairs a maker, run with the fixture so it can reach its helpers, with the
 * expected outcome. The loop snapshots bytes and recipe count after the maker runs, then imports.
 * It then expects either one more recipe plus the case's stored check, or unchanged bytes. Cases
 * share one database in table order, so the second case imports what the first one added.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {
using Answer = platform::Dialogs::Answer;

// Messages for a file SQLite cannot open, a file lacking what an export needs, and a file holding
// an over-long value; cases compare against them exactly.
const QString kMalformed =
    QStringLiteral("Could not connect to import database: database disk image is malformed");
const QString kNotValid = QStringLiteral("The selected file is not a valid Pantrelle export file.");
const QString kTooLong =
    QStringLiteral("The selected file holds a value longer than 4 MiB; nothing was imported.");
// 5 << 20 is 5,242,880 characters, past the 4 MiB that kTooLong names.
const QString kOverLimit(5 << 20, u'x');

// name and description are pasted in as SQL, so callers pass quoted literals such as 'Pie'; the
// default gives the description 'd'.
QString recipeInsert(const QString& name, const QString& description = QStringLiteral("'d'"))
{
    return QStringLiteral("INSERT INTO Recipes (Name, Description) VALUES (%1, %2)")
        .arg(name, description);
}

// An outside file, the message the user must see (empty for none) and, when it imports,
// what the stored recipe must hold.
struct BadFile {
    const char* label;
    // make takes the fixture, declared ahead here, so lambdas outside the class can build files
    // with its helpers.
    std::function<QString(class BadImportTest&)> make;
    QString message;
    // An empty logLine skips the log check.
    QString logLine = {};
    // stored runs only when given and the import succeeds, with the new recipe's id.
    std::function<void(platform::SQLiteDatabase&, const QString& id)> stored = {};
};

// Makes helpers of its bases public so the case lambdas, which are not members, can call them.
class BadImportTest : public ExchangeTest {
public:
    using AppTest::dataPath;
    QString exchange(const QString& name, const QStringList& statements)
    {
        return makeExchangeFile(name, statements);
    }
    QString file(const QString& name, const QStringList& statements)
    {
        return makeFile(name, statements);
    }
    QString bytes(const QString& name, const QByteArray& content)
    {
        writeBytes(dataPath(name), content);
        return dataPath(name);
    }
    // An exchange file filled by statements with bound values.
    QString exchangeBound(const QString& name,
                          const std::vector<std::pair<QString, QVariantList>>& statements)
    {
        // Starts from an empty exchange file and runs each statement with its values bound, so
        // long or quoted text goes in without being pasted into SQL.
        const QString path = exchange(name, {});
        platform::SQLiteDatabase file;
        file.setDatabaseFile(path);
        file.Connect();
        for (const auto& [statement, values] : statements) {
            file.ExecuteSQL(statement, values);
        }
        return path;
    }
    using AppTest::insertRecipe;
    // A valid exchange file cut to the size (negative: that many bytes short).
    QString truncated(const QString& name, qint64 size)
    {
        const QString path = exchange(
            name, {recipeInsert("'Cut'"), "INSERT INTO Categories (Category) VALUES ('C')"});
        QFile file(path);
        // A negative size shortens by that many bytes: -1 on a file of N bytes leaves N - 1, while
        // 100 keeps only the SQLite header.
        file.resize(size < 0 ? file.size() + size : size);
        return path;
    }
    QString withoutTable(const QString& name, const QString& table)
    {
        // Builds a file with one recipe, then drops the named table from it.
        return exchange(name, {recipeInsert("'Pie'"), "DROP TABLE \"" + table + "\""});
    }
    QString storedText(platform::SQLiteDatabase& database, const QString& id, const QString& col)
    {
        return column(database, QStringLiteral("SELECT typeof(%1) || ':' || ifnull(%1, '') FROM "
                                               "Recipes WHERE id = %2")
                                    .arg(col, id))
            .value(0);
    }
};

QString success(const QString& name)
{
    // success("") gives the message for a recipe with an empty name.
    return QStringLiteral("Recipe \"") + name + QStringLiteral("\" imported successfully!");
}
} // namespace

TEST_F(BadImportTest, EveryFileGetsItsMessageOrACleanImport)
{
    // 1 Mi characters of é, a two-byte character in UTF-8, so the values are large and not plain
    // ASCII.
    const QString megabyte(1 << 20, u'\u00e9');
    // Text that would end a quoted literal and drop Recipes if it were pasted into SQL.
    const QString drop = QStringLiteral("'); DROP TABLE Recipes; --");
    // Truncating to the header or to 8192 bytes is malformed, while a one-byte shortfall still
    // imports. An empty file opens but lacks Recipes. The database itself imports because the
    // first case added Backed up to it.
    const BadFile cases[] = {
        {"our own backup file",
         [](BadImportTest& t) {
             // Runs before the loop's snapshot, so this insert is part of the baseline and the
             // import adds one copy.
             t.insertRecipe("Backed up", 4, "Lunch");
             QFile::copy(App::databasePath(), t.dataPath("backup.sqlite"));
             return t.dataPath("backup.sqlite");
         },
         success("Backed up")},
        {"the recipe database itself", [](BadImportTest&) { return App::databasePath(); },
         success("Backed up")},
        {"truncated to its header",
         [](BadImportTest& t) { return t.truncated("head.sqlite", 100); }, kMalformed},
        {"truncated after two pages",
         [](BadImportTest& t) { return t.truncated("half.sqlite", 8192); }, kMalformed},
        {"truncated by one byte", [](BadImportTest& t) { return t.truncated("byte.sqlite", -1); },
         success("Cut")},
        {"text file named .sqlite",
         [](BadImportTest& t) {
             // Ten bytes repeated 500 times give 5,000 bytes of text, which SQLite refuses as not
             // a database.
             return t.bytes("text.sqlite", QByteArray("just text\n").repeated(500));
         },
         "Could not connect to import database: file is not a database"},
        {"empty file", [](BadImportTest& t) { return t.bytes("empty.sqlite", {}); }, kNotValid,
         "Missing table: Recipes"},
        {"missing file", [](BadImportTest& t) { return t.dataPath("gone.sqlite"); },
         "Selected file does not exist."},
        {"no Recipes", [](BadImportTest& t) { return t.withoutTable("r.sqlite", "Recipes"); },
         kNotValid, "Missing table: Recipes"},
        {"no Categories", [](BadImportTest& t) { return t.withoutTable("c.sqlite", "Categories"); },
         kNotValid, "Missing table: Categories"},
        {"no Cuisine", [](BadImportTest& t) { return t.withoutTable("u.sqlite", "Cuisine"); },
         kNotValid, "Missing table: Cuisine"},
        {"no Method", [](BadImportTest& t) { return t.withoutTable("m.sqlite", "Method"); },
         kNotValid, "Missing table: Method"},
        {"lower-case tables",
         [](BadImportTest& t) {
             // Table names are matched with their exact case here, so lower-case tables count as
             // missing.
             return t.file("lower.sqlite",
                           {"CREATE TABLE recipes (Name, Description)",
                            "CREATE TABLE categories (Category)",
                            "CREATE TABLE cuisine (\"Cuisine Type\")",
                            "CREATE TABLE method (\"Cooking Method\")", recipeInsert("'Pie'")});
         },
         kNotValid, "Missing table: Recipes"},
        {"a view named Recipes",
         [](BadImportTest& t) {
             // A view named Recipes does not count as the table.
             return t.file("view.sqlite", {"CREATE TABLE Categories (Category)",
                                           "CREATE TABLE Cuisine (x)", "CREATE TABLE Method (x)",
                                           "CREATE VIEW Recipes AS SELECT 'Pie' AS Name"});
         },
         kNotValid, "Missing table: Recipes"},
        {"no recipe rows",
         [](BadImportTest& t) {
             // All four tables exist, but Recipes is empty.
             return t.exchange("norows.sqlite", {"INSERT INTO Categories (Category) VALUES ('X')"});
         },
         kNotValid, "No recipes found in import file"},
        {"no Name column",
         [](BadImportTest& t) {
             // The table checks pass; the import then fails on reading the Name column.
             return t.file("noname.sqlite", {"CREATE TABLE Recipes (Description)",
                                             "CREATE TABLE Categories (Category)",
                                             "CREATE TABLE Cuisine (\"Cuisine Type\")",
                                             "CREATE TABLE Method (\"Cooking Method\")",
                                             "INSERT INTO Recipes VALUES ('d')"});
         },
         "Error importing recipe: Column not found: Name"},
        {"missing optional and extra columns",
         [](BadImportTest& t) {
             // Servings is absent, Ingredients is NULL, Extra is unknown and Time To Prepare holds
             // '45'; the import still succeeds.
             return t.file("columns.sqlite",
                           {"CREATE TABLE Recipes (Name, Description, Ingredients, Instructions, "
                            "Extra, \"Time To Prepare\")",
                            "CREATE TABLE Categories (Category)",
                            "CREATE TABLE Cuisine (\"Cuisine Type\")",
                            "CREATE TABLE Method (\"Cooking Method\")",
                            "INSERT INTO Recipes VALUES ('Cols', 'd', NULL, 'i', 'x', '45')"});
         },
         success("Cols"),
         {},
         [](platform::SQLiteDatabase& db, const QString& id) {
             // The missing Servings is stored as NULL, the NULL Ingredients as text, and the time
             // is kept as 45.
             const auto row = db.SelectSQL("SELECT typeof(Servings), typeof(Ingredients), "
                                           "\"Time To Prepare\" FROM Recipes WHERE id = " +
                                           id);
             EXPECT_EQ(row.RowAt(0).ColumnAt(0).StringValue(), "null");
             EXPECT_EQ(row.RowAt(0).ColumnAt(1).StringValue(), "text");
             EXPECT_EQ(row.RowAt(0).ColumnAt(2).StringValue(), "45");
         }},
        {"NULL name",
         [](BadImportTest& t) {
             // Every value is NULL: the recipe imports under an empty name, announced as
             // success("").
             return t.file("nullname.sqlite",
                           {"CREATE TABLE Recipes (Name, Description, Ingredients, Instructions)",
                            "CREATE TABLE Categories (Category)",
                            "CREATE TABLE Cuisine (\"Cuisine Type\")",
                            "CREATE TABLE Method (\"Cooking Method\")",
                            "INSERT INTO Recipes VALUES (NULL, NULL, NULL, NULL)"});
         },
         success(""),
         {},
         [](platform::SQLiteDatabase& db, const QString& id) {
             // The NULL name is stored as text, not NULL.
             EXPECT_EQ(db.SelectSQL("SELECT typeof(Name) FROM Recipes WHERE id = " + id)
                           .RowAt(0)
                           .ColumnAt(0)
                           .StringValue(),
                       "text");
         }},
        {"1 MB values",
         [&megabyte](BadImportTest& t) {
             platform::SQLiteDatabase file;
             const QString path = t.exchange("big.sqlite", {});
             file.setDatabaseFile(path);
             file.Connect();
             // Two 1 Mi-character values in one recipe, and one more in Categories.
             file.ExecuteSQL(
                 "INSERT INTO Recipes (Name, Description, Ingredients) VALUES (?, ?, ?)",
                 {"Big", megabyte, megabyte});
             file.ExecuteSQL("INSERT INTO Categories (Category) VALUES (?)", {megabyte});
             return path;
         },
         success("Big"), "Lookup value longer than 255 characters not imported into Categories",
         [&megabyte](platform::SQLiteDatabase& db, const QString& id) {
             const auto row = db.SelectSQL("SELECT Description, Ingredients FROM Recipes "
                                           "WHERE id = " +
                                           id);
             // Recipe text of this size is kept whole; only the lookup value is left out, as the
             // log line says.
             EXPECT_TRUE(row.RowAt(0).ColumnAt(0).StringValue() == megabyte);
             EXPECT_TRUE(row.RowAt(0).ColumnAt(1).StringValue() == megabyte);
             EXPECT_EQ(
                 db.SelectSQL("SELECT COUNT(*) FROM Categories WHERE Category = ?", {megabyte})
                     .RowAt(0)
                     .ColumnAt(0)
                     .IntegerValue(),
                 0);
         }},
        {"lookup values of 255 and 256 characters",
         [](BadImportTest& t) {
             // 255 é's, and 256 with one more e: the first fits the 255-character lookup limit,
             // the second is one character over.
             const QString longest(255, u'\u00e9');
             const QString tooLong = longest + u'e';
             return t.exchangeBound(
                 "lookups.sqlite",
                 {{"INSERT INTO Recipes (Name, Description, Category, \"Cuisine Type\") "
                   "VALUES ('Lookups', '', ?, ?)",
                   {tooLong, longest}},
                  {"INSERT INTO Categories (Category) VALUES (?)", {tooLong}},
                  {"INSERT INTO Cuisine (\"Cuisine Type\") VALUES (?)", {longest}}});
         },
         success("Lookups"), "Lookup value longer than 255 characters not imported into Categories",
         [](platform::SQLiteDatabase& db, const QString& id) {
             const auto row = db.SelectSQL("SELECT length(Category), length(\"Cuisine Type\") "
                                           "FROM Recipes WHERE id = " +
                                           id);
             // The recipe keeps its 256-character Category text; only the Categories table refuses
             // it.
             EXPECT_EQ(row.RowAt(0).ColumnAt(0).IntegerValue(), 256);
             EXPECT_EQ(row.RowAt(0).ColumnAt(1).IntegerValue(), 255);
             // No long value reached Categories, and Cuisine's newest row holds the 255-character
             // value.
             EXPECT_EQ(db.SelectSQL("SELECT COUNT(*) FROM Categories WHERE length(Category) > 200")
                           .RowAt(0)
                           .ColumnAt(0)
                           .IntegerValue(),
                       0);
             EXPECT_EQ(db.SelectSQL("SELECT length(\"Cuisine Type\") FROM Cuisine ORDER BY id "
                                    "DESC LIMIT 1")
                           .RowAt(0)
                           .ColumnAt(0)
                           .IntegerValue(),
                       255);
         }},
        {"a recipe value over 4 MiB",
         [](BadImportTest& t) {
             // One 5,242,880-character Ingredients value trips the 4 MiB limit, and nothing is
             // imported.
             return t.exchangeBound("long.sqlite", {{"INSERT INTO Recipes (Name, Description, "
                                                     "Ingredients) VALUES ('Long', '', ?)",
                                                     {kOverLimit}}});
         },
         kTooLong, "Import file holds a value that is too long: string or blob too big"},
        {"a lookup value over 4 MiB",
         [](BadImportTest& t) {
             // The Categories row written before the over-long Method value is not kept either,
             // since the bytes must stay unchanged.
             return t.exchangeBound(
                 "longlookup.sqlite",
                 {{recipeInsert("'Pie'"), {}},
                  {"INSERT INTO Categories (Category) VALUES ('Merged before?')", {}},
                  {"INSERT INTO Method (\"Cooking Method\") VALUES (?)", {kOverLimit}}});
         },
         kTooLong},
        {"a generated recipe name over 4 MiB",
         [](BadImportTest& t) {
             // hex of a 3,000,000-byte zeroblob is 6,000,000 characters. With base the computed
             // Name reaches 6,000,001, over the 4,194,304 of 4 MiB, though no stored value is that
             // long.
             return t.file("genlong.sqlite",
                           {"CREATE TABLE Recipes (base, Name TEXT GENERATED ALWAYS AS "
                            "(hex(zeroblob(3000000)) || base), Description)",
                            "CREATE TABLE Categories (Category)",
                            "CREATE TABLE Cuisine (\"Cuisine Type\")",
                            "CREATE TABLE Method (\"Cooking Method\")",
                            "INSERT INTO Recipes (base, Description) VALUES ('x', 'd')"});
         },
         kTooLong, "Import file is damaged: string or blob too big"},
        {"a column over 4 MiB that the import does not read",
         [](BadImportTest& t) {
             // Photo is a column the import does not read, so its 5,242,880 characters do not stop
             // it.
             const QString path = t.file("extra.sqlite", RecipeSchema::createStatements() +
                                                             QStringList{"ALTER TABLE Recipes "
                                                                         "ADD COLUMN Photo"});
             platform::SQLiteDatabase file;
             file.setDatabaseFile(path);
             file.Connect();
             file.ExecuteSQL("INSERT INTO Recipes (Name, Description, Photo) VALUES "
                             "('Extra', '', ?)",
                             {kOverLimit});
             return path;
         },
         success("Extra")},
        {"a damaged Recipes page",
         [](BadImportTest& t) {
             const QString path = t.exchange("damaged.sqlite", {recipeInsert("'Pie'")});
             // Zeroing the record leaves a NULL Name, which the import reports as damage instead
             // of importing.
             zeroFirstRecipeRecord(path);
             return path;
         },
         kNotValid, "Import file is damaged: NULL value in Recipes.Name"},
        {"an index that disagrees with its table",
         [](BadImportTest& t) {
             const QString path = t.exchange("misindexed.sqlite", {recipeInsert("'Pie'")});
             // The Recipes row no longer matches index RecipeNames, and the import refuses the
             // file.
             indexDisagreeingWithItsTable(path);
             return path;
         },
         kNotValid, "Import file is damaged: row 1 missing from index RecipeNames"},
        {"quotes and SQL in every value",
         [&drop](BadImportTest& t) {
             platform::SQLiteDatabase file;
             const QString path = t.exchange("quotes.sqlite", {});
             file.setDatabaseFile(path);
             file.Connect();
             // Every value is bound, so the quotes and statements are stored as plain text,
             // including the Servings text.
             file.ExecuteSQL("INSERT INTO Recipes (Name, Description, Servings, Category) "
                             "VALUES (?, ?, ?, ?)",
                             {drop, "\"double\" ; 'single'", "1); DROP TABLE Recipes; --", drop});
             file.ExecuteSQL("INSERT INTO Categories (Category) VALUES (?)", {drop});
             file.ExecuteSQL("INSERT INTO Cuisine (\"Cuisine Type\") VALUES (?)", {"x' OR '1'='1"});
             return path;
         },
         success(drop),
         {},
         [&drop](platform::SQLiteDatabase& db, const QString& id) {
             const auto rows = db.SelectSQL("SELECT Name, Description, Servings, Category FROM "
                                            "Recipes WHERE id = " +
                                            id);
             const platform::DatabaseRow& row = rows.RowAt(0);
             EXPECT_EQ(row.ColumnAt(0).StringValue(), drop);
             EXPECT_EQ(row.ColumnAt(1).StringValue(), "\"double\" ; 'single'");
             EXPECT_EQ(row.ColumnAt(2).StringValue(), "1); DROP TABLE Recipes; --");
             EXPECT_EQ(row.ColumnAt(3).StringValue(), drop);
             // Lookup values that look like SQL are each found once, exactly as given.
             EXPECT_EQ(db.SelectSQL("SELECT COUNT(*) FROM Categories WHERE Category = ?", {drop})
                           .RowAt(0)
                           .ColumnAt(0)
                           .IntegerValue(),
                       1);
             EXPECT_EQ(db.SelectSQL("SELECT COUNT(*) FROM Cuisine WHERE \"Cuisine Type\" = ?",
                                    {"x' OR '1'='1"})
                           .RowAt(0)
                           .ColumnAt(0)
                           .IntegerValue(),
                       1);
         }},
        {"10,000 recipes",
         [](BadImportTest& t) {
             // A recursive query writes ids 1 to 10,000; the message names Recipe 1.
             return t.exchange("many.sqlite",
                               {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 10000) INSERT INTO Recipes (id, Name, Description) "
                                "SELECT i, 'Recipe ' || i, '' FROM n"});
         },
         success("Recipe 1")},
        {"triggers in the schema",
         [](BadImportTest& t) {
             // With triggers in the file that delete recipes or abort deletes, the import still
             // succeeds and adds one recipe.
             return t.exchange("trigger.sqlite",
                               {recipeInsert("'Trig'"),
                                "CREATE TRIGGER wipe AFTER INSERT ON Categories BEGIN "
                                "DELETE FROM Recipes; END",
                                "CREATE TRIGGER wipe2 BEFORE DELETE ON Recipes BEGIN "
                                "SELECT RAISE(ABORT, 'no'); END"});
         },
         success("Trig")},
        {"generated columns",
         [](BadImportTest& t) {
             // Name and Description are computed from base; the import reads the computed Name,
             // Gen x.
             return t.file("generated.sqlite",
                           {"CREATE TABLE Recipes (base TEXT, Name TEXT GENERATED ALWAYS AS "
                            "('Gen ' || base), Description TEXT GENERATED ALWAYS AS (upper(base)) "
                            "STORED, Ingredients, Instructions)",
                            "CREATE TABLE Categories (Category)",
                            "CREATE TABLE Cuisine (\"Cuisine Type\")",
                            "CREATE TABLE Method (\"Cooking Method\")",
                            "INSERT INTO Recipes (base) VALUES ('x')"});
         },
         success("Gen x")},
    };

    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.label);
        // The maker runs before the snapshot, so its own changes to the database are part of the
        // baseline.
        const QString path = c.make(*this);
        const QByteArray before = databaseBytes();
        const int count = recipeCount();
        dialogs->messages.clear();
        // Clearing the log leaves only this import's lines for the logLine check.
        clearLog();

        importFile(path);

        EXPECT_EQ(dialogs->messages, QStringList{c.message});
        if (!c.logLine.isEmpty()) {
            // On failure the whole log is printed.
            EXPECT_TRUE(log.contains(c.logLine)) << log.join(u'\n').toStdString();
        }
        // Only success messages start with Recipe followed by a quote, which is how this branch is
        // chosen.
        if (c.message.startsWith(QStringLiteral("Recipe \""))) {
            EXPECT_EQ(recipeCount(), count + 1);
            // The highest id is taken as the imported recipe's, which the stored check reads.
            const QString id = column(db(), "SELECT max(id) FROM Recipes").value(0);
            if (c.stored) {
                c.stored(db(), id);
            }
        } else {
            // A refused file leaves the database byte for byte unchanged.
            EXPECT_EQ(databaseBytes(), before);
        }
        // Every case, accepted or not, must leave an intact database.
        EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
    }
}
