#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct Recipe;

// The eleven columns of a recipe row that the program writes, in the order of every
// statement that writes one, and of an exchange file.
struct RecipeColumn {
    QString column;         // column of Recipes
    QString Recipe::*field; // where a Recipe keeps it
    QString key;            // key of the import record
    bool required;          // an import cannot go on without it
    bool numeric;           // INTEGER column: empty means NULL
};

const std::vector<RecipeColumn>& recipeColumns();
// Their names, in the same order.
QStringList recipeColumnNames();

// The name between double quotes, as SQL wants names that hold blanks.
QString quotedName(const QString& name);
// A column name as the exchange statements write it: quoted only when it holds a blank.
QString recipeColumnInSql(const QString& name);

// The value a number column takes: SQL NULL (a null QVariant) for the empty text, else
// the text unchanged, for the column's affinity to store as a number where it is one.
QVariant PrepareValueForSQL(const QString& value);
