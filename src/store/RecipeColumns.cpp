/*
 * Keeps one table of the Recipes columns, indexed by RecipeColumnId, and derives every name, key
 * and type test the statements use from it. Each entry ties a column's SQL name to the Recipe
 * member that holds its text and to its CREATE TABLE declaration. recipeColumns() drops the id
 * entry, so every writer lists the other eleven columns in one shared order.
 */
#include "store/RecipeColumns.h"

#include "base/Exceptions.h"
#include "store/Recipe.h"

#include <array>

namespace {
using enum RecipeColumnId;

// In the order of RecipeColumnId.
const std::array<RecipeColumn, 12>& columns()
{
    static const QString integer = QStringLiteral("INTEGER");
    static const QString text = QStringLiteral("TEXT");
    static const QString requiredText = QStringLiteral("TEXT NOT NULL");
    // The rows must stay in enumerator order, because recipeColumn() indexes by the enumerator's
    // value; moving a row would hand back another column for an id. The static locals are built
    // once, on the first call.
    static const std::array<RecipeColumn, 12> all{{
        {Id, QStringLiteral("id"), &Recipe::id, QStringLiteral("INTEGER NOT NULL UNIQUE"), false},
        {Name, QStringLiteral("Name"), &Recipe::name, requiredText, true},
        {Description, QStringLiteral("Description"), &Recipe::description, requiredText, true},
        {Ingredients, QStringLiteral("Ingredients"), &Recipe::ingredients, text, true},
        {Instructions, QStringLiteral("Instructions"), &Recipe::instructions, text, true},
        {TimeToPrepare, QStringLiteral("Time To Prepare"), &Recipe::prepTime, integer, false},
        {Servings, QStringLiteral("Servings"), &Recipe::servings, integer, false},
        {CuisineType, QStringLiteral("Cuisine Type"), &Recipe::cuisine, text, false},
        {CookingMethod, QStringLiteral("Cooking Method"), &Recipe::method, text, false},
        {Category, QStringLiteral("Category"), &Recipe::category, text, false},
        {DifficultyLevel, QStringLiteral("Difficulty Level"), &Recipe::difficulty, integer, false},
        {Ratings, QStringLiteral("Ratings"), &Recipe::rating, integer, false},
    }};
    return all;
}
} // namespace

QString recipesTable()
{
    return QStringLiteral("Recipes");
}

std::span<const RecipeColumn> allRecipeColumns()
{
    return columns();
}

std::span<const RecipeColumn> recipeColumns()
{
    // Id sits at index 0, so subspan(1) leaves Name through Ratings, the eleven written columns.
    return allRecipeColumns().subspan(1);
}

const RecipeColumn& recipeColumn(RecipeColumnId id)
{
    const auto index = size_t(id);
    // An id cast from an int outside the enumerators, such as 12, throws here instead of reading
    // past the array.
    if (index >= columns().size()) {
        throw base::InvalidArgumentException(QStringLiteral("Column not found: ") +
                                             QString::number(index));
    }
    return columns()[index];
}

bool RecipeColumn::numeric() const
{
    // The three INTEGER columns and id's "INTEGER NOT NULL UNIQUE" all pass this test.
    return declaration.startsWith(u"INTEGER");
}

QString RecipeColumn::key() const
{
    QString key = name;
    // remove() edits in place, so it works on a copy and name stays intact; "Time To Prepare"
    // gives "TimeToPrepare".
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
    // "Cuisine Type" comes back as "\"Cuisine Type\"", while "Name" comes back as Name.
    return name.contains(u' ') ? quotedName(name) : name;
}

QVariant PrepareValueForSQL(const QString& value)
{
    // A null QVariant binds as SQL NULL, so an empty number field stores no value rather than the
    // empty text.
    return value.isEmpty() ? QVariant() : QVariant(value);
}
