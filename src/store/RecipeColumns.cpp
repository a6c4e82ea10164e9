#include "store/RecipeColumns.h"

#include "store/Recipe.h"

const std::vector<RecipeColumn>& recipeColumns()
{
    static const std::vector<RecipeColumn> columns{
        {QStringLiteral("Name"), &Recipe::name, QStringLiteral("Name"), true, false},
        {QStringLiteral("Description"), &Recipe::description, QStringLiteral("Description"), true,
         false},
        {QStringLiteral("Ingredients"), &Recipe::ingredients, QStringLiteral("Ingredients"), true,
         false},
        {QStringLiteral("Instructions"), &Recipe::instructions, QStringLiteral("Instructions"),
         true, false},
        {QStringLiteral("Time To Prepare"), &Recipe::prepTime, QStringLiteral("TimeToPrepare"),
         false, true},
        {QStringLiteral("Servings"), &Recipe::servings, QStringLiteral("Servings"), false, true},
        {QStringLiteral("Cuisine Type"), &Recipe::cuisine, QStringLiteral("CuisineType"), false,
         false},
        {QStringLiteral("Cooking Method"), &Recipe::method, QStringLiteral("CookingMethod"), false,
         false},
        {QStringLiteral("Category"), &Recipe::category, QStringLiteral("Category"), false, false},
        {QStringLiteral("Difficulty Level"), &Recipe::difficulty, QStringLiteral("DifficultyLevel"),
         false, true},
        {QStringLiteral("Ratings"), &Recipe::rating, QStringLiteral("Ratings"), false, true},
    };
    return columns;
}

QStringList recipeColumnNames()
{
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        names << column.column;
    }
    return names;
}

QString quotedName(const QString& name)
{
    return u'"' + name + u'"';
}

QString recipeColumnInSql(const QString& name)
{
    return name.contains(u' ') ? quotedName(name) : name;
}

QVariant PrepareValueForSQL(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}
