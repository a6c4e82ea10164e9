#include "output/RecipePrintRecord.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "store/RecipeStore.h"

using base::RuntimeException;

namespace {

// Columns of other table layouts may be missing; those fields fall back quietly.
RecipePrintRecord recordFrom(const Recipe& recipe)
{
    RecipePrintRecord record;
    record.ID = recipe.value(QStringLiteral("id"));
    record.Name = recipe.value(QStringLiteral("Name"));
    record.Description = recipe.value(QStringLiteral("Description"));
    record.Instructions = recipe.value(QStringLiteral("Instructions"));
    record.Servings = recipe.valueOr(QStringLiteral("Servings"), {});
    record.PrepTime = recipe.valueOr(QStringLiteral("Time To Prepare"), {});
    record.Difficulty = recipe.valueOr(QStringLiteral("Difficulty Level"), {});
    record.Rating = recipe.valueOr(QStringLiteral("Ratings"), {});
    record.Category = recipe.valueOr(QStringLiteral("Category"), {});
    record.CuisineType = recipe.valueOr(QStringLiteral("Cuisine Type"), {});
    record.CookingMethod = recipe.valueOr(QStringLiteral("Cooking Method"), {});
    record.Ingredients = recipe.valueOr(QStringLiteral("Ingredients"), QStringLiteral("[]"));
    return record;
}

} // namespace

std::optional<RecipePrintRecord> GetRecipeForPrint(platform::SQLiteDatabase& db, qint64 id)
{
    try {
        const std::optional<Recipe> recipe = RecipeStore(db).find(id);
        if (!recipe) {
            return std::nullopt;
        }
        return recordFrom(*recipe);
    } catch (const RuntimeException& e) {
        // Database errors, and a table without one of the four core columns.
        base::DebugLog(QStringLiteral("Error getting recipe for print: ") + e.Message);
    }
    return std::nullopt;
}
