#pragma once

#include "store/RecipeColumns.h"

#include <QSet>
#include <QString>
#include <optional>

struct Recipe;

// A whole number typed by a user: exactly -?[0-9]+ within 64 bits.
std::optional<qint64> parseWholeNumber(const QString& text);

// A stored whole number; anything else throws InvalidArgumentException, a failure of the
// step that reads it.
qint64 storedWholeNumber(const QString& stored);

// A number IsNumeric accepts, without leading zeros, trailing fraction zeros or "-0".
QString plainDecimal(const QString& number);

// The INSERT of a new recipe with these value texts ("?" for a bound one), in the order of
// recipeColumns().
QString newRecipeInsert(const QStringList& values);

// The INSERT of a new recipe as SQL text; numbers go in as typed when IsNumeric takes them.
QString newRecipeInsertSql(const Recipe& recipe);

// The UPDATE of recipe `id` as SQL text; numbers go in as plain decimals, and each kept
// column is set to itself.
QString recipeUpdateSql(const Recipe& recipe, qint64 id, const QSet<RecipeColumnId>& keptColumns);

// " WHERE id = " and the id, which ends every statement on one recipe.
QString whereRecipeId(qint64 id);
