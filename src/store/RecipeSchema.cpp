/*
 * Builds and checks the stored layout of a recipe database: the Recipes table, made from the
 * column table in RecipeColumns, and three lookup tables, each with a value column named after a
 * Recipes column. createTables() runs each CREATE TABLE IF NOT EXISTS and seeds a lookup table
 * with its defaults only when that table's statement succeeded, logging every step.
 * requireTables() checks a chosen file in two passes: first that every table and every column the
 * program reads is present, then that each table's id is an INTEGER primary key serving as the
 * rowid.
 */
#include "store/RecipeSchema.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/LookupStore.h"

using base::DatabaseException;
using base::DebugLog;
using base::RuntimeException;

namespace RecipeSchema {

namespace {

// The default rows, written as UTF-8 literals.
QStringList fromUtf8(std::initializer_list<const char*> texts)
{
    // Each literal is decoded as UTF-8, so a non-ASCII letter such as the one in Sauté comes
    // through as one character.
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

QString defined(const QString& column, const QString& declaration)
{
    // defined("Time To Prepare", "INTEGER") gives "\"Time To Prepare\" INTEGER"; the quotes let
    // names with blanks through.
    return quotedName(column) + u' ' + declaration;
}

// A table whose id comes first and is its rowid, followed by `columns` as defined().
QString createStatementOf(const QString& table, const QStringList& columns)
{
    const RecipeColumn& id = recipeColumn(RecipeColumnId::Id);
    // For Categories this gives CREATE TABLE IF NOT EXISTS "Categories" ("id" INTEGER NOT NULL
    // UNIQUE, "Category" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)). An id declared
    // INTEGER and made the sole primary key is an alias of the rowid, which is what
    // requireIntegerIds checks for.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quotedName(table) +
           QStringLiteral(" (") +
           (QStringList{defined(id.name, id.declaration)} + columns).join(QStringLiteral(", ")) +
           QStringLiteral(", PRIMARY KEY(") + quotedName(id.name) +
           QStringLiteral(" AUTOINCREMENT))");
}

QString recipesStatement()
{
    QStringList columns;
    // id is left out here because createStatementOf puts it first.
    for (const RecipeColumn& column : recipeColumns()) {
        columns << defined(column.name, column.declaration);
    }
    return createStatementOf(recipesTable(), columns);
}

// Whether the table could be created; a failure is written and told.
bool created(platform::SQLiteDatabase& db, const QString& table, const QString& statement,
             const std::function<void(const QString&)>& tell)
{
    // Only DatabaseException is caught. Its message goes both to the debug output and to tell,
    // after creationFailure(), e.g. "Failed to create Recipes table: " followed by the engine's
    // reason.
    try {
        db.ExecuteSQL(statement);
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Database Error: ") + e.Message);
        tell(creationFailure(table) + e.Message);
        return false;
    }
}

void addDefaults(platform::SQLiteDatabase& db, const LookupTable& lookup)
{
    DebugLog(lookup.createdLine());
    int added = 0;
    for (const QString& value : lookup.defaults) {
        // Each value gets its own add, so one refused value is logged and skipped while the rest
        // still go in.
        try {
            LookupStore(db, lookup).add(value);
            ++added;
            DebugLog(lookup.storedPrefix() + value);
        } catch (const DatabaseException& e) {
            DebugLog(lookup.refusedPrefix() + value + QStringLiteral("': ") + e.Message);
        }
    }
    // With every category stored this reads "Added 17 of 17 categories"; summaryWord() supplies
    // the blank before the plural.
    DebugLog(QStringLiteral("Added %1 of %2%3")
                 .arg(added)
                 .arg(lookup.defaults.size())
                 .arg(lookup.summaryWord()));
}

// The tables of the recipe database with every column that the program reads.
std::vector<std::pair<QString, QStringList>> tablesThatMustExist()
{
    // Recipes must have id and all eleven written columns; a lookup table needs only id and its
    // value column, e.g. Cuisine needs id and "Cuisine Type".
    const QString id = recipeColumn(RecipeColumnId::Id).name;
    std::vector<std::pair<QString, QStringList>> tables{
        {recipesTable(), QStringList{id} + recipeColumnNames()}};
    for (const LookupTable& lookup : lookupTables()) {
        tables.push_back({lookup.table, {id, lookup.valueColumn()}});
    }
    return tables;
}

// SQLite finds tables and columns whatever their letter case, and so does this test.
void requireRecipeTables(platform::SQLiteDatabase& chosen)
{
    // A missing table is reported before any of its columns, and the first missing item ends the
    // whole check with a RuntimeException.
    for (const auto& [table, columns] : tablesThatMustExist()) {
        if (!hasTable(chosen, table, Qt::CaseInsensitive)) {
            throw RuntimeException(QStringLiteral("The chosen file has no ") + table +
                                   QStringLiteral(" table."));
        }
        QStringList present;
        for (const platform::DatabaseRow& row :
             chosen.SelectSQL(QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {table})) {
            present << row.ColumnAt(0).StringValue();
        }
        for (const QString& column : columns) {
            if (!present.contains(column, Qt::CaseInsensitive)) {
                throw RuntimeException(QStringLiteral("The ") + table +
                                       QStringLiteral(" table of the chosen file has no ") +
                                       column + QStringLiteral(" column."));
            }
        }
    }
}

// id must be the rowid itself: the program adds rows without one and finds them by it.
void requireIntegerIds(platform::SQLiteDatabase& chosen)
{
    for (const QString& table : tableNames()) {
        // A row comes back only when the id column, in any case, is the first primary-key column,
        // is declared INTEGER, and the table has no index of origin 'pk'. Such an index exists
        // whenever the key is not the rowid, e.g. for a composite key or a WITHOUT ROWID table, so
        // an empty result means id is not the rowid.
        const platform::RowSet alias = chosen.SelectSQL(
            QStringLiteral("SELECT 1 FROM pragma_table_xinfo(?1) WHERE name = ?2 COLLATE "
                           "NOCASE AND pk = 1 AND type = 'INTEGER' COLLATE NOCASE AND NOT "
                           "EXISTS (SELECT 1 FROM pragma_index_list(?1) WHERE origin = 'pk')"),
            {table, recipeColumn(RecipeColumnId::Id).name});
        // Tables are checked in tableNames() order, with Recipes first.
        if (alias.IsEmpty()) {
            throw RuntimeException(QStringLiteral("The ") + table +
                                   QStringLiteral(" table of the chosen file has no integer id."));
        }
    }
}

} // namespace

const std::vector<LookupTable>& lookupTables()
{
    // The entries must follow Lookup order, since lookupTable() indexes by the enumerator. Each
    // entry's column both names its value column and ties it to the Recipes column whose values it
    // lists.
    static const std::vector<LookupTable> tables{
        {QStringLiteral("Categories"), RecipeColumnId::Category,
         fromUtf8({"Breakfast", "Brunch", "Lunch", "Dinner", "Dessert", "Appetizers",
                   "Soups & Stews", "Salads", "Side Dishes", "Beverages", "Vegetarian", "Vegan",
                   "Gluten-Free", "Dairy-Free", "Quick Meals", "Slow Cooker", "Instant Pot"}),
         QStringLiteral("category"), QStringLiteral("categories")},
        {QStringLiteral("Cuisine"), RecipeColumnId::CuisineType,
         fromUtf8({"Italian", "Mexican", "American", "French", "Japanese", "Chinese", "Indian",
                   "Thai", "Greek", "Spanish", "Middle Eastern", "Caribbean", "Vietnamese",
                   "Korean", "British", "Turkish", "African", "Mediterranean"}),
         QStringLiteral("cuisine type"), QStringLiteral("cuisine types")},
        {QStringLiteral("Method"), RecipeColumnId::CookingMethod,
         fromUtf8({"Bake",     "Roast",       "Grill",
                   "Broil",    "Rotisserie",  "Saut\u00e9",
                   "Deep-Fry", "Shallow-Fry", "Stir-fry",
                   "Sear",     "Steam",       "Boil",
                   "Simmer",   "Poach",       "Braise",
                   "Stew",     "Sous Vide",   "Pressure Cook",
                   "Blanch",   "Pickle",      "Bain-Marie (Water Bath)",
                   "Smoke",    "Barbecue"}),
         QStringLiteral("cooking method"), QStringLiteral("cooking methods")},
    };
    return tables;
}

const LookupTable& lookupTable(Lookup which)
{
    // at() throws std::out_of_range for a value past Method rather than reading beyond the vector.
    return lookupTables().at(size_t(which));
}

QStringList tableNames()
{
    QStringList names{recipesTable()};
    for (const LookupTable& lookup : lookupTables()) {
        names << lookup.table;
    }
    return names;
}

QStringList createStatements()
{
    // Recipes comes first and the lookup tables follow in Lookup order, matching tableNames().
    QStringList statements{recipesStatement()};
    for (const LookupTable& lookup : lookupTables()) {
        statements << lookup.createStatement();
    }
    return statements;
}

QString creationFailure(const QString& table)
{
    return QStringLiteral("Failed to create ") + table + QStringLiteral(" table: ");
}

void createTables(platform::SQLiteDatabase& db, const std::function<void(const QString&)>& tell)
{
    // The result for Recipes is not checked: a failure there is told, but the lookup tables are
    // still attempted.
    created(db, recipesTable(), recipesStatement(), tell);
    for (const LookupTable& lookup : lookupTables()) {
        // A lookup table whose statement failed gets no defaults, so no add runs against a table
        // that may be missing.
        if (created(db, lookup.table, lookup.createStatement(), tell)) {
            addDefaults(db, lookup);
        }
    }
}

bool hasTable(platform::SQLiteDatabase& db, const QString& table, Qt::CaseSensitivity matching)
{
    // type='table' keeps a view or index of the same name from counting. The name is bound, not
    // spliced into the text.
    QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?");
    if (matching == Qt::CaseInsensitive) {
        // SQLite's NOCASE folds only ASCII letters, so "recipes" matches "Recipes" but accented
        // letters must match exactly.
        sql += QStringLiteral(" COLLATE NOCASE");
    }
    return !db.SelectSQL(sql, {table}).IsEmpty();
}

void requireTables(platform::SQLiteDatabase& chosen)
{
    // Tables and columns are checked before ids, so the integer-id query only runs on tables known
    // to have an id column, and a lack there gets the more specific message.
    requireRecipeTables(chosen);
    requireIntegerIds(chosen);
}

QString LookupTable::valueColumn() const
{
    return recipeColumn(column).name;
}

QString LookupTable::createStatement() const
{
    // The value column is TEXT NOT NULL UNIQUE, so a lookup table never holds the same value twice
    // in the same letter case.
    return createStatementOf(table,
                             {defined(valueColumn(), QStringLiteral("TEXT NOT NULL UNIQUE"))});
}

QString LookupTable::createdLine() const
{
    return table + QStringLiteral(" table created successfully");
}

QString LookupTable::storedPrefix() const
{
    return QStringLiteral("Added ") + noun + QStringLiteral(": ");
}

QString LookupTable::refusedPrefix() const
{
    return QStringLiteral("Error adding ") + noun + QStringLiteral(" '");
}

QString LookupTable::summaryWord() const
{
    // The leading blank separates the plural from the count in addDefaults' summary, giving "
    // categories".
    return u' ' + plural;
}

} // namespace RecipeSchema
