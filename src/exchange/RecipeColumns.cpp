/*
 * Holds the fixed table of exchange columns and the helpers that put column names and number
 * values into SQL. The table is built once, on the first call, and the returned reference stays
 * valid to the program's end.
 */
#include "exchange/RecipeColumns.h"

const std::vector<RecipeColumn>& recipeColumns()
{
    // Four entries are required (the texts Name to Instructions) and four are numeric. Each key is
    // the column name with its blanks removed.
    static const std::vector<RecipeColumn> columns{
        {QStringLiteral("Name"), QStringLiteral("Name"), true, false},
        {QStringLiteral("Description"), QStringLiteral("Description"), true, false},
        {QStringLiteral("Ingredients"), QStringLiteral("Ingredients"), true, false},
        {QStringLiteral("Instructions"), QStringLiteral("Instructions"), true, false},
        {QStringLiteral("Time To Prepare"), QStringLiteral("TimeToPrepare"), false, true},
        {QStringLiteral("Servings"), QStringLiteral("Servings"), false, true},
        {QStringLiteral("Cuisine Type"), QStringLiteral("CuisineType"), false, false},
        {QStringLiteral("Cooking Method"), QStringLiteral("CookingMethod"), false, false},
        {QStringLiteral("Category"), QStringLiteral("Category"), false, false},
        {QStringLiteral("Difficulty Level"), QStringLiteral("DifficultyLevel"), false, true},
        {QStringLiteral("Ratings"), QStringLiteral("Ratings"), false, true},
    };
    return columns;
}

QString quotedName(const QString& name)
{
    return u'"' + name + u'"';
}

QString recipeColumnInSql(const QString& name)
{
    // "Cuisine Type" becomes "\"Cuisine Type\"", while "Servings" is left as it is.
    return name.contains(u' ') ? quotedName(name) : name;
}

QVariant PrepareValueForSQL(const QString& value)
{
    // "" gives a null QVariant, which binds as NULL, while "4" stays the text "4".
    return value.isEmpty() ? QVariant() : QVariant(value);
}
