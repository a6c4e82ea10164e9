#pragma once

#include <QString>

namespace platform {
class SQLiteDatabase;
}
namespace RecipeSchema {
struct LookupTable;
}

// Creates the four tables of the recipe database in a new exchange file. Throws
// RuntimeException naming the table that could not be created.
void CreateExportTables(platform::SQLiteDatabase& exportDb);

// Adds one lookup value unless it is empty or there already; a refused insert is logged.
void ExportLookupData(platform::SQLiteDatabase& exportDb, const RecipeSchema::LookupTable& lookup,
                      const QString& value);

// Writes the recipe of that id in the recipe database, with its three lookup values, as
// recipe 1 of the exchange file. Throws RuntimeException ("Recipe not found", ...).
void ExportRecipeData(platform::SQLiteDatabase& exportDb, platform::SQLiteDatabase& recipes,
                      qint64 recipeId);

// Throws RuntimeException when the exchange file holds a value that an import refuses
// (longer than SQLiteDatabase::UntrustedValueLimit), so that no file is written that the
// program cannot read back.
void refuseWhatImportRefuses(platform::SQLiteDatabase& exportDb);
