/*
 * Stores the editor's form in the recipe store in one of three ways: an INSERT followed by a
 * read-back, a prepared insert the store runs itself, or an update followed by a read-back and a
 * check of the stored name. Each reads the form through the given reader at its own step, and each
 * turns a DatabaseException into a message box. The boolean result tells whether the form's recipe
 * is now stored; a read-back failure that cannot prove the opposite counts as stored.
 */
#include "editor/RecipeSaving.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "store/RecipeStore.h"

using base::DatabaseException;
using base::DebugLog;
using base::RuntimeException;
using platform::Dialogs;

namespace {
// Finds the row the INSERT just stored. False only when the id it reports has no row.
bool confirmNewRecipe(RecipeStore& store)
{
    const qint64 newId = store.lastInsertedId();
    // Without a positive id the row cannot be looked up; since the INSERT has run, the user is
    // warned and the save still counts.
    if (newId <= 0) {
        DebugLog(QStringLiteral("ERROR: Could not get last inserted ID"));
        Dialogs::instance().messageBox(
            QStringLiteral("Could not verify if recipe was saved. Please check the recipe list."));
        return true;
    }
    const std::optional<Recipe> stored = store.readBack(newId);
    // Only a missing row for a known id counts as a failed save.
    if (!stored) {
        DebugLog(QStringLiteral("ERROR: Record verification failed - ID not found in database"));
        Dialogs::instance().messageBox(QStringLiteral(
            "Recipe appears to have not been saved. Please check database connection and try "
            "again."));
        return false;
    }
    // A stored ingredients text that cannot be read is only logged; the row exists, so the save
    // stands.
    try {
        DebugLog(QStringLiteral("Saved ingredients JSON: ") +
                 stored->value(RecipeColumnId::Ingredients));
    } catch (const RuntimeException& e) {
        DebugLog(QStringLiteral("Error reading saved ingredients: ") + e.Message);
    }
    DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(newId));
    return true;
}

// The stored name of the updated row, with the read-back's debug lines; "" when unreadable.
QString readBackUpdated(const Recipe& stored, qint64 id)
{
    // Stays empty when the name cannot be read, so the name comparison in updateStoredRecipe then
    // fails unless the typed name is empty too.
    QString storedName;
    try {
        storedName = stored.value(RecipeColumnId::Name);
        DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(id) +
                 QStringLiteral(", Name: ") + storedName);
        try {
            DebugLog(QStringLiteral("Updated ingredients JSON verified: ") +
                     stored.value(RecipeColumnId::Ingredients));
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error reading updated ingredients: ") + e.Message);
        }
    } catch (const RuntimeException& e) {
        DebugLog(QStringLiteral("Error verifying recipe name: ") + e.Message);
    }
    return storedName;
}
} // namespace

bool saveRecipeAsText(RecipeStore& store, int ingredientCount, const RecipeFormReader& readForm)
{
    DebugLog(QStringLiteral("Starting recipe save (alternative method)..."));
    DebugLog(QStringLiteral("Ingredient count: ") + QString::number(ingredientCount));
    // Once the INSERT has run the recipe is stored: whatever the read-back meets, saving it
    // a second way would store it twice.
    bool inserted = false;
    try {
        const Recipe recipe = readForm().recipe;
        DebugLog(QStringLiteral("Created ingredients JSON: ") + recipe.ingredients);
        store.insertFromEditor(recipe);
        // Set only after insertFromEditor returns: a DatabaseException from the insert returns
        // false, one thrown later by confirmNewRecipe returns true.
        inserted = true;
        return confirmNewRecipe(store);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return inserted;
    }
}

bool saveRecipePrepared(RecipeStore& store, const RecipeFormReader& readForm)
{
    try {
        // The store calls the reader itself, so the form is read at the store's own step of the
        // insert.
        store.insertFromEditorFallback([&readForm] { return readForm().recipe; });
        return true;
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return false;
    }
}

bool updateStoredRecipe(RecipeStore& store, qint64 id, const RecipeFormReader& readForm)
{
    DebugLog(QStringLiteral("Starting recipe update..."));
    // Read before the try: an exception from reading the form is not caught here.
    const RecipeInput input = readForm();
    DebugLog(QStringLiteral("Created ingredients JSON for update: ") + input.recipe.ingredients);
    try {
        store.update(input.recipe, id, input.keptColumns);
        const std::optional<Recipe> stored = store.readBack(id);
        if (!stored) {
            DebugLog(QStringLiteral(
                "ERROR: Record verification failed - ID not found in database after update"));
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have not been updated. Please check database connection and "
                "try again."));
            return false;
        }
        const QString storedName = readBackUpdated(*stored, id);
        // The comparison ignores letter case: a typed "Pasta" stored as "pasta" counts as
        // verified.
        if (storedName.compare(input.recipe.name, Qt::CaseInsensitive) == 0) {
            DebugLog(QStringLiteral("Recipe name verified as updated"));
        } else {
            DebugLog(QStringLiteral("WARNING: Recipe found but name doesn't match - expected '") +
                     input.recipe.name + QStringLiteral("' but got '") + storedName + u'\'');
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have been updated, but some fields may not have been saved "
                "correctly."));
        }
        // Reached also after a name mismatch: the row was found, so the update counts and the
        // editor may close.
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error updating recipe: ") + e.Message);
        return false;
    }
}
