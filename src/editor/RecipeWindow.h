#pragma once

#include "editor/IngredientsText.h"
#include "editor/LookupPopup.h"
#include "platform/widgets/ProgramWindow.h"
#include "store/Recipe.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QVariant>
#include <memory>

struct RecipeInput;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
namespace platform {
class CustomButton;
class ListBox;
class PopupMenu;
} // namespace platform

// The recipe editor: one window at a time that adds, edits or views a recipe, in the mode
// and for the recipe it opened with.
class RecipeWindow : public platform::ProgramWindow<RecipeWindow, QMainWindow> {
    Q_OBJECT
public:
    RecipeWindow();

    // Opens the form in `mode` ("Add", "Edit" or "View") for recipe `recipeId`.
    void Event_Opening(const QString& mode, qint64 recipeId);
    // Runs on every size change, during a drag too.
    void Event_Resized();
    void FormSizing();

    void LoadCategoryFilter();
    void LoadCookingMethod();
    void LoadCuisineType();
    // Loads and shows the stored recipe; false once a failure was reported.
    bool LoadRecipe(qint64 recipeId);

    // The mode and recipe id the editor opened with; they never follow the main window.
    QString OpenedMode;
    qint64 OpenedRecipeID = 0;

    QLineEdit* txtName = nullptr;
    QLabel* lblName = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QLabel* lblDiscription = nullptr;
    QLineEdit* txtServings = nullptr;
    QLabel* lblServings = nullptr;
    QLabel* lblIngredients = nullptr;
    platform::ListBox* lstIngredients = nullptr;
    QLineEdit* txtIngName = nullptr;
    QLineEdit* txtIngQuantity = nullptr;
    QLineEdit* txtIngUnit = nullptr;
    QLabel* lblInstructions = nullptr;
    QPlainTextEdit* txtInstructions = nullptr;
    platform::PopupMenu* popCategoryFilter = nullptr;
    QLineEdit* txtServings1 = nullptr;
    QLabel* lblServings1 = nullptr;
    platform::PopupMenu* popCuisine = nullptr;
    platform::PopupMenu* popCookingMethod = nullptr;
    QLabel* lblDifficulty = nullptr;
    platform::PopupMenu* popDifficulty = nullptr;
    QLabel* lblRating = nullptr;
    platform::PopupMenu* popRating = nullptr;
    platform::CustomButton* btnAddIngredient = nullptr;
    platform::CustomButton* btnRemoveIngredient = nullptr;
    platform::CustomButton* btnOK = nullptr;
    platform::CustomButton* btnCancel = nullptr;
    QLabel* lblMinutes = nullptr;
    platform::CustomButton* btnAI = nullptr;

    void lstIngredients_SelectionChanged();
    void txtIngQuantity_TextChanged();
    void popCategoryFilter_SelectionChanged();
    void popCuisine_SelectionChanged();
    void popCookingMethod_SelectionChanged();
    void btnAddIngredient_Pressed();
    void btnRemoveIngredient_Pressed();
    void btnOK_Pressed();
    void btnCancel_Pressed();
    void btnAI_Pressed();

    // The stored ingredients text of the list's rows, and the rows back from such a text.
    QString CreateIngredientsJSON() const;
    void LoadIngredientsFromJSON(const QString& text);

    void SetAllFieldsReadOnly(bool readOnly);
    bool ValidateRecipe();
    // Two ways of storing a new recipe: an INSERT as SQL text, then a prepared one.
    bool SaveNewRecipeAlternative();
    bool SaveNewRecipe();
    bool UpdateRecipe();

    bool AddCategoryToDatabase(const QString& value);
    bool AddCuisineToDatabase(const QString& value);
    bool AddCookingMethodToDatabase(const QString& value);
    void SetCategorySelection(const QString& text);
    void SetCuisineSelection(const QString& text);
    void SetMethodSelection(const QString& text);

    // The menu entry of that name in this window's menu bar, or null.
    QAction* menuEntry(const QString& name) const;

signals:
    // OK stored a new recipe or an update: lists of recipes are out of date.
    void recipeStored();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void CreateControls0();

    // Whether the editor opened on a stored recipe (Edit or View).
    bool showsStoredRecipe() const;
    // Fills the lookup popups, then the stored recipe; stops at the first step that fails.
    bool loadStoredValues();
    // Loads one stored row; a value that cannot be read costs only its field.
    void loadRecipeRow(const Recipe& recipe);
    // What the controls of each column show, by column.
    QHash<QString, QVariant> shownValues() const;
    RecipeInput formInput() const;

    // What the form showed once the recipe was loaded, by column (none in Add mode), and the
    // stored row it showed.
    QHash<QString, QVariant> m_loadedValues;
    Recipe m_loadedRecipe;
    std::optional<LoadedIngredients> m_loadedIngredients;

    std::unique_ptr<LookupPopup> m_categories;
    std::unique_ptr<LookupPopup> m_cuisines;
    std::unique_ptr<LookupPopup> m_methods;
    QMenuBar* m_menuBar = nullptr;
};
