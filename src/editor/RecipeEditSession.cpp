/*
 * Holds the editor's mode and recipe id and saves the form's recipe through RecipeStore. open sets
 * the mode and clears what the last load remembered, and rememberLoaded records the stored row and
 * the values the form showed. input reads the form and marks every column whose shown value is
 * unchanged as kept, giving it the stored value. store picks the path by mode: Add tries the
 * alternative insert first and falls back to SaveNewRecipe only when that returns false, while
 * Edit updates the row. Each path reads the row back and reports in message boxes and DebugLog,
 * and recipeStored is emitted only when a save succeeds.
 */
#include "editor/RecipeEditSession.h"

#include "app/DatabaseAccess.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "store/RecipeStore.h"

using base::DatabaseException;
using base::DebugLog;
using base::RuntimeException;
using platform::Dialogs;

namespace {
platform::SQLiteDatabase* reachRecipeDatabase()
{
    return databaseOrReport({QStringLiteral("Database connection error: "),
                             QStringLiteral("Database is not available")});
}

// Finds the row the INSERT just stored. False only when the id it reports has no row.
bool confirmNewRecipe(RecipeStore& store)
{
    const qint64 newId = store.lastInsertedId();
    // An id of 0 or less means the store could not report the new row. Because the INSERT has
    // already run, true is still returned, and store does not save the recipe a second time.
    if (newId <= 0) {
        DebugLog(QStringLiteral("ERROR: Could not get last inserted ID"));
        Dialogs::instance().messageBox(
            QStringLiteral("Could not verify if recipe was saved. Please check the recipe list."));
        return true;
    }
    const std::optional<Recipe> stored = store.readBack(newId);
    // This false return makes store go on to SaveNewRecipe.
    if (!stored) {
        DebugLog(QStringLiteral("ERROR: Record verification failed - ID not found in database"));
        Dialogs::instance().messageBox(QStringLiteral(
            "Recipe appears to have not been saved. Please check database connection and try "
            "again."));
        return false;
    }
    try {
        // A failure to read the ingredients is only logged. The save still counts as confirmed.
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
    QString storedName;
    try {
        // If reading the name throws, storedName stays empty, and reportUpdatedName then warns
        // unless the typed name was empty too.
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

// A stored name other than the typed one still counts as updated, with a warning.
void reportUpdatedName(const QString& storedName, const QString& typedName)
{
    // Letter case is ignored, so "Pancakes" stored against "pancakes" typed counts as a match.
    if (storedName.compare(typedName, Qt::CaseInsensitive) == 0) {
        DebugLog(QStringLiteral("Recipe name verified as updated"));
        return;
    }
    DebugLog(QStringLiteral("WARNING: Recipe found but name doesn't match - expected '") +
             typedName + QStringLiteral("' but got '") + storedName + u'\'');
    Dialogs::instance().messageBox(QStringLiteral(
        "Recipe appears to have been updated, but some fields may not have been saved "
        "correctly."));
}
} // namespace

RecipeEditSession::Mode RecipeEditSession::modeNamed(const QString& name)
{
    // The mode name is matched without regard to letter case, so "edit" gives Edit. An unknown
    // name or "" gives None.
    const std::pair<const char*, Mode> modes[] = {
        {"Add", Mode::Add}, {"Edit", Mode::Edit}, {"View", Mode::View}};
    for (const auto& [text, mode] : modes) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            return mode;
        }
    }
    return Mode::None;
}

void RecipeEditSession::open(Mode mode, qint64 recipeId)
{
    m_mode = mode;
    m_recipeId = recipeId;
    // Clearing the loaded recipe and values stops an earlier recipe's columns from being kept. In
    // Add mode nothing is remembered, so input keeps no columns.
    m_loaded = Recipe{};
    m_loadedValues.clear();
}

bool RecipeEditSession::showsStoredRecipe() const
{
    return m_mode == Mode::Edit || m_mode == Mode::View;
}

bool RecipeEditSession::storesForm() const
{
    return m_mode == Mode::Add || m_mode == Mode::Edit;
}

std::optional<std::vector<Recipe>> RecipeEditSession::loadStoredRecipe(qint64 recipeId)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return std::nullopt;
    }
    const QString id = QString::number(recipeId);
    DebugLog(QStringLiteral("Loading recipe ID: ") + id);
    try {
        std::vector<Recipe> rows = RecipeStore(*db).loadForEditing(recipeId);
        if (rows.empty()) {
            Dialogs::instance().messageBox(QStringLiteral("Recipe with ID ") + id +
                                           QStringLiteral(" not found."));
            return std::nullopt;
        }
        return rows;
    } catch (const base::DatabaseException& e) {
        DebugLog(QStringLiteral("Database error loading recipe: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error loading recipe: ") + e.Message);
        return std::nullopt;
    }
}

void RecipeEditSession::rememberLoaded(const Recipe& stored,
                                       const QHash<RecipeColumnId, QVariant>& shown)
{
    // For kept columns to work, this has to be called after open and before store.
    m_loaded = stored;
    m_loadedValues = shown;
}

bool RecipeEditSession::store(const FormReader& readForm, int ingredientCount)
{
    bool stored = false;
    switch (m_mode) {
    case Mode::Add:
        // Because of the short-circuit, SaveNewRecipe runs only when the alternative returned
        // false.
        stored = SaveNewRecipeAlternative(readForm, ingredientCount) || SaveNewRecipe(readForm);
        break;
    case Mode::Edit:
        stored = UpdateRecipe(readForm);
        break;
    case Mode::View:
        // View returns true without emitting recipeStored, and None returns false.
        return true;
    case Mode::None:
        return false;
    }
    if (stored) {
        emit recipeStored();
    }
    return stored;
}

bool RecipeEditSession::SaveNewRecipeAlternative(const FormReader& readForm, int ingredientCount)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    DebugLog(QStringLiteral("Starting recipe save (alternative method)..."));
    DebugLog(QStringLiteral("Ingredient count: ") + QString::number(ingredientCount));
    // Once the INSERT has run the recipe is stored: whatever the read-back meets, saving it
    // a second way would store it twice.
    bool inserted = false;
    try {
        // Reading the form happens before the INSERT. An exception at that point leaves inserted
        // false, which lets store try SaveNewRecipe.
        const Recipe recipe = input(readForm).recipe;
        DebugLog(QStringLiteral("Created ingredients JSON: ") + recipe.ingredients);
        store.insertFromEditor(recipe);
        inserted = true;
        return confirmNewRecipe(store);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        // A DatabaseException thrown after the INSERT, for example from the read-back, returns
        // true, so store does not insert the recipe again.
        return inserted;
    }
}

bool RecipeEditSession::SaveNewRecipe(const FormReader& readForm)
{
    platform::SQLiteDatabase* db =
        databaseOrReport({QStringLiteral("Database connection error: "), std::nullopt});
    if (!db) {
        return false;
    }
    try {
        // The store gets a callable rather than a recipe, so the form is read only when the
        // fallback insert asks for it.
        RecipeStore(*db).insertFromEditorFallback(
            [this, &readForm] { return input(readForm).recipe; });
        return true;
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return false;
    }
}

bool RecipeEditSession::UpdateRecipe(const FormReader& readForm)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    DebugLog(QStringLiteral("Starting recipe update..."));
    // The form is read outside the try, so exceptions thrown while reading it are not caught here.
    const Input typed = input(readForm);
    DebugLog(QStringLiteral("Created ingredients JSON for update: ") + typed.recipe.ingredients);
    try {
        store.update(typed.recipe, m_recipeId, typed.keptColumns);
        const std::optional<Recipe> stored = store.readBack(m_recipeId);
        // A row missing after the update returns false, and no recipeStored is emitted.
        if (!stored) {
            DebugLog(QStringLiteral(
                "ERROR: Record verification failed - ID not found in database after update"));
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have not been updated. Please check database connection and "
                "try again."));
            return false;
        }
        // A mismatched name only warns. The update still returns true.
        reportUpdatedName(readBackUpdated(*stored, m_recipeId), typed.recipe.name);
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error updating recipe: ") + e.Message);
        return false;
    }
}

RecipeEditSession::Input RecipeEditSession::input(const FormReader& readForm) const
{
    const FormReading form = readForm();
    Input input{form.typed, {}};
    for (auto loaded = m_loadedValues.cbegin(); loaded != m_loadedValues.cend(); ++loaded) {
        // A column is kept when the form still shows what it showed at load time: servings shown
        // as "4" when loaded and still "4" is kept. A column the form no longer reports compares
        // as an empty QVariant.
        if (form.shown.value(loaded.key()) == loaded.value()) {
            input.keptColumns.insert(loaded.key());
        }
    }
    // A kept column holds its stored value, which the read-back compares, even where loading
    // had to change it to show it.
    for (const RecipeColumn& column : recipeColumns()) {
        if (input.keptColumns.contains(column.id)) {
            // The member pointer copies that column's field from the stored recipe over the typed
            // one.
            input.recipe.*column.field = m_loaded.*column.field;
        }
    }
    return input;
}
