/*
 * Reads a column's text through the member pointer that recipeColumn gives for it, after checking
 * whether the row lacked that column.
 */
#include "store/Recipe.h"

#include "base/Exceptions.h"

QString Recipe::value(RecipeColumnId column) const
{
    if (const auto reason = unreadable.constFind(column); reason != unreadable.cend()) {
        throw base::InvalidArgumentException(*reason);
    }
    return this->*recipeColumn(column).field;
}

QString Recipe::valueOr(RecipeColumnId column, const QString& fallback) const
{
    return unreadable.contains(column) ? fallback : this->*recipeColumn(column).field;
}
