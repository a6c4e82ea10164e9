/*
 * Reads one recipe through RecipeStore and copies it into a print record. The four core columns
 * are read with value; the others use valueOr, so a missing column gives an empty field. Any
 * RuntimeException during the read is logged and turns into no record.
 */
#include "output/RecipePrintRecord.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "store/RecipeStore.h"

using base::RuntimeException;

namespace {

// Columns of other table layouts may be missing; those fields fall back quietly.
RecipePrintRecord recordFrom(const Recipe& recipe)
{
    using enum RecipeColumnId;
    RecipePrintRecord record;
    record.ID = recipe.value(Id);
    record.Name = recipe.value(Name);
    record.Description = recipe.value(Description);
    record.Instructions = recipe.value(Instructions);
    record.Servings = recipe.valueOr(Servings, {});
    record.PrepTime = recipe.valueOr(TimeToPrepare, {});
    record.Difficulty = recipe.valueOr(DifficultyLevel, {});
    record.Rating = recipe.valueOr(Ratings, {});
    record.Category = recipe.valueOr(Category, {});
    record.CuisineType = recipe.valueOr(CuisineType, {});
    record.CookingMethod = recipe.valueOr(CookingMethod, {});
    // A missing Ingredients column gives "[]", which the ingredient reader treats as an empty
    // list.
    record.Ingredients = recipe.valueOr(Ingredients, QStringLiteral("[]"));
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
    // Reached only after a caught error, so the caller cannot tell a failed read from a missing
    // row.
    return std::nullopt;
}
