#pragma once

#include <QString>

class RecipeImportRecord;
namespace platform {
class SQLiteDatabase;
}

// Adds to the recipe database every non-empty category, cuisine type and cooking method
// of the import database that it lacks. Database failures are only logged.
void ImportLookupData(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes);
// Values longer than 255 characters are not added to a lookup list (a debug line each).
void ImportLookupTable(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                       const QString& table, const QString& column);
// The query of a lookup table's values in the import database. A value too long for a
// lookup list reads as NULL with "tooLong" 1, so it never leaves the engine.
QString LookupValuesQuery(const QString& table, const QString& column);
// True when the lookup table of the recipe database holds exactly that value.
bool LookupValueExists(platform::SQLiteDatabase& recipes, const QString& table,
                       const QString& column, const QString& value);

// Stores the record as a new recipe. A refused insert throws RuntimeException
// ("Failed to import recipe: ..."); a missing key throws KeyNotFoundException.
void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record);
