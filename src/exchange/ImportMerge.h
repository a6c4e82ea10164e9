#pragma once

#include <QString>

class RecipeImportRecord;
namespace platform {
class SQLiteDatabase;
}

// Adds to the recipe database every non-empty category, cuisine type and cooking method
// of the import database that it lacks. Database failures are only logged.
void ImportLookupData(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes);
void ImportLookupTable(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                       const QString& table, const QString& column);
// True when the lookup table of the recipe database holds exactly that value.
bool LookupValueExists(platform::SQLiteDatabase& recipes, const QString& table,
                       const QString& column, const QString& value);

// Stores the record as a new recipe. A refused insert throws RuntimeException
// ("Failed to import recipe: ..."); a missing key throws KeyNotFoundException.
void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record);
