/*
 * Merges an import database into the recipe database: the lookup values first, table by table,
 * then the recipe row. ImportLookupData walks every lookup table. ImportLookupTable reads the
 * values each one offers, and mergeLookupValue adds each value that is missing. One
 * LookupMergeFailures gathers the count and the distinct reasons of the refusals, so a refusal
 * does not stop the merge. ImportRecipeToDatabase copies a RecipeImportRecord into a Recipe column
 * by column, inserts it and turns a database failure into RuntimeException.
 */
#include "exchange/ImportMerge.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "exchange/RecipeImportRecord.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/LookupStore.h"
#include "store/RecipeColumns.h"
#include "store/RecipeSchema.h"
#include "store/RecipeStore.h"
#include "store/SqlText.h"

#include <optional>

using base::DatabaseException;
using base::DebugLog;

// Values read from an import file are always bound; only the fixed table and column
// names of the program enter the SQL text.

void LookupMergeFailures::add(const QString& reason)
{
    // The count grows with every failure while each reason is kept once; three failures with one
    // message give count 3 and one reason.
    ++count;
    if (!reasons.contains(reason)) {
        reasons << reason;
    }
}

LookupMergeFailures ImportLookupData(platform::SQLiteDatabase& importDb,
                                     platform::SQLiteDatabase& recipes)
{
    LookupMergeFailures failures;
    for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
        ImportLookupTable(importDb, recipes, lookup, failures);
    }
    return failures;
}

namespace {
// Adds the value unless it is there; the reason when that could not be done.
std::optional<QString> mergeLookupValue(platform::SQLiteDatabase& recipes,
                                        const RecipeSchema::LookupTable& lookup,
                                        const QString& value)
{
    const QString& table = lookup.table;
    try {
        if (LookupValueExists(recipes, lookup, value)) {
            return std::nullopt;
        }
    } catch (const DatabaseException& e) {
        // When presence cannot be checked, no insert is tried; the failure is returned as the
        // reason.
        return e.Message;
    }
    try {
        LookupStore(recipes, lookup).add(value);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Warning: Could not import lookup value '") + value +
                 QStringLiteral("' into ") + table + QStringLiteral(": ") + e.Message);
        return e.Message;
    }
    DebugLog(QStringLiteral("Imported lookup value: ") + value + QStringLiteral(" into ") + table);
    return std::nullopt;
}
} // namespace

void ImportLookupTable(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                       const RecipeSchema::LookupTable& lookup, LookupMergeFailures& failures)
{
    const QString& table = lookup.table;
    std::vector<LookupStore::OfferedValue> offered;
    try {
        offered = LookupStore(importDb, lookup).offeredValues();
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error importing lookup table ") + table + QStringLiteral(": ") +
                 e.Message);
        // An unreadable table is skipped with a log line and is not counted in failures.
        return;
    }
    for (const LookupStore::OfferedValue& offer : offered) {
        // An over-long value is only logged; it is neither added nor counted as a failure.
        if (offer.tooLong) {
            DebugLog(QStringLiteral("Lookup value longer than %1 characters not imported into %2")
                         .arg(LookupStore::LongestValue)
                         .arg(table));
            continue;
        }
        const QString value = withoutNul(offer.value, QStringLiteral("imported ") + table + u' ' +
                                                          lookup.valueColumn());
        // The emptiness test comes after NUL removal, since a value of NUL characters alone turns
        // empty there; empty values are skipped without counting.
        if (value.isEmpty()) {
            continue;
        }
        if (const std::optional<QString> reason = mergeLookupValue(recipes, lookup, value)) {
            failures.add(*reason);
        }
    }
}

bool LookupValueExists(platform::SQLiteDatabase& recipes, const RecipeSchema::LookupTable& lookup,
                       const QString& value)
{
    try {
        return LookupStore(recipes, lookup).contains(value);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error checking lookup value existence: ") + e.Message);
        // The exception is rethrown after logging so that mergeLookupValue can record its message
        // as the reason.
        throw;
    }
}

void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record)
{
    Recipe recipe;
    for (const RecipeColumn& column : recipeColumns()) {
        // A key missing from the record throws here, before anything is inserted.
        recipe.*column.field = record.value(column.key());
    }
    try {
        RecipeStore(recipes).insertImported(recipe);
    } catch (const DatabaseException& e) {
        throw base::RuntimeException(QStringLiteral("Failed to import recipe: ") + e.Message);
    }
    DebugLog(QStringLiteral("Recipe imported successfully: ") +
             record.value(recipeColumn(RecipeColumnId::Name).key()));
}
