#include "exchange/ImportMerge.h"

#include "app/RecipeSchema.h"
#include "app/SqlText.h"
#include "exchange/RecipeImportRecord.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStore.h"

#include <optional>

using platform::DatabaseException;
using platform::DebugLog;

// Values read from an import file are always bound; only the fixed table and column
// names of the program enter the SQL text.

namespace {
// A lookup list shows its values in a popup; a longer value is no list entry.
constexpr int kLongestLookupValue = 255;
} // namespace

void LookupMergeFailures::add(const QString& reason)
{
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
        ImportLookupTable(importDb, recipes, lookup.table, lookup.valueColumn, failures);
    }
    return failures;
}

namespace {
// Adds the value unless it is there; the reason when that could not be done.
std::optional<QString> mergeLookupValue(platform::SQLiteDatabase& recipes, const QString& table,
                                        const QString& column, const QString& value)
{
    try {
        if (LookupValueExists(recipes, table, column, value)) {
            return std::nullopt;
        }
    } catch (const DatabaseException& e) {
        return e.Message;
    }
    try {
        recipes.ExecuteSQL(QStringLiteral("INSERT INTO ") + quotedName(table) +
                               QStringLiteral(" (") + quotedName(column) +
                               QStringLiteral(") VALUES (?)"),
                           {value});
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
                       const QString& table, const QString& column, LookupMergeFailures& failures)
{
    platform::RowSet rows;
    try {
        rows = importDb.SelectSQL(LookupValuesQuery(table, column));
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error importing lookup table ") + table + QStringLiteral(": ") +
                 e.Message);
        return;
    }
    for (const platform::DatabaseRow& row : rows) {
        if (row.Column(QStringLiteral("tooLong")).IntegerValue()) {
            DebugLog(QStringLiteral("Lookup value longer than %1 characters not imported into %2")
                         .arg(kLongestLookupValue)
                         .arg(table));
            continue;
        }
        const QString value = withoutNul(row.Column(column).StringValue(),
                                         QStringLiteral("imported ") + table + u' ' + column);
        if (value.isEmpty()) {
            continue;
        }
        if (const std::optional<QString> reason = mergeLookupValue(recipes, table, column, value)) {
            failures.add(*reason);
        }
    }
}

QString LookupValuesQuery(const QString& table, const QString& column)
{
    const QString value = quotedName(column);
    const QString tooLong = QStringLiteral("length(%1) > %2").arg(value).arg(kLongestLookupValue);
    return QStringLiteral("SELECT iif(%1, NULL, %2) AS %2, %1 AS tooLong FROM %3")
        .arg(tooLong, value, quotedName(table));
}

bool LookupValueExists(platform::SQLiteDatabase& recipes, const QString& table,
                       const QString& column, const QString& value)
{
    try {
        const platform::RowSet rows = recipes.SelectSQL(
            QStringLiteral("SELECT COUNT(*) as count FROM ") + quotedName(table) +
                QStringLiteral(" WHERE ") + quotedName(column) + QStringLiteral(" = ?"),
            {value});
        return !rows.IsEmpty() && rows.RowAt(0).Column(QStringLiteral("count")).IntegerValue() > 0;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error checking lookup value existence: ") + e.Message);
        throw;
    }
}

void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record)
{
    Recipe recipe;
    for (const RecipeColumn& column : recipeColumns()) {
        recipe.*column.field = record.value(column.key);
    }
    try {
        RecipeStore(recipes).insertBound(recipe);
    } catch (const DatabaseException& e) {
        throw platform::RuntimeException(QStringLiteral("Failed to import recipe: ") + e.Message);
    }
    DebugLog(QStringLiteral("Recipe imported successfully: ") +
             record.value(QStringLiteral("Name")));
}
