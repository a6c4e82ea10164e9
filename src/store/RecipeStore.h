#pragma once

#include "store/Recipe.h"
#include "store/RecipeSummary.h"

#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class DatabaseRow;
class SQLiteDatabase;
} // namespace platform

// Every query and statement on the Recipes table, over one database: the recipe database, an
// exchange file being written or one being read. Failures are the database's exceptions;
// what a failure means to the user is for the caller to say.
class RecipeStore {
public:
    explicit RecipeStore(platform::SQLiteDatabase& db) : m_db(db) {}

    // The list by name, of one category (none: all) and with `search` in the name (empty:
    // any). The filters and the query go to the debug output; an unreadable row is left out
    // with a debug line.
    std::vector<RecipeSummary> summaries(const std::optional<QString>& category,
                                         const QString& search);
    // Every row with that id: one or none, but a table of another layout may hold more. The
    // query goes to the debug output first.
    std::vector<Recipe> loadForEditing(qint64 id);
    // The first row with that id, or none.
    std::optional<Recipe> find(qint64 id);
    // The first row, reading only the recipe columns that the table has, so that no other
    // column of a file, however large, is ever read.
    std::optional<Recipe> first();
    qint64 count();
    // How many recipes bear exactly that name; the name is bound, never part of the SQL text.
    qint64 countNamed(const QString& name);

    // Stores a new recipe with an INSERT as SQL text, which goes to the debug output first.
    void insertAsText(const Recipe& recipe);
    // Stores a new recipe with a prepared INSERT inside a transaction, rolled back on every way
    // out that did not commit. `read` gives the recipe once the statement is prepared.
    void insertPrepared(const std::function<Recipe()>& read);
    // Stores a new recipe with its values bound; an empty number is NULL.
    void insertBound(const Recipe& recipe);
    // Stores the recipe as recipe 1 of an exchange file, as SQL text; an empty number is NULL.
    void insertAsRecipeOne(const Recipe& recipe);
    // Rewrites recipe `id`; each kept column keeps its stored value. The statement goes to the
    // debug output first.
    void update(const Recipe& recipe, qint64 id, const QSet<QString>& keptColumns);
    // The id that the last INSERT gave, with a debug line; 0 when it cannot be read.
    qint64 lastInsertedId();
    // The id, name and ingredients of the stored recipe, to confirm a write, or none. The
    // query goes to the debug output first.
    std::optional<Recipe> readBack(qint64 id);
    // Deletes the recipe; its id and the statement go to the debug output first.
    void remove(qint64 id);

private:
    std::vector<Recipe> select(const QString& sql);
    std::optional<Recipe> selectFirst(const QString& sql);

    platform::SQLiteDatabase& m_db;
};
