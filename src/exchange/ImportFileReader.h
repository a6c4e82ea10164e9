#pragma once

#include "exchange/RecipeImportRecord.h"

#include <optional>

namespace platform {
class SQLiteDatabase;
}

// True when the import database holds the four tables and at least one recipe; says why
// not in the debug output only.
bool ValidateImportFile(platform::SQLiteDatabase& importDb);

// The first recipe row of the import database, or nothing when it has none or cannot be
// read. A required column the row lacks throws (InvalidArgumentException).
std::optional<RecipeImportRecord> GetImportRecipeData(platform::SQLiteDatabase& importDb);
