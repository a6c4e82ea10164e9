#include "editor/RecipeSaving.h"

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/PreparedStatement.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QScopeGuard>

using platform::DatabaseException;
using platform::DebugLog;
using platform::Dialogs;
using platform::RuntimeException;

namespace {
QString readBackSQL(qint64 id)
{
    return QStringLiteral("SELECT id, Name, Ingredients FROM Recipes WHERE id = ") +
           QString::number(id) + u';';
}

// Finds the row the INSERT just stored. False only when the id it reports has no row.
bool confirmNewRecipe(platform::SQLiteDatabase& db)
{
    qint64 newId = 0;
    for (const platform::DatabaseRow& row :
         db.SelectSQL(QStringLiteral("SELECT last_insert_rowid() AS last_id;"))) {
        try {
            newId = StoredWholeNumber(row.Column(QStringLiteral("last_id")).StringValue());
            DebugLog(QStringLiteral("Last inserted ID: ") + QString::number(newId));
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error getting last inserted ID: ") + e.Message);
        }
    }
    if (newId <= 0) {
        DebugLog(QStringLiteral("ERROR: Could not get last inserted ID"));
        Dialogs::instance().messageBox(
            QStringLiteral("Could not verify if recipe was saved. Please check the recipe list."));
        return true;
    }
    const QString verify = readBackSQL(newId);
    DebugLog(QStringLiteral("Verification SQL: ") + verify);
    const platform::RowSet rows = db.SelectSQL(verify);
    if (rows.IsEmpty()) {
        DebugLog(QStringLiteral("ERROR: Record verification failed - ID not found in database"));
        Dialogs::instance().messageBox(QStringLiteral(
            "Recipe appears to have not been saved. Please check database connection and try "
            "again."));
        return false;
    }
    try {
        DebugLog(QStringLiteral("Saved ingredients JSON: ") +
                 rows.RowAt(0).Column(QStringLiteral("Ingredients")).StringValue());
    } catch (const RuntimeException& e) {
        DebugLog(QStringLiteral("Error reading saved ingredients: ") + e.Message);
    }
    DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(newId));
    return true;
}

// The stored name of the updated row, with the read-back's debug lines; "" when unreadable.
QString readBackUpdated(const platform::DatabaseRow& row, qint64 id)
{
    QString storedName;
    try {
        storedName = row.Column(QStringLiteral("Name")).StringValue();
        DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(id) +
                 QStringLiteral(", Name: ") + storedName);
        try {
            DebugLog(QStringLiteral("Updated ingredients JSON verified: ") +
                     row.Column(QStringLiteral("Ingredients")).StringValue());
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error reading updated ingredients: ") + e.Message);
        }
    } catch (const RuntimeException& e) {
        DebugLog(QStringLiteral("Error verifying recipe name: ") + e.Message);
    }
    return storedName;
}
} // namespace

bool SaveRecipeAsText(platform::SQLiteDatabase& db, int ingredientCount,
                      const RecipeFormReader& readForm)
{
    DebugLog(QStringLiteral("Starting recipe save (alternative method)..."));
    DebugLog(QStringLiteral("Ingredient count: ") + QString::number(ingredientCount));
    // Once the INSERT has run the recipe is stored: whatever the read-back meets, saving it
    // a second way would store it twice.
    bool inserted = false;
    try {
        const RecipeInput recipe = readForm();
        DebugLog(QStringLiteral("Created ingredients JSON: ") + recipe.ingredients);
        const QString sql = NewRecipeInsertSQL(recipe);
        DebugLog(QStringLiteral("Direct SQL: ") + sql);
        db.ExecuteSQL(sql);
        inserted = true;
        return confirmNewRecipe(db);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return inserted;
    }
}

bool SaveRecipePrepared(platform::SQLiteDatabase& db, const RecipeFormReader& readForm)
{
    try {
        bool committed = false;
        const auto rollback = qScopeGuard([&db, &committed] {
            if (!committed) {
                try {
                    db.ExecuteSQL(QStringLiteral("ROLLBACK;"));
                } catch (...) {
                }
            }
        });
        db.ExecuteSQL(QStringLiteral("BEGIN TRANSACTION;"));
        platform::PreparedStatement insert = db.Prepare(QStringLiteral(
            "INSERT INTO Recipes (\"Name\", \"Description\", \"Ingredients\", \"Instructions\", "
            "\"Time To Prepare\", \"Servings\", \"Cuisine Type\", \"Cooking Method\", "
            "\"Category\", \"Difficulty Level\", \"Ratings\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)"));
        const RecipeInput recipe = readForm();
        auto number = [](const QString& typed) {
            const std::optional<qint64> value = ParseWholeNumber(typed);
            return value ? QVariant(*value) : QVariant(QStringLiteral(""));
        };
        auto scale = [](std::optional<int> value) {
            return value ? QVariant(qint64(*value)) : QVariant(QStringLiteral(""));
        };
        insert.Bind(0, recipe.name);
        insert.Bind(1, recipe.description);
        insert.Bind(2, recipe.ingredients);
        DebugLog(QStringLiteral("Binding ingredients JSON: ") + recipe.ingredients);
        insert.Bind(3, recipe.instructions);
        insert.Bind(4, number(recipe.prepTime));
        insert.Bind(5, number(recipe.servings));
        insert.Bind(6, recipe.cuisine);
        insert.Bind(7, recipe.method);
        insert.Bind(8, recipe.category);
        insert.Bind(9, scale(recipe.difficulty));
        insert.Bind(10, scale(recipe.rating));
        insert.ExecuteSQL();
        db.ExecuteSQL(QStringLiteral("COMMIT;"));
        committed = true;
        return true;
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return false;
    }
}

bool UpdateStoredRecipe(platform::SQLiteDatabase& db, qint64 id, const RecipeFormReader& readForm)
{
    DebugLog(QStringLiteral("Starting recipe update..."));
    const RecipeInput recipe = readForm();
    DebugLog(QStringLiteral("Created ingredients JSON for update: ") + recipe.ingredients);
    try {
        const QString sql = RecipeUpdateSQL(recipe, id);
        DebugLog(QStringLiteral("Direct SQL: ") + sql);
        db.ExecuteSQL(sql);
        const QString verify = readBackSQL(id);
        DebugLog(QStringLiteral("Verification SQL: ") + verify);
        const platform::RowSet rows = db.SelectSQL(verify);
        if (rows.IsEmpty()) {
            DebugLog(QStringLiteral(
                "ERROR: Record verification failed - ID not found in database after update"));
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have not been updated. Please check database connection and "
                "try again."));
            return false;
        }
        const QString storedName = readBackUpdated(rows.RowAt(0), id);
        if (storedName.compare(recipe.name, Qt::CaseInsensitive) == 0) {
            DebugLog(QStringLiteral("Recipe name verified as updated"));
        } else {
            DebugLog(QStringLiteral("WARNING: Recipe found but name doesn't match - expected '") +
                     recipe.name + QStringLiteral("' but got '") + storedName + u'\'');
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have been updated, but some fields may not have been saved "
                "correctly."));
        }
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error updating recipe: ") + e.Message);
        return false;
    }
}
