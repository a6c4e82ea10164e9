#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// The eleven columns of a recipe row that travel in an exchange file, in the order the
// export writes them and the import inserts them.
struct RecipeColumn {
    QString column; // column of Recipes
    QString key;    // key of the import record
    bool required;  // the import cannot go on without it
    bool numeric;   // INTEGER column: empty means NULL
};

const std::vector<RecipeColumn>& recipeColumns();

// The name between double quotes, as SQL wants names that hold blanks.
QString quotedName(const QString& name);
// A column name as the recipe row statements write it: quoted only when it holds a blank.
QString recipeColumnInSql(const QString& name);

// The value a number column takes: SQL NULL (a null QVariant) for the empty text, else
// the text unchanged, for the column's affinity to store as a number where it is one.
QVariant PrepareValueForSQL(const QString& value);
