#include "exchange/ImportFileReader.h"

#include "exchange/RecipeColumns.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/SQLiteDatabase.h"

using platform::DatabaseException;
using platform::DebugLog;

bool ValidateImportFile(platform::SQLiteDatabase& importDb)
{
    for (const char* table : {"Recipes", "Categories", "Cuisine", "Method"}) {
        const QString name = QString::fromLatin1(table);
        try {
            const platform::RowSet rows = importDb.SelectSQL(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='") +
                name + u'\'');
            if (rows.IsEmpty()) {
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
        const platform::RowSet rows =
            importDb.SelectSQL(QStringLiteral("SELECT COUNT(*) as count FROM Recipes"));
        if (rows.IsEmpty() || rows.RowAt(0).Column(QStringLiteral("count")).IntegerValue() == 0) {
            DebugLog(QStringLiteral("No recipes found in import file"));
            return false;
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error checking recipe count: ") + e.Message);
        return false;
    }
    return true;
}

std::optional<RecipeImportRecord> GetImportRecipeData(platform::SQLiteDatabase& importDb)
{
    try {
        const platform::RowSet rows =
            importDb.SelectSQL(QStringLiteral("SELECT * FROM Recipes LIMIT 1"));
        if (rows.IsEmpty()) {
            return std::nullopt;
        }
        const platform::DatabaseRow& row = rows.RowAt(0);
        RecipeImportRecord record;
        for (const RecipeColumn& column : recipeColumns()) {
            if (column.required) {
                record.setValue(column.key, row.Column(column.column).StringValue());
                continue;
            }
            try {
                record.setValue(column.key, row.Column(column.column).StringValue());
            } catch (const platform::RuntimeException&) {
                // An optional column the file lacks counts as empty.
                record.setValue(column.key, QString());
            }
        }
        return record;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Error getting import recipe data: ") + e.Message);
        return std::nullopt;
    }
}
