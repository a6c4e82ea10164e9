#include "exchange/ImportMerge.h"

#include "app/RecipeSchema.h"
#include "app/SqlText.h"
#include "exchange/RecipeImportRecord.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStore.h"

using platform::DatabaseException;
using platform::DebugLog;

// Values read from an import file are always bound; only the fixed table and column
// names of the program enter the SQL text.

namespace {
// A lookup list shows its values in a popup; a longer value is no list entry.
constexpr int kLongestLookupValue = 255;
} // namespace

void ImportLookupData(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes)
{
    for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
        ImportLookupTable(importDb, recipes, lookup.table, lookup.valueColumn);
    }
}

void ImportLookupTable(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                       const QString& table, const QString& column)
{
    try {
        const platform::RowSet rows = importDb.SelectSQL(LookupValuesQuery(table, column));
        for (const platform::DatabaseRow& row : rows) {
            if (row.Column(QStringLiteral("tooLong")).IntegerValue()) {
                DebugLog(QStringLiteral("Lookup value longer than %1 characters not imported "
                                        "into %2")
                             .arg(kLongestLookupValue)
                             .arg(table));
                continue;
            }
            const QString value = withoutNul(row.Column(column).StringValue(),
                                             QStringLiteral("imported ") + table + u' ' + column);
            if (value.isEmpty() || LookupValueExists(recipes, table, column, value)) {
                continue;
            }
            try {
                recipes.ExecuteSQL(QStringLiteral("INSERT INTO ") + quotedName(table) +
                                       QStringLiteral(" (") + quotedName(column) +
                                       QStringLiteral(") VALUES (?)"),
                                   {value});
                DebugLog(QStringLiteral("Imported lookup value: ") + value +
                         QStringLiteral(" into ") + table);
            } catch (const DatabaseException& e) {
                DebugLog(QStringLiteral("Warning: Could not import lookup value '") + value +
                         QStringLiteral("' into ") + table + QStringLiteral(": ") + e.Message);
            }
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error importing lookup table ") + table + QStringLiteral(": ") +
                 e.Message);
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
        return false;
    }
}

void ImportRecipeToDatabase(platform::SQLiteDatabase& recipes, const RecipeImportRecord& record)
{
    Recipe recipe;
    for (const RecipeColumn& column : recipeColumns()) {
        recipe.*column.field = record.value(column.key);
    }
    try {
        RecipeStore(recipes).insertImported(recipe);
    } catch (const DatabaseException& e) {
        throw platform::RuntimeException(QStringLiteral("Failed to import recipe: ") + e.Message);
    }
    DebugLog(QStringLiteral("Recipe imported successfully: ") +
             record.value(QStringLiteral("Name")));
}
