#pragma once

#include "store/Recipe.h"

#include <QSet>
#include <functional>

class RecipeStore;

// A recipe as the editor form gives it: texts trimmed, lookup values empty when none is
// chosen, difficulty and rating "1" to "10" or empty when no row is selected; and the columns
// the user left as they were loaded, which an update keeps as stored.
struct RecipeInput {
    Recipe recipe;
    QSet<RecipeColumnId> keptColumns;
};

// Reads the recipe off the form. Each way of storing reads it at its own step, since
// reading writes the ingredients text's debug lines.
using RecipeFormReader = std::function<RecipeInput()>;

// Stores a new recipe with an INSERT as SQL text, then reads it back to confirm it. True
// once the INSERT has run, unless the read-back finds no such row.
bool saveRecipeAsText(RecipeStore& store, int ingredientCount, const RecipeFormReader& readForm);

// Stores a new recipe with a prepared INSERT inside a transaction, which ends on every way
// out that did not commit.
bool saveRecipePrepared(RecipeStore& store, const RecipeFormReader& readForm);

// Updates recipe `id` and reads it back; a differing stored name is reported but counts as
// updated.
bool updateStoredRecipe(RecipeStore& store, qint64 id, const RecipeFormReader& readForm);
