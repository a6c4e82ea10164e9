/*
 * Runs the reads and writes on the Recipes table through one SQLiteDatabase, building them from
 * the column table in RecipeColumns. A read turns each row into a Recipe column by column, and a
 * column that cannot be read goes into the recipe's unreadable map instead of failing the row.
 * Writes take several forms: SQL text from RecipeStatements for the editor, a prepared statement
 * inside a transaction as the editor's fallback, bound values for an import, and literal text with
 * id 1 for an export. lastInsertedId() reads the connection's last_insert_rowid(), so it reports
 * the latest INSERT made on the same database.
 */
#include "store/RecipeStore.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/sqlite/PreparedStatement.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStatements.h"
#include "store/SqlText.h"

#include <QScopeGuard>

using base::DebugLog;
using base::RuntimeException;
using platform::DatabaseRow;

namespace {
void readColumn(const DatabaseRow& row, const RecipeColumn& column, Recipe& recipe)
{
    // A RuntimeException while reading a column, such as one the SELECT did not name, is stored
    // under the column's id and leaves that field as it was.
    try {
        recipe.*column.field = row.Column(column.name).StringValue();
    } catch (const RuntimeException& e) {
        recipe.unreadable.insert(column.id, e.Message);
    }
}

Recipe recipeFromRow(const DatabaseRow& row)
{
    Recipe recipe;
    // allRecipeColumns() includes id, so the recipe's id is read too whenever it was selected.
    for (const RecipeColumn& column : allRecipeColumns()) {
        readColumn(row, column, recipe);
    }
    return recipe;
}

qint64 countOf(const platform::RowSet& rows)
{
    // COUNT(*) without GROUP BY yields one row; the empty check only guards against a result with
    // no row.
    return rows.IsEmpty() ? 0 : rows.RowAt(0).Column(QStringLiteral("count")).IntegerValue();
}

QString recipeWithId(qint64 id)
{
    return QStringLiteral("SELECT * FROM ") + recipesTable() + whereRecipeId(id);
}

// The columns as a SELECT names them.
QString selected(std::initializer_list<RecipeColumnId> columns)
{
    QStringList names;
    for (const RecipeColumnId column : columns) {
        // Only names with blanks are quoted, so {Id, Name, Servings} gives "id, Name, Servings".
        names << recipeColumnInSql(column);
    }
    return names.join(QStringLiteral(", "));
}

// The names of the columns that a recipe writes, as the exchange statements write them.
QStringList exchangeNames()
{
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        names << recipeColumnInSql(column.id);
    }
    return names;
}

// The value a column takes from an exchange file: an empty number is NULL.
QVariant exchangeValue(const RecipeColumn& column, const QString& text)
{
    // A text column keeps the empty string as text; only a number column turns it into NULL.
    return column.numeric() ? PrepareValueForSQL(text) : QVariant(text);
}

// A number typed into the form binds as an integer, anything else as the empty text.
QVariant boundNumber(const QString& typed)
{
    // "4" binds as the integer 4, while "4.5", " 4" and "" all bind as the empty text, not NULL.
    const std::optional<qint64> value = parseWholeNumber(typed);
    return value ? QVariant(*value) : QVariant(QStringLiteral(""));
}

QString listQuery(const std::optional<QString>& category, const QString& search)
{
    using enum RecipeColumnId;
    QStringList conditions;
    if (category) {
        // The filters are spliced in as escaped literals, since visitSummaries prepares this text
        // and binds nothing.
        conditions << recipeColumnInSql(Category) + QStringLiteral(" = '") + EscapeSQL(*category) +
                          u'\'';
        DebugLog(QStringLiteral("Filtering by category: ") + *category);
    } else {
        DebugLog(QStringLiteral("No category filter - showing all categories"));
    }
    if (!search.isEmpty()) {
        // The search is wrapped in % on both sides, so it matches anywhere in the name.
        conditions << recipeColumnInSql(Name) + QStringLiteral(" LIKE '%") + EscapeSQL(search) +
                          QStringLiteral("%'");
        DebugLog(QStringLiteral("Filtering by search text: ") + search);
    }
    QString sql = QStringLiteral("SELECT ") + selected({Id, Name, Servings}) +
                  QStringLiteral(" FROM ") + recipesTable();
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    // Category "Dinner" and search "pie" give SELECT id, Name, Servings FROM Recipes WHERE
    // Category = 'Dinner' AND Name LIKE '%pie%' ORDER BY Name.
    return sql + QStringLiteral(" ORDER BY ") + recipeColumnInSql(Name);
}
} // namespace

void RecipeStore::visitSummaries(const std::optional<QString>& category, const QString& search,
                                 const std::function<void(const RecipeSummary&)>& visit)
{
    const QString sql = listQuery(category, search);
    DebugLog(QStringLiteral("SQL: ") + sql);
    // One summary object is reused for every row, so visit must copy it if it keeps it past the
    // call.
    RecipeSummary summary;
    m_db.Prepare(sql).visitRows([&](std::span<const platform::DatabaseColumn> row) {
        // The columns in the order listQuery() names them.
        summary.id = row[0].IntegerValue();
        summary.name = row[1].StringValue();
        summary.servings = row[2].Value();
        visit(summary);
    });
}

std::vector<Recipe> RecipeStore::loadForEditing(qint64 id)
{
    const QString sql = recipeWithId(id);
    DebugLog(QStringLiteral("SQL: ") + sql);
    return select(sql);
}

std::optional<Recipe> RecipeStore::find(qint64 id)
{
    return selectFirst(recipeWithId(id));
}

std::optional<Recipe> RecipeStore::first()
{
    QStringList present;
    for (const DatabaseRow& row : m_db.SelectSQL(
             QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {recipesTable()})) {
        present << row.ColumnAt(0).StringValue();
    }
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        if (present.contains(column.name, Qt::CaseInsensitive)) {
            names << quotedName(column.name);
        }
    }
    // With none of them the row still comes, and every recipe column is unreadable.
    return selectFirst(
        QStringLiteral("SELECT ") +
        (names.isEmpty() ? QStringLiteral("NULL") : names.join(QStringLiteral(", "))) +
        QStringLiteral(" FROM ") + recipesTable() + QStringLiteral(" LIMIT 1"));
}

qint64 RecipeStore::count()
{
    // countOf looks the result up by the alias "count" given here.
    return countOf(
        m_db.SelectSQL(QStringLiteral("SELECT COUNT(*) as count FROM ") + recipesTable()));
}

qint64 RecipeStore::countNamed(const QString& name)
{
    // = compares with the column's default binary collation here, so "Pie" and "pie" count as
    // different names.
    return countOf(m_db.SelectSQL(QStringLiteral("SELECT COUNT(*) as count FROM ") +
                                      recipesTable() + QStringLiteral(" WHERE ") +
                                      recipeColumnInSql(RecipeColumnId::Name) +
                                      QStringLiteral(" = ?"),
                                  {name}));
}

void RecipeStore::insertFromEditor(const Recipe& recipe)
{
    const QString sql = newRecipeInsertSql(recipe);
    DebugLog(QStringLiteral("Direct SQL: ") + sql);
    m_db.ExecuteSQL(sql);
}

void RecipeStore::insertFromEditorFallback(const std::function<Recipe()>& read)
{
    bool committed = false;
    // A failed ROLLBACK is swallowed, so the guard cannot throw while an exception is already
    // leaving the method.
    const auto rollback = qScopeGuard([this, &committed] {
        if (!committed) {
            try {
                m_db.ExecuteSQL(QStringLiteral("ROLLBACK;"));
            } catch (...) {
            }
        }
    });
    // The transaction opens before Prepare and read() run, so a throw from either one still ends
    // in the rollback.
    m_db.ExecuteSQL(QStringLiteral("BEGIN TRANSACTION;"));
    platform::PreparedStatement insert = m_db.Prepare(
        newRecipeInsert(QStringList(qsizetype(recipeColumns().size()), QStringLiteral("?"))));
    const Recipe recipe = read();
    int index = 0;
    for (const RecipeColumn& column : recipeColumns()) {
        const QString& text = recipe.*column.field;
        insert.Bind(index++, column.numeric() ? boundNumber(text) : QVariant(text));
        // Only the ingredients text is written to the debug output.
        if (column.id == RecipeColumnId::Ingredients) {
            DebugLog(QStringLiteral("Binding ingredients JSON: ") + text);
        }
    }
    insert.ExecuteSQL();
    m_db.ExecuteSQL(QStringLiteral("COMMIT;"));
    // committed is set only after COMMIT succeeds, so a failed COMMIT still leads to the ROLLBACK
    // attempt.
    committed = true;
}

void RecipeStore::insertImported(const Recipe& recipe)
{
    QVariantList values;
    for (const RecipeColumn& column : recipeColumns()) {
        // Values and exchangeNames() both walk recipeColumns(), so each value sits under its own
        // column.
        values << exchangeValue(column, recipe.*column.field);
    }
    const QStringList placeholders(values.size(), QStringLiteral("?"));
    m_db.ExecuteSQL(QStringLiteral("INSERT INTO ") + recipesTable() + QStringLiteral(" (") +
                        exchangeNames().join(u", ") + QStringLiteral(") VALUES (") +
                        placeholders.join(u", ") + u')',
                    values);
}

void RecipeStore::insertExported(const Recipe& recipe)
{
    // The id is fixed at 1 ahead of the eleven values, and since id is the primary key only one
    // such insert can succeed per file.
    QStringList literals{QStringLiteral("1")};
    for (const RecipeColumn& column : recipeColumns()) {
        // Each value goes through exchangeValue first, the same conversion that insertImported
        // binds, before being written as literal text.
        literals << sqlLiteral(exchangeValue(column, recipe.*column.field));
    }
    m_db.ExecuteSQL(
        QStringLiteral("INSERT INTO ") + recipesTable() + QStringLiteral(" (") +
        (QStringList{recipeColumnInSql(RecipeColumnId::Id)} + exchangeNames()).join(u", ") +
        QStringLiteral(") VALUES (") + literals.join(u", ") + u')');
}

void RecipeStore::update(const Recipe& recipe, qint64 id, const QSet<RecipeColumnId>& keptColumns)
{
    const QString sql = recipeUpdateSql(recipe, id, keptColumns);
    DebugLog(QStringLiteral("Direct SQL: ") + sql);
    m_db.ExecuteSQL(sql);
}

qint64 RecipeStore::lastInsertedId()
{
    qint64 newId = 0;
    // The query gives a single row. A RuntimeException while reading it is logged and leaves newId
    // at 0.
    for (const DatabaseRow& row :
         m_db.SelectSQL(QStringLiteral("SELECT last_insert_rowid() AS last_id;"))) {
        try {
            newId = storedWholeNumber(row.Column(QStringLiteral("last_id")).StringValue());
            DebugLog(QStringLiteral("Last inserted ID: ") + QString::number(newId));
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error getting last inserted ID: ") + e.Message);
        }
    }
    return newId;
}

std::optional<Recipe> RecipeStore::readBack(qint64 id)
{
    using enum RecipeColumnId;
    // Only three columns are selected, so recipeFromRow records the other nine in the recipe's
    // unreadable map.
    const QString sql = QStringLiteral("SELECT ") + selected({Id, Name, Ingredients}) +
                        QStringLiteral(" FROM ") + recipesTable() + whereRecipeId(id) + u';';
    DebugLog(QStringLiteral("Verification SQL: ") + sql);
    return selectFirst(sql);
}

void RecipeStore::remove(qint64 id)
{
    DebugLog(QStringLiteral("Attempting to delete recipe ID: ") + QString::number(id));
    // Deleting an id that does not exist affects no rows, and that is not reported here.
    const QString sql = QStringLiteral("DELETE FROM ") + recipesTable() + whereRecipeId(id);
    DebugLog(QStringLiteral("Delete SQL: ") + sql);
    m_db.ExecuteSQL(sql);
}

std::vector<Recipe> RecipeStore::select(const QString& sql)
{
    std::vector<Recipe> recipes;
    // Every row is converted, so a table whose ids are not unique gives them all.
    for (const DatabaseRow& row : m_db.SelectSQL(sql)) {
        recipes.push_back(recipeFromRow(row));
    }
    return recipes;
}

std::optional<Recipe> RecipeStore::selectFirst(const QString& sql)
{
    const platform::RowSet rows = m_db.SelectSQL(sql);
    // Only the first row is used; any further rows are ignored.
    if (rows.IsEmpty()) {
        return std::nullopt;
    }
    return recipeFromRow(rows.RowAt(0));
}
