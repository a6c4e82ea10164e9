#include "exchange/ExchangeExport.h"

#include "app/RecipeSchema.h"
#include "app/SqlText.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStore.h"

using platform::DatabaseException;
using platform::RuntimeException;

void CreateExportTables(platform::SQLiteDatabase& exportDb)
{
    for (const QString& statement : RecipeSchema::createStatements()) {
        try {
            exportDb.ExecuteSQL(statement);
        } catch (const DatabaseException& e) {
            // Each statement names its table first, between double quotes.
            throw RuntimeException(QStringLiteral("Failed to create ") +
                                   statement.section(u'"', 1, 1) + QStringLiteral(" table: ") +
                                   e.Message);
        }
    }
}

void ExportLookupData(platform::SQLiteDatabase& exportDb, const QString& table,
                      const QString& column, const QString& value)
{
    if (value.isEmpty()) {
        return;
    }
    const QString literal = sqlLiteral(value);
    try {
        const platform::RowSet rows = exportDb.SelectSQL(
            QStringLiteral("SELECT COUNT(*) as count FROM ") + quotedName(table) +
            QStringLiteral(" WHERE ") + quotedName(column) + QStringLiteral(" = ") + literal);
        if (!rows.IsEmpty() && rows.RowAt(0).Column(QStringLiteral("count")).IntegerValue() > 0) {
            return;
        }
    } catch (const DatabaseException&) {
        // The insert below tells whether the value can be stored.
    }
    try {
        exportDb.ExecuteSQL(QStringLiteral("INSERT INTO ") + quotedName(table) +
                            QStringLiteral(" (") + quotedName(column) +
                            QStringLiteral(") VALUES (") + literal + u')');
    } catch (const DatabaseException& e) {
        platform::DebugLog(QStringLiteral("Warning: Could not insert lookup value '") + value +
                           QStringLiteral("' into ") + table + QStringLiteral(": ") + e.Message);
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
        exported.*column.field =
            withoutNul(stored->value(column.column), QStringLiteral("exported ") + column.column);
    }

    // The lookup columns of a recipe carry the names of the lookup tables' value columns.
    for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
        ExportLookupData(exportDb, lookup.table, lookup.valueColumn,
                         exported.value(lookup.valueColumn));
    }

    try {
        RecipeStore(exportDb).insertExported(exported);
    } catch (const DatabaseException& e) {
        throw RuntimeException(QStringLiteral("Failed to export recipe: ") + e.Message);
    }
}
