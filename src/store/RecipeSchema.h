#pragma once

#include "store/RecipeColumns.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {
class SQLiteDatabase;
}

// The stored layout of every database file the program writes, the recipe database and the
// recipe exchange files alike: the four tables, their columns and the lookup tables' first
// rows. Every table's id is its rowid.
namespace RecipeSchema {

// A lookup table with its default values and the texts the first run reports.
struct LookupTable {
    QString table;
    RecipeColumnId column; // of Recipes, which holds the values the table lists
    QStringList defaults;
    QString noun;   // one value, as the texts name it: "category"
    QString plural; // several values: "categories"

    // The column of the table that holds its values: named as the column of Recipes.
    QString valueColumn() const;
    QString createStatement() const;
    QString createdLine() const;   // debug line after a successful CREATE TABLE
    QString storedPrefix() const;  // debug line before a stored value
    QString refusedPrefix() const; // debug line before a refused value
    QString summaryWord() const;   // last word of the summary line
};

// In creation order, which is the order of Lookup.
const std::vector<LookupTable>& lookupTables();

enum class Lookup { Categories, Cuisine, Method };
const LookupTable& lookupTable(Lookup which);

// The names of the four tables in creation order: Recipes, Categories, Cuisine, Method.
QStringList tableNames();
// Their CREATE TABLE IF NOT EXISTS statements, in the same order.
QStringList createStatements();
// What the user reads when a table cannot be created; the engine's reason follows.
QString creationFailure(const QString& table);

// Creates the four tables of a new recipe database and fills each lookup table with its
// default values, writing every step to the debug output. A table that cannot be created is
// reported through `tell` and gets no rows; a refused value is left out.
void createTables(platform::SQLiteDatabase& db, const std::function<void(const QString&)>& tell);

// Whether the database holds the table, under exactly that name, or under any letter case
// as SQLite finds tables. Throws DatabaseException when it cannot be read.
bool hasTable(platform::SQLiteDatabase& db, const QString& table, Qt::CaseSensitivity matching);

// Throws RuntimeException naming what a database file to restore lacks: one of the four
// tables, a column that the program reads, or an id that is its table's integer rowid.
// Tables and columns are found whatever their letter case, as SQLite finds them.
void requireTables(platform::SQLiteDatabase& chosen);

} // namespace RecipeSchema
