/*
 * Builds each query from the quoted table and value-column names fixed at construction, binds
 * every value as a parameter, and copies the result rows into plain structs.
 */
#include "store/LookupStore.h"

#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"
#include "store/RecipeSchema.h"

LookupStore::LookupStore(platform::SQLiteDatabase& db, const RecipeSchema::LookupTable& table)
    : m_db(db), m_table(table.table), m_column(table.valueColumn())
{
}

std::vector<LookupStore::Entry> LookupStore::entries()
{
    const QString value = quotedName(m_column);
    std::vector<Entry> entries;
    for (const platform::DatabaseRow& row : m_db.SelectSQL(
             QStringLiteral("SELECT id, %1 FROM %2 ORDER BY %1").arg(value, quotedName(m_table)))) {
        entries.push_back(
            {row.Column(QStringLiteral("id")).IntegerValue(), row.Column(m_column).StringValue()});
    }
    return entries;
}

std::vector<LookupStore::OfferedValue> LookupStore::offeredValues()
{
    const QString value = quotedName(m_column);
    // With LongestValue 255 this reads as length(value) > 255; iif then selects NULL in place of
    // the value, so the long text is never fetched, and the tooLong column reads 1 for that row.
    const QString tooLong = QStringLiteral("length(%1) > %2").arg(value).arg(LongestValue);
    std::vector<OfferedValue> values;
    for (const platform::DatabaseRow& row :
         m_db.SelectSQL(QStringLiteral("SELECT iif(%1, NULL, %2) AS %2, %1 AS tooLong FROM %3")
                            .arg(tooLong, value, quotedName(m_table)))) {
        values.push_back({row.Column(m_column).StringValue(),
                          row.Column(QStringLiteral("tooLong")).IntegerValue() != 0});
    }
    return values;
}

bool LookupStore::contains(const QString& value)
{
    const platform::RowSet rows =
        m_db.SelectSQL(QStringLiteral("SELECT COUNT(*) as count FROM %1 WHERE %2 = ?")
                           .arg(quotedName(m_table), quotedName(m_column)),
                       {value});
    // COUNT(*) yields one row even when nothing matches; the IsEmpty check only guards a result
    // with no rows.
    return !rows.IsEmpty() && rows.RowAt(0).Column(QStringLiteral("count")).IntegerValue() > 0;
}

void LookupStore::add(const QString& value)
{
    // No contains check here; whether a duplicate value is refused rests on the table's own
    // constraints.
    m_db.ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                        .arg(quotedName(m_table), quotedName(m_column)),
                    {value});
}
