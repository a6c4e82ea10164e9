#include "store/RecipeColumns.h"

#include "base/Exceptions.h"
#include "store/Recipe.h"

#include <array>

namespace {
using enum RecipeColumnId;

// In the order of RecipeColumnId.
const std::array<RecipeColumn, 12>& columns()
{
    static const std::array<RecipeColumn, 12> all{{
        {Id, QStringLiteral("id"), &Recipe::id, false, true},
        {Name, QStringLiteral("Name"), &Recipe::name, true, false},
        {Description, QStringLiteral("Description"), &Recipe::description, true, false},
        {Ingredients, QStringLiteral("Ingredients"), &Recipe::ingredients, true, false},
        {Instructions, QStringLiteral("Instructions"), &Recipe::instructions, true, false},
        {TimeToPrepare, QStringLiteral("Time To Prepare"), &Recipe::prepTime, false, true},
        {Servings, QStringLiteral("Servings"), &Recipe::servings, false, true},
        {CuisineType, QStringLiteral("Cuisine Type"), &Recipe::cuisine, false, false},
        {CookingMethod, QStringLiteral("Cooking Method"), &Recipe::method, false, false},
        {Category, QStringLiteral("Category"), &Recipe::category, false, false},
        {DifficultyLevel, QStringLiteral("Difficulty Level"), &Recipe::difficulty, false, true},
        {Ratings, QStringLiteral("Ratings"), &Recipe::rating, false, true},
    }};
    return all;
}
} // namespace

std::span<const RecipeColumn> allRecipeColumns()
{
    return columns();
}

std::span<const RecipeColumn> recipeColumns()
{
    return allRecipeColumns().subspan(1);
}

const RecipeColumn& recipeColumn(RecipeColumnId id)
{
    const auto index = size_t(id);
    if (index >= columns().size()) {
        throw base::InvalidArgumentException(QStringLiteral("Column not found: ") +
                                             QString::number(index));
    }
    return columns()[index];
}

QString RecipeColumn::key() const
{
    QString key = name;
    return key.remove(u' ');
}

QStringList recipeColumnNames()
{
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        names << column.name;
    }
    return names;
}

QString quotedName(const QString& name)
{
    return u'"' + name + u'"';
}

QString recipeColumnInSql(RecipeColumnId id)
{
    const QString& name = recipeColumn(id).name;
    return name.contains(u' ') ? quotedName(name) : name;
}

QVariant PrepareValueForSQL(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}
