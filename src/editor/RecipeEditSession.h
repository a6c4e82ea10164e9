#pragma once

#include "editor/RecipeSaving.h"
#include "store/Recipe.h"

#include <QHash>
#include <QObject>
#include <QVariant>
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
// with, loading the stored recipe, and storing the form in the mode's way. A column the user
// left as loading showed it keeps its stored value.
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
    // Two ways of storing a new recipe: an INSERT as SQL text, then a prepared one.
    bool SaveNewRecipeAlternative(const FormReader& readForm, int ingredientCount);
    bool SaveNewRecipe(const FormReader& readForm);
    bool UpdateRecipe(const FormReader& readForm);

signals:
    // A new recipe or an update was stored: lists of recipes are out of date.
    void recipeStored();

private:
    RecipeFormReader inputReader(const FormReader& readForm) const;
    RecipeInput input(const FormReading& form) const;

    Mode m_mode = Mode::None;
    qint64 m_recipeId = 0;
    Recipe m_loaded;
    // What the form showed once the recipe was loaded, by column (none in Add mode).
    QHash<RecipeColumnId, QVariant> m_loadedValues;
};
