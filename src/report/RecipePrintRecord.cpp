/*
 * Loads one recipe row by id and maps it to a RecipePrintRecord. The id, name, description and
 * instructions columns must exist; the other columns fall back to empty text, and the ingredients
 * fall back to the text "[]". Any database or core-column error is logged and gives no record,
 * just as a missing row does.
 */
#include "report/RecipePrintRecord.h"

#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

using platform::DatabaseRow;
using platform::RuntimeException;

namespace {

// Columns of other table layouts may be missing; those fields fall back quietly.
QString optionalColumn(const DatabaseRow& row, const QString& column, const QString& fallback)
{
    // A RuntimeException from reading this column gives the fallback, instead of failing the whole
    // record.
    try {
        return row.Column(column).StringValue();
    } catch (const RuntimeException&) {
        return fallback;
    }
}

RecipePrintRecord recordFromRow(const DatabaseRow& row)
{
    RecipePrintRecord record;
    record.ID = row.Column(QStringLiteral("id")).StringValue();
    record.Name = row.Column(QStringLiteral("Name")).StringValue();
    record.Description = row.Column(QStringLiteral("Description")).StringValue();
    record.Instructions = row.Column(QStringLiteral("Instructions")).StringValue();
    record.Servings = optionalColumn(row, QStringLiteral("Servings"), {});
    record.PrepTime = optionalColumn(row, QStringLiteral("Time To Prepare"), {});
    record.Difficulty = optionalColumn(row, QStringLiteral("Difficulty Level"), {});
    record.Rating = optionalColumn(row, QStringLiteral("Ratings"), {});
    record.Category = optionalColumn(row, QStringLiteral("Category"), {});
    record.CuisineType = optionalColumn(row, QStringLiteral("Cuisine Type"), {});
    record.CookingMethod = optionalColumn(row, QStringLiteral("Cooking Method"), {});
    // The fallback "[]" makes the report print its no-ingredients line when the column is absent.
    record.Ingredients = optionalColumn(row, QStringLiteral("Ingredients"), QStringLiteral("[]"));
    return record;
}

} // namespace

std::optional<RecipePrintRecord> GetRecipeForPrint(platform::SQLiteDatabase& db, qint64 id)
{
    try {
        const auto rows =
            db.SelectSQL(QStringLiteral("SELECT * FROM Recipes WHERE id = ") + QString::number(id));
        if (rows.IsEmpty())
            return std::nullopt;
        // Only the first row is used, should several share the id.
        return recordFromRow(rows.RowAt(0));
    } catch (const RuntimeException& e) {
        // Database errors, and a table without one of the four core columns.
        platform::DebugLog(QStringLiteral("Error getting recipe for print: ") + e.Message);
    }
    return std::nullopt;
}
