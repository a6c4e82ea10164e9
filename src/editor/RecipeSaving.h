#pragma once

#include "editor/RecipeStatements.h"

#include <functional>

namespace platform {
class SQLiteDatabase;
}

// Reads the recipe off the form. Each way of storing reads it at its own step, since
// reading writes the ingredients text's debug lines.
using RecipeFormReader = std::function<RecipeInput()>;

// Stores a new recipe with an INSERT as SQL text, then reads it back to confirm it. True
// once the INSERT has run, unless the read-back finds no such row.
bool SaveRecipeAsText(platform::SQLiteDatabase& db, int ingredientCount,
                      const RecipeFormReader& readForm);

// Stores a new recipe with a prepared INSERT inside a transaction, which ends on every way
// out that did not commit.
bool SaveRecipePrepared(platform::SQLiteDatabase& db, const RecipeFormReader& readForm);

// Updates recipe `id` and reads it back; a differing stored name is reported but counts as
// updated.
bool UpdateStoredRecipe(platform::SQLiteDatabase& db, qint64 id, const RecipeFormReader& readForm);
