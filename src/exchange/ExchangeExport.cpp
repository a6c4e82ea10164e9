/*
 * Builds the contents of a recipe exchange database. The tables of the recipe schema are created
 * first. One stored recipe and its lookup values are then copied in. Last, the file is read back
 * under the import's length cap. The export action calls CreateExportTables, ExportRecipeData and
 * refuseWhatImportRefuses in that order on one open database, and the lookup values are written
 * before the recipe row that names them. Database failures come out as RuntimeException with a
 * readable message, except a refused lookup insert, which is only logged.
 */
#include "exchange/ExchangeExport.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/LookupStore.h"
#include "store/RecipeColumns.h"
#include "store/RecipeSchema.h"
#include "store/RecipeStore.h"
#include "store/SqlText.h"

#include <sqlite3.h>

using base::DatabaseException;
using base::RuntimeException;

void CreateExportTables(platform::SQLiteDatabase& exportDb)
{
    const QStringList tables = RecipeSchema::tableNames();
    const QStringList statements = RecipeSchema::createStatements();
    // tables.at(i) names the table of statement i, so the two lists must keep the same order and
    // length. A failure stops the loop and leaves the tables created so far in place.
    for (qsizetype i = 0; i < statements.size(); ++i) {
        try {
            exportDb.ExecuteSQL(statements.at(i));
        } catch (const DatabaseException& e) {
            throw RuntimeException(RecipeSchema::creationFailure(tables.at(i)) + e.Message);
        }
    }
}

void ExportLookupData(platform::SQLiteDatabase& exportDb, const RecipeSchema::LookupTable& lookup,
                      const QString& value)
{
    if (value.isEmpty()) {
        return;
    }
    LookupStore values(exportDb, lookup);
    try {
        // A failed presence check does not end the step; the insert is tried anyway.
        if (values.contains(value)) {
            return;
        }
    } catch (const DatabaseException&) {
        // The insert below tells whether the value can be stored.
    }
    try {
        values.add(value);
    } catch (const DatabaseException& e) {
        // A refused lookup value is logged but not thrown, so the recipe row is still exported
        // without its lookup entry.
        base::DebugLog(QStringLiteral("Warning: Could not insert lookup value '") + value +
                       QStringLiteral("' into ") + lookup.table + QStringLiteral(": ") + e.Message);
    }
}

void ExportRecipeData(platform::SQLiteDatabase& exportDb, platform::SQLiteDatabase& recipes,
                      qint64 recipeId)
{
    const std::optional<Recipe> stored = RecipeStore(recipes).find(recipeId);
    if (!stored) {
        throw RuntimeException(QStringLiteral("Recipe not found"));
    }
    Recipe exported;
    for (const RecipeColumn& column : recipeColumns()) {
        // Each column is passed through withoutNul, labelled with the column name, before it
        // reaches the exchange file.
        exported.*column.field =
            withoutNul(stored->value(column.id), QStringLiteral("exported ") + column.name);
    }

    // The lookup columns of a recipe carry the names of the lookup tables' value columns.
    for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
        ExportLookupData(exportDb, lookup, exported.value(lookup.column));
    }

    try {
        RecipeStore(exportDb).insertExported(exported);
    } catch (const DatabaseException& e) {
        throw RuntimeException(QStringLiteral("Failed to export recipe: ") + e.Message);
    }
}

void refuseWhatImportRefuses(platform::SQLiteDatabase& exportDb)
{
    // Read back as the import reads it and under the import's cap, every value meets the
    // engine's own test.
    sqlite3* handle = exportDb.Handle();
    // sqlite3_limit returns the cap it replaces. That value is kept so the connection's own limit
    // can be restored on every path below.
    const int previous =
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, platform::SQLiteDatabase::UntrustedValueLimit);
    try {
        // The rows are read only so that an oversized value fails with SQLITE_TOOBIG; the results
        // are thrown away.
        RecipeStore(exportDb).first();
        for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
            LookupStore(exportDb, lookup).offeredValues();
        }
    } catch (const DatabaseException& e) {
        // The limit is restored before either throw, so a failed check does not leave the lowered
        // cap on the connection.
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, previous);
        if (e.ErrorNumber != SQLITE_TOOBIG) {
            // Any other database failure is passed on unchanged.
            throw;
        }
        throw RuntimeException(
            QStringLiteral("The recipe holds a value longer than %1 MiB, which no import "
                           "accepts; nothing was exported.")
                .arg(platform::SQLiteDatabase::UntrustedValueLimit >> 20));
    }
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, previous);
}
