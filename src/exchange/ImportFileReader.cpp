/*
 * Screens an opened import database and reads its recipe. checkImportFile looks for damage and for
 * values over the length limit. ValidateImportFile checks the tables and that a recipe exists.
 * GetImportRecipeData turns the first recipe row into a RecipeImportRecord. The import action
 * calls the three in that order on the same connection. Each catches DatabaseException, logs it
 * and turns it into its return value.
 */
#include "exchange/ImportFileReader.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "exchange/ImportMerge.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/LookupStore.h"
#include "store/RecipeColumns.h"
#include "store/RecipeSchema.h"
#include "store/RecipeStore.h"

#include <sqlite3.h>

using base::DatabaseException;
using base::DebugLog;

namespace {
bool tooLong(const DatabaseException& e)
{
    // SQLITE_TOOBIG is the engine's code for a value beyond the connection's length limit.
    return e.ErrorNumber == SQLITE_TOOBIG;
}
} // namespace

bool ValidateImportFile(platform::SQLiteDatabase& importDb)
{
    for (const QString& name : RecipeSchema::tableNames()) {
        try {
            // The match is case-sensitive, so a table whose name differs only in case counts as
            // missing.
            if (!RecipeSchema::hasTable(importDb, name, Qt::CaseSensitive)) {
                DebugLog(QStringLiteral("Missing table: ") + name);
                return false;
            }
        } catch (const DatabaseException& e) {
            DebugLog(QStringLiteral("Error checking table ") + name + QStringLiteral(": ") +
                     e.Message);
            return false;
        }
    }
    try {
        // A file with every table but no recipe row is refused as well.
        if (RecipeStore(importDb).count() == 0) {
            DebugLog(QStringLiteral("No recipes found in import file"));
            return false;
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error checking recipe count: ") + e.Message);
        return false;
    }
    return true;
}

ImportFileCheck checkImportFile(platform::SQLiteDatabase& importDb)
{
    // A damaged page can read as a row of NULLs without any error.
    try {
        const QString problem = importDb.integrityProblem();
        if (!problem.isEmpty()) {
            DebugLog(QStringLiteral("Import file is damaged: ") + problem);
            return ImportFileCheck::Damaged;
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Import file is damaged: ") + e.Message);
        // The integrity check can itself hit the length limit; that case is reported as TooLong
        // rather than as damage.
        return tooLong(e) ? ImportFileCheck::TooLong : ImportFileCheck::Damaged;
    }
    try {
        // The same reads the import makes later are done here only to provoke SQLITE_TOOBIG early;
        // their results are discarded.
        RecipeStore(importDb).first();
        for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
            LookupStore(importDb, lookup).offeredValues();
        }
    } catch (const DatabaseException& e) {
        if (tooLong(e)) {
            DebugLog(QStringLiteral("Import file holds a value that is too long: ") + e.Message);
            return ImportFileCheck::TooLong;
        }
        // Any other failure is for the reading steps to report.
    }
    return ImportFileCheck::Sound;
}

std::optional<RecipeImportRecord> GetImportRecipeData(platform::SQLiteDatabase& importDb)
{
    try {
        const std::optional<Recipe> recipe = RecipeStore(importDb).first();
        if (!recipe) {
            return std::nullopt;
        }
        RecipeImportRecord record;
        for (const RecipeColumn& column : recipeColumns()) {
            // An optional column the file lacks counts as empty.
            record.setValue(column.key(), column.required ? recipe->value(column.id)
                                                          : recipe->valueOr(column.id, {}));
        }
        return record;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error getting import recipe data: ") + e.Message);
        return std::nullopt;
    }
}
