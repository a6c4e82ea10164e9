#include "exchange/ImportFileReader.h"

#include "app/RecipeSchema.h"
#include "exchange/ImportMerge.h"
#include "store/RecipeColumns.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <sqlite3.h>

using platform::DatabaseException;
using platform::DebugLog;

namespace {
// Only the recipe columns that the file's Recipes table has, so no other column, however
// large, is ever read.
QString importRecipeQuery(platform::SQLiteDatabase& importDb)
{
    QStringList present;
    for (const platform::DatabaseRow& row :
         importDb.SelectSQL(QStringLiteral("SELECT name FROM pragma_table_xinfo('Recipes')"))) {
        present << row.ColumnAt(0).StringValue();
    }
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        if (present.contains(column.column, Qt::CaseInsensitive)) {
            names << quotedName(column.column);
        }
    }
    // With none of them the row still comes, and the first required column is missing.
    return QStringLiteral("SELECT ") +
           (names.isEmpty() ? QStringLiteral("NULL") : names.join(QStringLiteral(", "))) +
           QStringLiteral(" FROM Recipes LIMIT 1");
}

bool tooLong(const DatabaseException& e)
{
    return e.ErrorNumber == SQLITE_TOOBIG;
}
} // namespace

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

ImportFileCheck CheckImportFile(platform::SQLiteDatabase& importDb)
{
    // A damaged page can read as a row of NULLs without any error.
    try {
        const QString problem = importDb.IntegrityProblem();
        if (!problem.isEmpty()) {
            DebugLog(QStringLiteral("Import file is damaged: ") + problem);
            return ImportFileCheck::Damaged;
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Import file is damaged: ") + e.Message);
        return tooLong(e) ? ImportFileCheck::TooLong : ImportFileCheck::Damaged;
    }
    try {
        QStringList queries{importRecipeQuery(importDb)};
        for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
            queries << LookupValuesQuery(lookup.table, lookup.valueColumn);
        }
        for (const QString& query : queries) {
            importDb.SelectSQL(query);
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
        const platform::RowSet rows = importDb.SelectSQL(importRecipeQuery(importDb));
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
