#pragma once

#include "store/Recipe.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

// What the editor form holds: the recipe as typed, and what the controls of each column show.
struct FormReading {
    Recipe typed;
    QHash<RecipeColumnId, QVariant> shown;
};
// Reads the form; each step of saving reads it anew, since reading writes debug lines.
using FormReader = std::function<FormReading()>;

// One opening of the recipe editor, without its widgets: the mode and the recipe it opened
// with, loading the stored recipe, and storing the form in the mode's way, from the form's
// values to the recipe store. A column the user left as loading showed it keeps its stored
// value. Storing tells the user of failures in message boxes and traces its steps in the
// debug output.
class RecipeEditSession : public QObject {
    Q_OBJECT
public:
    // None: a mode the editor does not know; OK then does nothing.
    enum class Mode { None, Add, Edit, View };
    // "Add", "Edit" or "View" in any letter case.
    static Mode modeNamed(const QString& name);

    // Starts over: nothing is loaded.
    void open(Mode mode, qint64 recipeId);
    Mode mode() const { return m_mode; }
    // Edit and View show a stored recipe, which a failed load must never lead to overwrite.
    bool showsStoredRecipe() const;
    // Add and Edit store the form on OK, once it passed the checks.
    bool storesForm() const;

    // The stored rows with that id: one, unless the table's layout allows more. None once a
    // failure was reported.
    std::optional<std::vector<Recipe>> loadStoredRecipe(qint64 recipeId);
    // The stored row the form shows, and what its controls show of it.
    void rememberLoaded(const Recipe& stored, const QHash<RecipeColumnId, QVariant>& shown);

    // Stores the form in the mode's way; View stores nothing. True when the editor may close.
    bool store(const FormReader& readForm, int ingredientCount);
    // The first way of storing a new recipe: an INSERT as SQL text, then a read-back to
    // confirm it. True once the INSERT has run, unless the read-back finds no such row.
    bool SaveNewRecipeAlternative(const FormReader& readForm, int ingredientCount);
    // The second way: a prepared INSERT inside a transaction, which ends on every way out
    // that did not commit.
    bool SaveNewRecipe(const FormReader& readForm);
    // Updates the recipe the session opened with and reads it back; a differing stored name
    // is reported but counts as updated.
    bool UpdateRecipe(const FormReader& readForm);

signals:
    // A new recipe or an update was stored: lists of recipes are out of date.
    void recipeStored();

private:
    // The form as it is stored: texts trimmed, lookup values empty when none is chosen,
    // difficulty and rating "1" to "10" or empty; and the columns the user left as loading
    // showed them, which an update keeps as stored.
    struct Input {
        Recipe recipe;
        QSet<RecipeColumnId> keptColumns;
    };
    // Reads the form; each way of storing reads it at its own step, since reading writes the
    // ingredients text's debug lines.
    Input input(const FormReader& readForm) const;

    Mode m_mode = Mode::None;
    qint64 m_recipeId = 0;
    Recipe m_loaded;
    // What the form showed once the recipe was loaded, by column (none in Add mode).
    QHash<RecipeColumnId, QVariant> m_loadedValues;
};
