#include "exchange/ExchangeExport.h"

#include "app/RecipeSchema.h"
#include "app/SqlText.h"
#include "store/RecipeColumns.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QHash>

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
    const platform::RowSet rows = recipes.SelectSQL(
        QStringLiteral("SELECT * FROM Recipes WHERE id = ") + QString::number(recipeId));
    if (rows.IsEmpty()) {
        throw RuntimeException(QStringLiteral("Recipe not found"));
    }
    const platform::DatabaseRow& row = rows.RowAt(0);
    QHash<QString, QString> values;
    for (const RecipeColumn& column : recipeColumns()) {
        values.insert(column.column, WithoutNul(row.Column(column.column).StringValue(),
                                                QStringLiteral("exported ") + column.column));
    }

    // The lookup columns of a recipe carry the names of the lookup tables' value columns.
    for (const RecipeSchema::LookupTable& lookup : RecipeSchema::lookupTables()) {
        ExportLookupData(exportDb, lookup.table, lookup.valueColumn,
                         values.value(lookup.valueColumn));
    }

    QStringList names{QStringLiteral("id")};
    QStringList literals{QStringLiteral("1")};
    for (const RecipeColumn& column : recipeColumns()) {
        const QString& value = values.value(column.column);
        names << recipeColumnInSql(column.column);
        literals << sqlLiteral(column.numeric ? PrepareValueForSQL(value) : QVariant(value));
    }
    try {
        exportDb.ExecuteSQL(QStringLiteral("INSERT INTO Recipes (") + names.join(u", ") +
                            QStringLiteral(") VALUES (") + literals.join(u", ") + u')');
    } catch (const DatabaseException& e) {
        throw RuntimeException(QStringLiteral("Failed to export recipe: ") + e.Message);
    }
}
