#pragma once

#include <QString>
#include <QStringList>

class RecipeImportRecord;
namespace platform {
class SQLiteDatabase;
}
namespace RecipeSchema {
struct LookupTable;
}

// The lookup values that could not be added to the recipe database, and why.
struct LookupMergeFailures {
    int count = 0;
    QStringList reasons; // each reason once, in the order they came

    void add(const QString& reason);
};

// Adds to the recipe database every non-empty category, cuisine type and cooking method
// of the import database that it lacks. A value the recipe database refuses, or whose
// presence cannot be checked, is left out and counted; a lookup table of the import
// database that cannot be read is skipped with a debug line.
LookupMergeFailures ImportLookupData(platform::SQLiteDatabase& importDb,
                                     platform::SQLiteDatabase& recipes);
// Values longer than 255 characters are not added to a lookup list (a debug line each).
void ImportLookupTable(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                       const RecipeSchema::LookupTable& lookup, LookupMergeFailures& failures);
// True when the lookup table of the recipe database holds exactly that value. A failed
// query is logged and thrown on (DatabaseException).
bool LookupValueExists(platform::SQLiteDatabase& recipes, const RecipeSchema::LookupTable& lookup,
                       const QString& value);

// Stores the record as a new recipe. A refused insert throws RuntimeException
// ("Failed to import recipe: ..."); a missing key throws KeyNotFoundException.
void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record);
