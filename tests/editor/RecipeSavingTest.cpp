/*
 * Tests the recipe editor's validation messages and focus, its Add, View and Edit modes, and the
 * two ways a new recipe is inserted. A SQLite authorizer callback, installed through refuseWith
 * and fed by a Refusals record, denies the chosen INSERT, BEGIN, COMMIT or last_insert_rowid() so
 * each fallback and error path runs. Each test clears the authorizer as soon as the click has been
 * handled, and TearDown clears it again before the base teardown. Helpers fill the form, count
 * recipes, read the newest row with the storage type of Servings, and store a fixed stew whose
 * rating is not a number.
 */
#include "EditorTest.h"
#include "app/App.h"
#include "browser/MainWindow.h"
#include "editor/RecipeCheck.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <sqlite3.h>

namespace {
// Refuses what the test names: INSERTs outside a transaction (the text way of saving),
// INSERTs inside one (the prepared way), BEGIN, COMMIT or last_insert_rowid().
struct Refusals {
    bool plainInsert = false;
    bool transactionInsert = false;
    bool begin = false;
    bool commit = false;
    bool lastId = false;
    // Set by refuseWith; refuse uses it to ask whether a transaction is open.
    sqlite3* db = nullptr;
};

// SQLite authorizer callback: for SQLITE_INSERT `a` is the table, for SQLITE_TRANSACTION it is the
// operation name, and for SQLITE_FUNCTION `b` is the function name; returning SQLITE_DENY makes
// preparing the statement fail with a "not authorized" error.
int refuse(void* data, int action, const char* a, const char* b, const char*, const char*)
{
    const auto* r = static_cast<Refusals*>(data);
    // sqlite3_get_autocommit returns zero while a transaction is open; the authorizer runs when
    // the statement is prepared, so this reflects the state at that moment.
    const bool inTransaction = !sqlite3_get_autocommit(r->db);
    const bool refused =
        (action == SQLITE_INSERT && std::strcmp(a, "Recipes") == 0 &&
         (inTransaction ? r->transactionInsert : r->plainInsert)) ||
        (action == SQLITE_TRANSACTION && ((r->begin && std::strcmp(a, "BEGIN") == 0) ||
                                          (r->commit && std::strcmp(a, "COMMIT") == 0))) ||
        (action == SQLITE_FUNCTION && r->lastId && std::strcmp(b, "last_insert_rowid") == 0);
    return refused ? SQLITE_DENY : SQLITE_OK;
}

class RecipeSavingTest : public EditorTest {
protected:
    // Clears any authorizer a failed test left installed so the base teardown's own SQL is not
    // refused; skipped when the app holds no database.
    void TearDown() override
    {
        if (App::instance()->db) {
            sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
        }
        EditorTest::TearDown();
    }
    void refuseWith(Refusals& refusals)
    {
        // SQLite keeps only the pointer, so refusals must outlive the authorizer; every caller
        // removes it before its local Refusals goes out of scope.
        refusals.db = db().Handle();
        sqlite3_set_authorizer(refusals.db, refuse, &refusals);
    }
    // txtServings1 takes the preparation time, as the validation messages tied to it show.
    void fill(RecipeWindow* editor, const QString& name, const QString& servings = "4",
              const QString& prepTime = "30")
    {
        editor->txtName->setText(name);
        editor->txtDescription->setPlainText("Hearty");
        editor->txtServings->setText(servings);
        editor->txtServings1->setText(prepTime);
        editor->txtInstructions->setPlainText("Simmer.");
    }
    qint64 recipeCount()
    {
        return db()
            .SelectSQL("SELECT COUNT(*) AS n FROM Recipes")
            .RowAt(0)
            .Column("n")
            .IntegerValue();
    }
    // typeof(Servings) is read alongside the row to tell how an empty servings field was stored by
    // each way of saving.
    platform::DatabaseRow lastRecipe()
    {
        return db()
            .SelectSQL("SELECT *, typeof(Servings) AS servingsType FROM Recipes ORDER BY id DESC "
                       "LIMIT 1")
            .RowAt(0);
    }
    // Stores writer-form ingredients and the text 'x' as Ratings, a value the rating popup cannot
    // select.
    qint64 storeRecipe(const QString& category = "Dinner")
    {
        db().ExecuteSQL(
            "INSERT INTO Recipes (Name, Description, Ingredients, Instructions, \"Time To "
            "Prepare\", Servings, \"Cuisine Type\", \"Cooking Method\", Category, \"Difficulty "
            "Level\", Ratings) VALUES ('Stew', 'Warm\nand thick', ?, 'Cook', 45, 4, '', '', ?, "
            "3, 'x')",
            {R"([{"id":0,"name":"Beef","quantity":"1\/2","unit":"kg"}])", category});
        return db().LastRowID();
    }
};
} // namespace

// Each case sets all four fields, so only the first failing rule reports; for example a blank
// description hides the bad "-5" time, and "+3", "1e5" or a non-ASCII digit count as not a number
// while "2.5" and an oversized integer count as not valid.
TEST_F(RecipeSavingTest, ValidationMessagesInTheirOrder)
{
    RecipeWindow* editor = openEditor("Add");
    const struct {
        const char* name;
        const char* description;
        const char* servings;
        const char* prepTime;
        const char* message; // "" when the form is accepted
    } cases[] = {
        {"  ", "", "x", "x", "Recipe name is required."},
        {"Soup", " \n ", "x", "-5", "Recipe description is required."},
        {"Soup", "Hot", "four", "x", "Servings must be a number."},
        {"Soup", "Hot", "2.5", "", "Servings must be a valid number."},
        {"Soup", "Hot", "99999999999999999999", "", "Servings must be a valid number."},
        {"Soup", "Hot", "0", "", "Servings must be a positive number."},
        {"Soup", "Hot", "-2", "", "Servings must be a positive number."},
        {"Soup", "Hot", "+3", "", "Servings must be a number."},
        {"Soup", "Hot", "1e5", "", "Servings must be a number."},
        {"Soup", "Hot", "٣", "", "Servings must be a number."},
        {"Soup", "Hot", " 4 ", "abc", "Preparation time must be a number."},
        {"Soup", "Hot", "", "1.5", "Preparation time must be a valid number."},
        {"Soup", "Hot", "", "-5", "Preparation time cannot be negative."},
        {"Soup", "Hot", " 4 ", " 0 ", ""},
        {"Soup", "Hot", "", "", ""},
    };
    // Indexed by problem->field, so checkRecipeInput's field numbering must follow this order:
    // name, description, servings, preparation time.
    QWidget* const focusFor[] = {editor->txtName, editor->txtDescription, editor->txtServings,
                                 editor->txtServings1};
    for (const auto& c : cases) {
        dialogs->messages.clear();
        editor->txtName->setText(QString::fromUtf8(c.name));
        editor->txtDescription->setPlainText(QString::fromUtf8(c.description));
        editor->txtServings->setText(QString::fromUtf8(c.servings));
        editor->txtServings1->setText(QString::fromUtf8(c.prepTime));
        // ValidateRecipe shows at most one message, expected empty when the case's message is "".
        const bool valid = editor->ValidateRecipe();
        EXPECT_EQ(valid, *c.message == 0) << c.servings << "/" << c.prepTime;
        EXPECT_EQ(dialogs->messages, valid ? QStringList() : QStringList(c.message))
            << c.servings << "/" << c.prepTime;
        if (!valid) {
            const auto problem =
                checkRecipeInput(c.name, QString::fromUtf8(c.description), c.servings, c.prepTime);
            EXPECT_EQ(editor->focusWidget(), focusFor[problem->field]) << c.message;
        }
    }
    EXPECT_EQ(editor->txtServings->text(), "");
    // Validating alone never stores a recipe.
    EXPECT_EQ(recipeCount(), 0);
}

TEST_F(RecipeSavingTest, AddStoresOnceRefreshesTheListAndCloses)
{
    RecipeWindow* editor = openEditor("Add");
    // The surrounding spaces are expected trimmed from the stored name.
    fill(editor, "  Tom's Soup ");
    // The "-1" id in column 0 is expected written as id 0, and the slash in the name escaped as
    // \/.
    editor->lstIngredients->addRow({"-1", "Salt/Pepper", "1", "pinch"});
    // Row index 2 is expected stored as difficulty 3.
    editor->popDifficulty->setSelectedRowIndex(2);
    const QPointer<RecipeWindow> open = editor;
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(open);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    ASSERT_EQ(recipeCount(), 1);
    const platform::DatabaseRow row = lastRecipe();
    EXPECT_EQ(row.Column("Name").StringValue(), "Tom's Soup");
    EXPECT_EQ(row.Column("Ingredients").StringValue(),
              R"([{"id":0,"name":"Salt\/Pepper","quantity":"1","unit":"pinch"}])");
    EXPECT_EQ(row.Column("Difficulty Level").IntegerValue(), 3);
    // An untouched rating popup stores 1, and an untouched category stores an empty string rather
    // than NULL.
    EXPECT_EQ(row.Column("Ratings").IntegerValue(), 1);
    EXPECT_EQ(row.Column("Category").StringValue(), "");
    EXPECT_FALSE(row.Column("Category").IsNull());
    EXPECT_EQ(MainWindow::instance()->lstRecipes->rowCount(), 1);
    // The text way embeds the name in the SQL with its apostrophe doubled, which is what this
    // pattern looks for in the log.
    const qsizetype direct =
        log.indexOf(QRegularExpression("^Direct SQL: INSERT .*'Tom''s Soup'.*"));
    ASSERT_GE(direct, 0);
    // The ingredients JSON is logged just before the INSERT, and the id read just after it; 26 is
    // the length of the prefix.
    EXPECT_EQ(log.at(direct - 1).left(26), "Created ingredients JSON: ");
    EXPECT_TRUE(log.at(direct + 1).startsWith("Last inserted ID: "));
    EXPECT_TRUE(log.contains(QRegularExpression("^Record verified with ID: \\d+$")));
}

TEST_F(RecipeSavingTest, BothWaysOfSavingAndTheirFailures)
{
    struct Case {
        const char* name;
        Refusals refusals;
        qint64 rows; // stored afterwards
        bool closes;
        QStringList messages;
        const char* servingsType = nullptr; // how an empty servings field is stored
    };
    // The error text SQLite produces for a denied statement, shown by the editor after its prefix.
    const QString denied = "Error saving recipe: not authorized";
    const Case cases[] = {
        {"text way", {}, 1, true, {}, "null"},
        {"text INSERT refused: prepared way", {.plainInsert = true}, 1, true, {denied}, "text"},
        {"both refused",
         {.plainInsert = true, .transactionInsert = true},
         0,
         false,
         {denied, denied}},
        {"BEGIN refused",
         {.plainInsert = true, .begin = true},
         0,
         false,
         {denied, denied},
         nullptr},
        {"COMMIT refused",
         {.plainInsert = true, .commit = true},
         0,
         false,
         {denied, denied},
         nullptr},
        {"read-back refused: stored once",
         {.lastId = true},
         1,
         true,
         {denied + " to use function: last_insert_rowid"},
         "null"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty Recipes table so rows counts only this case's insert.
        db().ExecuteSQL("DELETE FROM Recipes");
        dialogs->messages.clear();
        RecipeWindow* editor = openEditor("Add");
        fill(editor, "Soup", "");
        // A mutable copy, since refuseWith writes the database handle into it.
        Refusals refusals = c.refusals;
        refuseWith(refusals);
        const QPointer<RecipeWindow> open = editor;
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        processEvents();
        // Removed before the checks so their own SELECTs are not refused.
        sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
        EXPECT_EQ(recipeCount(), c.rows) << c.name;
        EXPECT_EQ(open.isNull(), c.closes) << c.name;
        EXPECT_EQ(dialogs->messages, c.messages) << c.name;
        // No failure path may leave a BEGIN without its COMMIT or ROLLBACK.
        EXPECT_TRUE(sqlite3_get_autocommit(db().Handle())) << c.name << ": transaction left open";
        if (c.servingsType) {
            EXPECT_EQ(lastRecipe().Column("servingsType").StringValue(), c.servingsType) << c.name;
        }
        // An editor left open by a failure must still hold the typed name, then it is closed so
        // the next case can open another.
        if (open) {
            EXPECT_EQ(open->txtName->text(), "Soup");
            open->close();
            processEvents();
        }
    }
}

TEST_F(RecipeSavingTest, ViewLoadsEveryFieldIntoALockedForm)
{
    db().ExecuteSQL("INSERT INTO Method (\"Cooking Method\") VALUES ('Pit roast')");
    const qint64 id = storeRecipe();
    // The stored method differs only in case from a Method entry, and difficulty 11 is out of
    // range.
    db().ExecuteSQL(
        "UPDATE Recipes SET \"Cooking Method\" = 'PIT ROAST', \"Difficulty Level\" = 11 "
        "WHERE id = ?",
        {id});
    RecipeWindow* editor = openEditor("View", id);
    EXPECT_EQ(editor->windowTitle(), "Pantrelle - View");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->txtName->text(), "Stew");
    EXPECT_EQ(editor->txtDescription->toPlainText(), "Warm\nand thick");
    EXPECT_EQ(editor->txtServings->text(), "4");
    EXPECT_EQ(editor->txtServings1->text(), "45");
    EXPECT_EQ(editor->lstIngredients->cellTextAt(0, 2), "1/2");
    EXPECT_EQ(editor->popCategoryFilter->currentText(), "Dinner");
    // The stored method is shown as the Method entry matching it without regard to case.
    EXPECT_EQ(editor->popCookingMethod->currentText(), "Pit roast");
    // The out-of-range difficulty and the unreadable 'x' rating both fall back to index 0; the
    // rating failure is logged.
    EXPECT_EQ(editor->popDifficulty->selectedRowIndex(), 0);
    EXPECT_EQ(editor->popRating->selectedRowIndex(), 0);
    EXPECT_TRUE(log.contains("Error setting rating: Not a whole number: x"));
    EXPECT_TRUE(log.contains("Loaded ingredients JSON"));
    EXPECT_TRUE(editor->txtName->isReadOnly() && editor->txtInstructions->isReadOnly());
    EXPECT_FALSE(editor->popRating->isEnabled());
    EXPECT_FALSE(editor->btnCancel->isVisible() || editor->btnAddIngredient->isVisible());
    EXPECT_TRUE(editor->btnOK->isVisible() && editor->btnAI->isVisible());

    // Deleting the row before OK shows that View mode writes nothing: it closes with no error
    // message.
    db().ExecuteSQL("DELETE FROM Recipes");
    const QPointer<RecipeWindow> open = editor;
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(open);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(RecipeSavingTest, EditUpdatesTheRecipeItOpenedWith)
{
    // The category named here is absent from Categories, yet the popup still shows it and it is
    // written back unchanged.
    const qint64 stew = storeRecipe("Gone category");
    const qint64 other = storeRecipe();
    RecipeWindow* editor = openEditor("Edit", stew);
    EXPECT_EQ(editor->popCategoryFilter->currentText(), "Gone category");
    // The browser's current id is moved to another recipe after the editor opened; the update must
    // still go to the recipe the editor loaded.
    MainWindow::instance()->EditRecipeID = other;
    // Quotes, a comment marker, a semicolon and a backslash must be stored literally, with only
    // the outer spaces trimmed.
    editor->txtName->setText(" Granny's \"Stew\" -- ; DROP TABLE Recipes; \\ ");
    // " 007 " is stored as the integer 7, and the empty time field as NULL.
    editor->txtServings->setText(" 007 ");
    editor->txtServings1->setText("");
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(RecipeWindow::openInstance());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    const platform::DatabaseRow row =
        db().SelectSQL("SELECT * FROM Recipes WHERE id = ?", {stew}).RowAt(0);
    EXPECT_EQ(row.Column("Name").StringValue(), "Granny's \"Stew\" -- ; DROP TABLE Recipes; \\");
    EXPECT_EQ(row.Column("Servings").IntegerValue(), 7);
    EXPECT_TRUE(row.Column("Time To Prepare").IsNull());
    EXPECT_EQ(row.Column("Category").StringValue(), "Gone category");
    EXPECT_EQ(row.Column("Ingredients").StringValue(),
              R"([{"id":0,"name":"Beef","quantity":"1\/2","unit":"kg"}])");
    EXPECT_EQ(db().SelectSQL("SELECT Name FROM Recipes WHERE id = ?", {other})
                  .RowAt(0)
                  .Column("Name")
                  .StringValue(),
              "Stew");
    EXPECT_TRUE(log.contains("Recipe name verified as updated"));

    // A recipe deleted while its editor is open is not created again.
    editor = openEditor("Edit", other);
    db().ExecuteSQL("DELETE FROM Recipes WHERE id = ?", {other});
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    // The update touches no row, so the editor reports it, inserts nothing and stays open.
    EXPECT_EQ(dialogs->messages, QStringList("Recipe appears to have not been updated. Please "
                                             "check database connection and try again."));
    EXPECT_EQ(recipeCount(), 1);
    EXPECT_EQ(RecipeWindow::openInstance(), editor);

    QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(RecipeWindow::openInstance());
}

TEST_F(RecipeSavingTest, AMissingRecipeClosesTheEditorBeforeItIsShown)
{
    // The window never becomes visible; the returned pointer is not used after the error.
    RecipeWindow* editor = openEditor("Edit", 999);
    EXPECT_EQ(dialogs->messages, QStringList("Recipe with ID 999 not found."));
    EXPECT_FALSE(RecipeWindow::openInstance());
    Q_UNUSED(editor);
    // Loading stops right after the SELECT, so these are the last two log lines.
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"Loading recipe ID: 999", "SQL: SELECT * FROM Recipes WHERE id = 999"}));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible() && qobject_cast<RecipeWindow*>(widget));
    }
}

TEST_F(RecipeSavingTest, AwkwardTextsStoreExactlyBothWays)
{
    // Quotes, a comment marker, SQL text, a control character, a tab, accented and non-BMP
    // characters must all store exactly through both the text way and the prepared way.
    const QString awkward = QStringLiteral("O'Brien \"quoted\" \\ -- ; DELETE FROM Recipes; ") +
                            QChar(1) + QChar(9) + QStringLiteral(" Crème ½ 😀");
    const QString longInstructions = QString(100000, u'x');
    // The first pass uses the text way; the second denies the plain INSERT so the prepared way
    // stores the row.
    for (const bool prepared : {false, true}) {
        db().ExecuteSQL("DELETE FROM Recipes");
        RecipeWindow* editor = openEditor("Add");
        fill(editor, awkward);
        editor->txtInstructions->setPlainText(longInstructions);
        editor->lstIngredients->addRow({"-1", awkward, "1", awkward});
        // A category typed in as a new popup row, selected as the last row.
        editor->popCategoryFilter->addRow(awkward);
        editor->popCategoryFilter->setSelectedRowIndex(editor->popCategoryFilter->rowCount() - 1);
        Refusals refusals;
        refusals.plainInsert = prepared;
        refuseWith(refusals);
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        processEvents();
        sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
        ASSERT_EQ(recipeCount(), 1) << prepared;
        const platform::DatabaseRow row = lastRecipe();
        EXPECT_EQ(row.Column("Name").StringValue(), awkward.trimmed());
        EXPECT_EQ(row.Column("Category").StringValue(), awkward);
        EXPECT_EQ(row.Column("Instructions").StringValue(), longInstructions);
        // The ingredients text is parsed back so the name is compared after JSON escaping is
        // undone.
        const IngredientsReading ingredients =
            readIngredientsText(row.Column("Ingredients").StringValue());
        ASSERT_EQ(ingredients.rows.size(), 1);
        EXPECT_EQ(ingredients.rows[0].name, awkward);
    }
    // At least one category row must exist once both saves have run.
    EXPECT_GT(
        db().SelectSQL("SELECT COUNT(*) AS n FROM Categories").RowAt(0).Column("n").IntegerValue(),
        0);
}
