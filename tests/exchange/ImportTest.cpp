/*
 * Tests how the import handles duplicate names, how renamed copies are named, how lookup values
 * are merged and what values end up stored. Imports go through importFile, whose answer is used
 * for the duplicate question. Results are read back with SQL and from the main window's recipe
 * list. The name helpers and the lookup merge are also called directly on the recipe database.
 */
#include "ExchangeTest.h"

#include "base/Exceptions.h"
#include "browser/MainWindow.h"
#include "exchange/ImportMerge.h"
#include "exchange/RecipeImportRecord.h"
#include "exchange/RecipeNames.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"

using Answer = platform::Dialogs::Answer;

namespace {
class ImportTest : public ExchangeTest {
protected:
    QString pieFile()
    {
        // A one-recipe exchange file whose Pie clashes with every earlier import of it.
        return makeExchangeFile("pie.sqlite",
                                {"INSERT INTO Recipes (id, Name, Description, Servings) "
                                 "VALUES (1, 'Pie', 'd', 4)"});
    }
    QStringList listedNames()
    {
        QStringList names;
        // Column 1 of the main window's recipe list holds the names, read in the order shown.
        const platform::ListBox* list = MainWindow::instance()->lstRecipes;
        for (int row = 0; row < list->rowCount(); ++row) {
            names << list->cellTextAt(row, 1);
        }
        return names;
    }
};
} // namespace

TEST_F(ImportTest, DuplicateQuestionImportsRenamesOrCancels)
{
    const QString file = pieFile();
    // The first import finds no Pie, so no question is asked and no answer is used.
    importFile(file);
    EXPECT_TRUE(dialogs->dialogs.empty());
    importFile(file, Answer::Alternate);
    importFile(file, Answer::Alternate);
    importFile(file, Answer::Action);

    // Each Rename takes the next free suffix, while Import Anyway keeps the name as it is.
    EXPECT_EQ(dialogs->messages, (QStringList{"Recipe \"Pie\" imported successfully!",
                                              "Recipe \"Pie (1)\" imported successfully!",
                                              "Recipe \"Pie (2)\" imported successfully!",
                                              "Recipe \"Pie\" imported successfully!"}));
    ASSERT_EQ(dialogs->dialogs.size(), 3u);
    const platform::Dialogs::MessageDialogSpec& question = dialogs->dialogs[0];
    EXPECT_EQ(question.icon, platform::Dialogs::QuestionIcon);
    EXPECT_EQ(question.actionCaption, "Import Anyway");
    EXPECT_TRUE(question.cancelVisible);
    EXPECT_TRUE(question.cancelCaption.isEmpty());
    EXPECT_TRUE(question.alternateVisible);
    EXPECT_EQ(question.alternateCaption, "Rename");
    EXPECT_EQ(question.message, "A recipe named \"Pie\" already exists.");
    EXPECT_EQ(question.explanation, "Do you want to import anyway (creating a duplicate), rename "
                                    "the imported recipe, or cancel?");
    EXPECT_EQ(column(db(), "SELECT Name FROM Recipes ORDER BY id"),
              (QStringList{"Pie", "Pie (1)", "Pie (2)", "Pie"}));
    // The list shows the names sorted, unlike the id order of the table above.
    EXPECT_EQ(listedNames(), (QStringList{"Pie", "Pie", "Pie (1)", "Pie (2)"}));

    // Cancel (closing the question counts the same): nothing written, list not rebuilt.
    insertRecipe("Added behind the list");
    // Taken after a direct insert that reaches the table without rebuilding the list, so the list
    // check below shows whether the cancelled import rebuilt it.
    const QByteArray before = databaseBytes();
    dialogs->messages.clear();
    importFile(file, Answer::Cancel);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(databaseBytes(), before);
    EXPECT_FALSE(listedNames().contains("Added behind the list"));

    // Cancelling the open dialog does nothing at all.
    trigger("FileImportARecipe");
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(databaseBytes(), before);
}

TEST_F(ImportTest, UniqueNamesCountFromOneAndMatchExactly)
{
    // The rows stored before the check, the name checked, whether it counts as existing, and the
    // name a rename gives.
    struct Case {
        QStringList stored;
        QString name;
        bool exists;
        QString unique;
    };
    // Suffixes count from 1 and take the first free number ("Soup (2)" alone gives "Soup (1)"), go
    // on past nine, and are appended to the whole name even when it already ends in one. Matching
    // is exact, so "soup" and "Soup " leave "Soup" free, yet the rename still gives "Soup (1)".
    const Case cases[] = {
        {{"Soup"}, "Soup", true, "Soup (1)"},
        {{"Soup", "Soup (1)", "Soup (2)"}, "Soup", true, "Soup (3)"},
        {{"Soup", "Soup (2)"}, "Soup", true, "Soup (1)"},
        {{"Soup (1)"}, "Soup (1)", true, "Soup (1) (1)"},
        {{"Soup", "Soup (1)", "Soup (2)", "Soup (3)", "Soup (4)", "Soup (5)", "Soup (6)",
          "Soup (7)", "Soup (8)", "Soup (9)"},
         "Soup",
         true,
         "Soup (10)"},
        {{"soup", "Soup "}, "Soup", false, "Soup (1)"},
        {{"Grandma's Pie"}, "Grandma's Pie", true, "Grandma's Pie (1)"},
        {{""}, "", true, " (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        db().ExecuteSQL("DELETE FROM Recipes");
        for (const QString& name : c.stored) {
            insertRecipe(name);
        }
        EXPECT_EQ(RecipeExistsByName(db(), c.name), c.exists);
        EXPECT_EQ(GetUniqueRecipeName(db(), c.name), c.unique);
    }

    // A name that cannot be checked is no free name.
    db().Close();
    clearLog();
    // Both helpers throw on a closed connection rather than report the name as free; the first
    // logged line names the existence check.
    EXPECT_THROW(RecipeExistsByName(db(), "Soup"), base::DatabaseException);
    EXPECT_THROW(GetUniqueRecipeName(db(), "Soup"), base::DatabaseException);
    EXPECT_EQ(log.first(), "Error checking if recipe exists: database is not connected");
}

TEST_F(ImportTest, LookupMergeAddsMissingValuesVerbatim)
{
    // The file's Cuisine table lacks the "Cuisine Type" column, and its Categories table mixes
    // case variants, an empty string, NULL, blanks and an apostrophe.
    const QString path =
        makeFile("lookups.sqlite",
                 {"CREATE TABLE Categories (Category)", "CREATE TABLE Cuisine (Kind)",
                  "CREATE TABLE Method (\"Cooking Method\")",
                  "INSERT INTO Categories VALUES ('Dessert'), ('dessert'), (''), (NULL), ('  '), "
                  "('Gran''s')",
                  "INSERT INTO Cuisine VALUES ('Nordic')",
                  "INSERT INTO Method VALUES ('Zap'), ('Zap'), ('Bake')"});
    platform::SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.connectReadOnlyUntrusted();
    ImportLookupData(file, db());

    // 'dessert' is added beside 'Dessert', the empty string and NULL get no line, and blanks are
    // kept as they are. Cuisine's error is logged, yet Method is still merged, adding the doubled
    // 'Zap' once.
    EXPECT_EQ(log, (QStringList{"Imported lookup value: dessert into Categories",
                                "Imported lookup value:    into Categories",
                                "Imported lookup value: Gran's into Categories",
                                "Error importing lookup table Cuisine: no such column: "
                                "Cuisine Type",
                                "Imported lookup value: Zap into Method"}));
    // Four rows: the three merged values plus 'Dessert', which was already stored since it has no
    // log line.
    EXPECT_EQ(column(db(), "SELECT COUNT(*) FROM Categories WHERE Category IN "
                           "('Dessert', 'dessert', '  ', 'Gran''s')"),
              QStringList{"4"});
    EXPECT_EQ(column(db(), "SELECT COUNT(*) FROM Method WHERE \"Cooking Method\" = 'Zap'"),
              QStringList{"1"});
}

TEST_F(ImportTest, StoredValuesAndInsertFailures)
{
    const QString path = makeExchangeFile(
        "values.sqlite",
        {"INSERT INTO Recipes (Name, Description, Ingredients, \"Time To Prepare\", Servings, "
         "Ratings, Category) VALUES ('', '', NULL, '45', 'many', NULL, 'Brand New')",
         "INSERT INTO Categories (Category) VALUES ('Brand New')"});
    importFile(path);
    EXPECT_EQ(dialogs->messages.takeLast(), "Recipe \"\" imported successfully!");
    // Empty texts stay text, and NULL Ingredients is stored as text. '45' in the time column
    // becomes an integer, 'many' servings are kept as given, and NULL Ratings stays null.
    EXPECT_EQ(column(db(), "SELECT typeof(Name) || typeof(Description) || typeof(Ingredients) "
                           "|| typeof(\"Time To Prepare\") || ':' || Servings || typeof(Ratings) "
                           "FROM Recipes"),
              QStringList{"texttexttextinteger:manynull"});

    // A key the record lacks reaches the caller as it is, before anything is written.
    RecipeImportRecord record;
    // Only Name is set, so any other field the import reads is missing.
    record.setValue("Name", "Partial");
    EXPECT_THROW(ImportRecipeToDatabase(db(), record), base::KeyNotFoundException);

    // A recipe table the insert does not fit: merged lookup values stay, no recipe is added.
    db().ExecuteSQL("DELETE FROM Categories WHERE Category = 'Brand New'");
    // Dropping the column makes the recipe insert fail after the lookup merge has run.
    db().ExecuteSQL("ALTER TABLE Recipes DROP COLUMN Ratings");
    // The recipe named "" from the first import still exists, so Action answers the duplicate
    // question.
    importFile(path, Answer::Action);
    EXPECT_EQ(dialogs->messages.takeLast(), "Error importing recipe: Failed to import recipe: "
                                            "table Recipes has no column named Ratings");
    // Only the first import's recipe remains, while the category deleted above was merged again.
    EXPECT_EQ(recipeCount(), 1);
    EXPECT_EQ(column(db(), "SELECT COUNT(*) FROM Categories WHERE Category = 'Brand New'"),
              QStringList{"1"});
}
