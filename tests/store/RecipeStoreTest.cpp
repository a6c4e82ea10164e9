/*
 * Runs RecipeStore against a real SQLite file in a temporary folder. It checks how each insert
 * path stores the four number columns, how an update keeps chosen columns, how summaries are
 * listed and filtered, and that awkward text survives a round trip. Before each test the fixture
 * creates the database and runs the first schema statement. stored() reads one column's SQLite
 * type and quoted value from the single row, and listed() gathers summaries through the store's
 * visitor.
 */
#include "store/RecipeStore.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// These are the columns whose stored type depends on the insert path. The names must match the
// schema exactly, because stored() quotes them into SQL.
const QStringList kNumberColumns{"Time To Prepare", "Servings", "Difficulty Level", "Ratings"};

class RecipeStoreTest : public ::testing::Test {
protected:
    // The file is named before it is created, and the Recipes table must exist before any store
    // call.
    void SetUp() override
    {
        db.setDatabaseFile(temp.filePath("recipes.sqlite"));
        db.CreateDatabase();
        db.ExecuteSQL(RecipeSchema::createStatements().first());
    }

    // "typeof:quote" of the column in the only row, e.g. "integer:4" or "text:''".
    QString stored(const QString& column)
    {
        // The column names contain spaces, so they need double quotes to be read as identifiers.
        const QString quoted = u'"' + column + u'"';
        // typeof gives the storage class and quote gives the literal form, so integer 4 and text
        // '4' read differently. Only row 0 is read, so the table must hold exactly one row.
        return db
            .SelectSQL("SELECT typeof(" + quoted + ") || ':' || quote(" + quoted + ") FROM Recipes")
            .RowAt(0)
            .ColumnAt(0)
            .StringValue();
    }

    std::vector<RecipeSummary> listed(const std::optional<QString>& category, const QString& search)
    {
        std::vector<RecipeSummary> rows;
        // The callback runs once per row, and rows keep the order in which visitSummaries hands
        // them over.
        store.visitSummaries(category, search,
                             [&rows](const RecipeSummary& row) { rows.push_back(row); });
        return rows;
    }

    // Members are destroyed in reverse order, so store goes first, then db, and the folder holding
    // the file goes last.
    QTemporaryDir temp;
    platform::SQLiteDatabase db;
    // store holds db, so it must be declared after it.
    RecipeStore store{db};
};

// The same typed text goes into all four number fields, so every column of a case can be checked
// against one expected value.
Recipe recipeWithNumbers(const QString& typed)
{
    Recipe recipe;
    recipe.name = "Stew";
    recipe.prepTime = recipe.servings = recipe.difficulty = recipe.rating = typed;
    return recipe;
}
} // namespace

TEST_F(RecipeStoreTest, EachInsertStoresNumberColumnsItsOwnWay)
{
    // One row of the table: the typed text, then what each of the four insert paths stores for it,
    // in stored()'s "type:quote" form.
    struct Case {
        const char* typed;
        const char* fromEditor;
        const char* fromEditorFallback;
        const char* imported;
        const char* exported;
    };
    // "4.0" becomes integer 4 on three paths but empty text on the fallback. " 4" becomes NULL
    // from the editor but integer 4 on import and export. A number too big for 64 bits is stored
    // as real 1.0e+20.
    const Case cases[] = {
        {"4", "integer:4", "integer:4", "integer:4", "integer:4"},
        {"-3", "integer:-3", "integer:-3", "integer:-3", "integer:-3"},
        {"007", "integer:7", "integer:7", "integer:7", "integer:7"},
        {"2.5", "real:2.5", "text:''", "real:2.5", "real:2.5"},
        {"4.0", "integer:4", "text:''", "integer:4", "integer:4"},
        {"", "null:NULL", "text:''", "null:NULL", "null:NULL"},
        {" 4", "null:NULL", "text:''", "integer:4", "integer:4"},
        {"a few", "null:NULL", "text:''", "text:'a few'", "text:'a few'"},
        {"99999999999999999999", "real:1.0e+20", "text:''", "real:1.0e+20", "real:1.0e+20"},
    };
    using Insert = std::function<void(RecipeStore&, const Recipe&)>;
    // insertFromEditorFallback takes a function that yields the recipe, so the lambda captures a
    // copy of r and returns it.
    const std::pair<const char*, Insert> ways[] = {
        {"fromEditor", [](RecipeStore& s, const Recipe& r) { s.insertFromEditor(r); }},
        {"fromEditorFallback",
         [](RecipeStore& s, const Recipe& r) { s.insertFromEditorFallback([r] { return r; }); }},
        {"imported", [](RecipeStore& s, const Recipe& r) { s.insertImported(r); }},
        {"exported", [](RecipeStore& s, const Recipe& r) { s.insertExported(r); }},
    };
    for (const Case& c : cases) {
        const char* expected[] = {c.fromEditor, c.fromEditorFallback, c.imported, c.exported};
        for (size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE(std::string(ways[way].first) + " '" + c.typed + "'");
            // Each path inserts a fresh recipe built from the same typed text.
            ways[way].second(store, recipeWithNumbers(c.typed));
            for (const QString& column : kNumberColumns) {
                EXPECT_EQ(stored(column), expected[way]) << column.toStdString();
            }
            // The table is emptied after each path, so stored() always reads the one row that was
            // just inserted.
            db.ExecuteSQL("DELETE FROM Recipes");
        }
    }
}

TEST_F(RecipeStoreTest, StoresUpdatesListsAndDeletesRecipes)
{
    // Each number field holds "4", and the name and ingredients below include a quote and JSON.
    Recipe soup = recipeWithNumbers("4");
    soup.name = "Tom's Soup";
    soup.description = "Hearty";
    soup.ingredients = R"([{"name":"leek"}])";
    soup.category = "Dinner";
    store.insertFromEditor(soup);
    // A new row's id is positive; later finds and updates use it.
    const qint64 id = store.lastInsertedId();
    ASSERT_GT(id, 0);
    const std::optional<Recipe> found = store.find(id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Tom's Soup");
    EXPECT_EQ(found->ingredients, soup.ingredients);
    EXPECT_EQ(found->servings, "4");
    // The cuisine was never set, so it reads back as empty text.
    EXPECT_EQ(found->cuisine, "");

    // A kept column keeps what is stored, even when the stored text changed meanwhile.
    db.ExecuteSQL("UPDATE Recipes SET Description = 'Changed elsewhere'");
    Recipe edited = soup;
    edited.name = "Leek Soup";
    edited.description = "Never written";
    edited.servings = "";
    // Description is listed as kept, so the stored "Changed elsewhere" stays instead of "Never
    // written". The emptied servings is stored as NULL.
    store.update(edited, id, {RecipeColumnId::Description});
    const std::optional<Recipe> updated = store.readBack(id);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->name, "Leek Soup");
    EXPECT_EQ(updated->ingredients, soup.ingredients);
    EXPECT_EQ(store.find(id)->description, "Changed elsewhere");
    EXPECT_EQ(stored("Servings"), "null:NULL");

    // These rows are added directly: one with real servings 2.5, one with text servings, and one
    // with a lowercase name.
    db.ExecuteSQL("INSERT INTO Recipes (Name, Description, Servings, Category) VALUES "
                  "('apple pie', '', 2.5, 'Dessert'), ('Bread', '', 'a loaf', 'Dinner')");
    // The expected order is Bread, Leek Soup, apple pie, so the lowercase name comes after the
    // capitalised ones. Servings come back as stored: text, null or real.
    const std::vector<RecipeSummary> all = listed(std::nullopt, "");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Bread");
    EXPECT_EQ(all[0].servings, QVariant("a loaf"));
    EXPECT_EQ(all[1].name, "Leek Soup");
    EXPECT_EQ(all[1].id, id);
    EXPECT_TRUE(all[1].servings.isNull());
    EXPECT_EQ(all[2].name, "apple pie");
    EXPECT_EQ(all[2].servings, QVariant(2.5));
    // Category Dinner with search "e" matches Bread and Leek Soup. Searching "pie" within Dinner
    // finds nothing, because apple pie is a Dessert.
    const std::vector<RecipeSummary> filtered = listed(QString("Dinner"), "e");
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[1].name, "Leek Soup");
    EXPECT_TRUE(listed(QString("Dinner"), "pie").empty());

    store.remove(id);
    EXPECT_FALSE(store.find(id));
    // Two inserted rows remain, and countNamed now finds no Leek Soup.
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.countNamed("Leek Soup"), 0);
    EXPECT_EQ(store.countNamed("Bread"), 1);
}

TEST_F(RecipeStoreTest, TextInStatementsIsStoredExactly)
{
    const QString nul(QChar(0));
    // Each text holds U+0000, quotes, backslashes, SQL-like text or U+FEFF. The 100000 NULs also
    // give a long statement.
    const QString texts[] = {
        nul,
        "B" + nul + "utter",
        "O'" + nul + "'Brien" + nul,
        nul + "'); DROP TABLE Recipes; --" + nul + "'",
        // Backslashes, which write a U+0000 in the statement, beside one and after one.
        "\\0" + nul + "\\1\\" + nul + "\\\\0\\",
        QString(100000, QChar(0)) + "'\\",
        // A leading U+FEFF is text, not a byte order mark.
        QChar(0xFEFF) + QStringLiteral("Pie"),
        QString(2, QChar(0xFEFF)),
    };
    // The statement's text is read in UTF-8 whatever the database stores its text in.
    for (const QString encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding.toStdString());
        platform::SQLiteDatabase database;
        database.setDatabaseFile(temp.filePath(encoding + ".sqlite"));
        database.CreateDatabase();
        database.ExecuteSQL("PRAGMA encoding = '" + encoding + "'");
        database.ExecuteSQL(RecipeSchema::createStatements().first());
        ASSERT_EQ(database.SelectSQL("PRAGMA encoding").RowAt(0).ColumnAt(0).StringValue(),
                  encoding);
        RecipeStore encoded(database);
        // One row is inserted, then rewritten with each text in turn.
        encoded.insertFromEditor(recipeWithNumbers("4"));
        const qint64 id = encoded.lastInsertedId();
        for (const QString& text : texts) {
            Recipe recipe = recipeWithNumbers("4");
            recipe.ingredients = text;
            // The kept set is empty, so each update writes this text into the ingredients.
            encoded.update(recipe, id, {});
            EXPECT_EQ(encoded.find(id)->ingredients, text) << text.left(20).toStdString();
        }
        // The updates changed the one row and never added any.
        EXPECT_EQ(encoded.count(), 1);
    }
}
