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
    // any). The filters and the query go to the debug output. Each row goes to `visit` as the
    // statement steps, so the list is never copied on its way; a failure throws after the
    // rows before it.
    void visitSummaries(const std::optional<QString>& category, const QString& search,
                        const std::function<void(const RecipeSummary&)>& visit);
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

    // The editor's first way of storing a new recipe: an INSERT as SQL text, which goes to the
    // debug output first. A number column takes what IsNumeric accepts as typed, else NULL.
    void insertFromEditor(const Recipe& recipe);
    // The editor's second way, when the first did not store the recipe: a prepared INSERT
    // inside a transaction, rolled back on every way out that did not commit. `read` gives
    // the recipe once the statement is prepared. A number column binds a whole number as an
    // integer, anything else as the empty text.
    void insertFromEditorFallback(const std::function<Recipe()>& read);
    // A recipe merged in from an exchange file, its values bound; an empty number is NULL.
    void insertImported(const Recipe& recipe);
    // The one recipe of an exchange file being written, as recipe 1, in SQL text; an empty
    // number is NULL.
    void insertExported(const Recipe& recipe);
    // Rewrites recipe `id`; each kept column keeps its stored value. The statement goes to the
    // debug output first.
    void update(const Recipe& recipe, qint64 id, const QSet<RecipeColumnId>& keptColumns);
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
