#pragma once

#include "store/RecipeColumns.h"

#include <QString>
#include <QStringList>
#include <vector>

// The tables of every database file the program writes: the recipe database and the
// recipe exchange files share these texts.
namespace RecipeSchema {

extern const QString CreateRecipes;
extern const QString CreateCategories;
extern const QString CreateCuisine;
extern const QString CreateMethod;

// The four statements in creation order: Recipes, Categories, Cuisine, Method.
QStringList createStatements();
// The names of the four tables, in the same order.
QStringList tableNames();

// A lookup table with its default values and the texts the first run reports.
struct LookupTable {
    QString table;
    RecipeColumnId column; // of Recipes, which holds the values the table lists
    QString createStatement;
    QStringList defaults;
    QString noun;   // one value, as the texts name it: "category"
    QString plural; // several values: "categories"

    // The column of the table that holds its values: named as the column of Recipes.
    QString valueColumn() const;
    QString createdLine() const;   // debug line after a successful CREATE TABLE
    QString storedPrefix() const;  // debug line before a stored value
    QString refusedPrefix() const; // debug line before a refused value
    QString summaryWord() const;   // last word of the summary line
    QString failureText() const;   // message box when the CREATE TABLE fails
};

// In creation order, which is the order of Lookup.
const std::vector<LookupTable>& lookupTables();

enum class Lookup { Categories, Cuisine, Method };
const LookupTable& lookupTable(Lookup which);

} // namespace RecipeSchema
