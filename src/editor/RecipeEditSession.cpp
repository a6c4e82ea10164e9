#include "editor/RecipeEditSession.h"

#include "app/DatabaseAccess.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStore.h"

using base::DebugLog;
using platform::Dialogs;

namespace {
platform::SQLiteDatabase* reachRecipeDatabase()
{
    return databaseOrReport({QStringLiteral("Database connection error: "),
                             QStringLiteral("Database is not available")});
}
} // namespace

RecipeEditSession::Mode RecipeEditSession::modeNamed(const QString& name)
{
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
    m_loaded = stored;
    m_loadedValues = shown;
}

bool RecipeEditSession::store(const FormReader& readForm, int ingredientCount)
{
    bool stored = false;
    switch (m_mode) {
    case Mode::Add:
        stored = SaveNewRecipeAlternative(readForm, ingredientCount) || SaveNewRecipe(readForm);
        break;
    case Mode::Edit:
        stored = UpdateRecipe(readForm);
        break;
    case Mode::View:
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
    return saveRecipeAsText(store, ingredientCount, inputReader(readForm));
}

bool RecipeEditSession::SaveNewRecipe(const FormReader& readForm)
{
    platform::SQLiteDatabase* db =
        databaseOrReport({QStringLiteral("Database connection error: "), std::nullopt});
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    return saveRecipePrepared(store, inputReader(readForm));
}

bool RecipeEditSession::UpdateRecipe(const FormReader& readForm)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    return updateStoredRecipe(store, m_recipeId, inputReader(readForm));
}

RecipeFormReader RecipeEditSession::inputReader(const FormReader& readForm) const
{
    return [this, readForm] { return input(readForm()); };
}

RecipeInput RecipeEditSession::input(const FormReading& form) const
{
    RecipeInput input{form.typed, {}};
    for (auto loaded = m_loadedValues.cbegin(); loaded != m_loadedValues.cend(); ++loaded) {
        if (form.shown.value(loaded.key()) == loaded.value()) {
            input.keptColumns.insert(loaded.key());
        }
    }
    // A kept column holds its stored value, which the read-back compares, even where loading
    // had to change it to show it.
    for (const RecipeColumn& column : recipeColumns()) {
        if (input.keptColumns.contains(column.id)) {
            input.recipe.*column.field = m_loaded.*column.field;
        }
    }
    return input;
}
