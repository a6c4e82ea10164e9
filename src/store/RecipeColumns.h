#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

struct Recipe;

// The columns of the Recipes table. Code names a column by its enumerator, so that a
// misspelt column does not compile; recipeColumn() gives its name in SQL.
enum class RecipeColumnId {
    Id,
    Name,
    Description,
    Ingredients,
    Instructions,
    TimeToPrepare,
    Servings,
    CuisineType,
    CookingMethod,
    Category,
    DifficultyLevel,
    Ratings,
};

// The name of the table that these columns belong to.
QString recipesTable();

inline size_t qHash(RecipeColumnId column, size_t seed = 0)
{
    return qHash(int(column), seed);
}

struct RecipeColumn {
    RecipeColumnId id;
    QString name;           // in SQL
    QString Recipe::*field; // where a Recipe keeps it
    QString declaration;    // its type and constraints in CREATE TABLE
    bool required;          // an import cannot go on without it

    // An INTEGER column: the empty text stores as NULL.
    bool numeric() const;
    // The key of the import record: the name without its blanks.
    QString key() const;
};

// Every column of Recipes: id, then those of recipeColumns().
std::span<const RecipeColumn> allRecipeColumns();
// The eleven columns that the program writes (all but id), in the order of every statement
// that writes one, and of an exchange file.
std::span<const RecipeColumn> recipeColumns();
// The column; a value that names none throws InvalidArgumentException.
const RecipeColumn& recipeColumn(RecipeColumnId id);
// The names of recipeColumns(), in their order.
QStringList recipeColumnNames();

// The name between double quotes, as SQL wants names that hold blanks.
QString quotedName(const QString& name);
// A column's name as the statements write it unquoted: quoted only when it holds a blank.
QString recipeColumnInSql(RecipeColumnId id);

// The value a number column takes: SQL NULL (a null QVariant) for the empty text, else
// the text unchanged, for the column's affinity to store as a number where it is one.
QVariant PrepareValueForSQL(const QString& value);
