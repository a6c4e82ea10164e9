#pragma once

#include "exchange/RecipeImportRecord.h"

#include <optional>

namespace platform {
class SQLiteDatabase;
}

// True when the import database holds the four tables and at least one recipe; says why
// not in the debug output only.
bool ValidateImportFile(platform::SQLiteDatabase& importDb);

enum class ImportFileCheck { Sound, Damaged, TooLong };

// Runs the engine's integrity check, then reads every value that the import uses, so that
// neither a damaged file nor one holding a value longer than the import connection allows
// (SQLiteDatabase::UntrustedValueLimit) gets further. Says why in the debug output only;
// other read failures are left to the reading steps.
ImportFileCheck checkImportFile(platform::SQLiteDatabase& importDb);

// The first recipe row of the import database, or nothing when it has none or cannot be
// read. A required column the row lacks throws (InvalidArgumentException).
std::optional<RecipeImportRecord> GetImportRecipeData(platform::SQLiteDatabase& importDb);
