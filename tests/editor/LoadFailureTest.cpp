/*
 * Checks how the recipe editor behaves when one of its loading queries fails. Each case hides one
 * table by renaming it to Away. It then opens the editor in Edit, View or Add mode and checks the
 * single message the stub dialogs collected and whether a window stays shown. After renaming the
 * table back, it checks that storedBytes of the stored recipe has not changed. A second test holds
 * an exclusive transaction on a separate connection to the same file, so the first load step fails
 * with a lock. It then opens the same recipe again after the lock is released and presses OK.
 */
#include "EditorTest.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {
class LoadFailureTest : public EditorTest {
protected:
    // Inserts one fully filled recipe whose Ingredients column is a one-row JSON array bound
    // through the placeholder, and returns its row id so every case opens the same stored row.
    qint64 storeRecipe()
    {
        db().ExecuteSQL(
            "INSERT INTO Recipes (Name, Description, Ingredients, Instructions, \"Time To "
            "Prepare\", Servings, \"Cuisine Type\", \"Cooking Method\", Category, \"Difficulty "
            "Level\", Ratings) VALUES ('Stew', 'Warm', ?, 'Cook', 45, 4, 'Thai', 'Bake', "
            "'Dinner', 3, 8)",
            {R"([{"id":0,"name":"Beef","quantity":"1","unit":"kg"}])"});
        return db().LastRowID();
    }
    // Scans every top-level widget instead of asking openInstance, so a failed editor that was
    // still left visible would be caught here.
    static bool editorShown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<RecipeWindow*>(widget) && widget->isVisible()) {
                return true;
            }
        }
        return false;
    }
};
} // namespace

TEST_F(LoadFailureTest, AFailedStepIsReportedOnceAndAStoredRecipeIsNeverOverwritten)
{
    // Each entry pairs the one table to hide with the exact text the editor must show when its
    // query for that table fails.
    const struct {
        const char* table;
        const char* message;
    } steps[] = {
        {"Categories", "Error loading categories: no such table: Categories"},
        {"Method", "Error loading cooking methods: no such table: Method"},
        {"Cuisine", "Error loading cuisines: no such table: Cuisine"},
        {"Recipes", "Error loading recipe: no such table: Recipes"},
    };
    const qint64 id = storeRecipe();
    // Taken once; every mode of every step must leave the row byte for byte equal to this
    // snapshot.
    const QStringList before = storedBytes(id);
    for (const auto& step : steps) {
        for (const char* mode : {"Edit", "View", "Add"}) {
            SCOPED_TRACE(std::string(step.table) + " " + mode);
            const QString table = QString::fromLatin1(step.table);
            // Only one table is away at a time, so exactly one load step can fail per open.
            db().ExecuteSQL("ALTER TABLE " + table + " RENAME TO Away");
            // Cleared per open, so the comparison below sees only the messages of this one
            // attempt.
            dialogs->messages.clear();
            const QPointer<RecipeWindow> editor = openEditor(mode, id);
            const bool adding = QString::fromLatin1(mode) == "Add";
            // A new recipe loads no stored row, so the recipe table is not a step of its.
            const bool loadsTable = !adding || table != "Recipes";
            EXPECT_EQ(dialogs->messages, loadsTable ? QStringList(step.message) : QStringList());
            // Only Add keeps its window after a failed step, while Edit and View leave no editor
            // shown and no open instance.
            EXPECT_EQ(editorShown(), adding);
            EXPECT_EQ(RecipeWindow::openInstance() != nullptr, adding);
            // The QPointer is null once a failed editor has deleted itself, so close is called
            // only on a window still alive.
            if (editor) {
                editor->close();
            }
            // Lets pending close and deletion events run before the table is renamed back and the
            // row compared.
            processEvents();
            db().ExecuteSQL("ALTER TABLE Away RENAME TO " + table);
            EXPECT_EQ(storedBytes(id), before);
        }
    }
}

TEST_F(LoadFailureTest, AnotherProgramsLockClosesTheEditorAfterOneMessage)
{
    const qint64 id = storeRecipe();
    const QStringList before = storedBytes(id);
    // A second connection to the same file; BEGIN EXCLUSIVE makes the editor's reads fail with
    // database is locked until the ROLLBACK below.
    platform::SQLiteDatabase other;
    other.setDatabaseFile(db().DatabaseFile());
    other.Connect();
    other.ExecuteSQL("BEGIN EXCLUSIVE");
    openEditor("Edit", id);
    EXPECT_EQ(dialogs->messages, QStringList("Error loading categories: database is locked"));
    EXPECT_FALSE(RecipeWindow::openInstance());
    EXPECT_FALSE(editorShown());
    // The recipe-load log line is absent, so loading stopped at the failed categories step and
    // never reached the recipe.
    EXPECT_FALSE(log.contains("Loading recipe ID: " + QString::number(id)));
    other.ExecuteSQL("ROLLBACK");

    // Once the lock is gone the same recipe opens and OK leaves it as it was.
    RecipeWindow* editor = openEditor("Edit", id);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txtName->text(), "Stew");
    // OK with nothing changed must close the editor, add no second message and leave the stored
    // bytes as they were.
    editor->btnOK_Pressed();
    processEvents();
    EXPECT_FALSE(RecipeWindow::openInstance());
    EXPECT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(storedBytes(id), before);
}
