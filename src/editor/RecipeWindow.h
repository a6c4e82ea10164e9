#pragma once

#include "editor/RecipeEditSession.h"
#include "editor/RecipeForm.h"
#include "platform/widgets/ProgramWindow.h"

#include <QMainWindow>

class QAction;
class QMenuBar;

// The recipe editor: one window at a time that adds, edits or views a recipe, in the mode
// and for the recipe it opened with. Its form holds the controls, its session the loading and
// storing; the window ties them to its handlers and its menu bar.
class RecipeWindow : public platform::ProgramWindow<RecipeWindow, QMainWindow> {
    Q_OBJECT
    // First, since the controls below refer into it.
    RecipeForm m_form;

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

    QLineEdit* const& txtName = m_form.txtName;
    QLabel* const& lblName = m_form.lblName;
    QPlainTextEdit* const& txtDescription = m_form.txtDescription;
    QLabel* const& lblDiscription = m_form.lblDiscription;
    QLineEdit* const& txtServings = m_form.txtServings;
    QLabel* const& lblServings = m_form.lblServings;
    QLabel* const& lblIngredients = m_form.lblIngredients;
    platform::ListBox* const& lstIngredients = m_form.lstIngredients;
    QLineEdit* const& txtIngName = m_form.txtIngName;
    QLineEdit* const& txtIngQuantity = m_form.txtIngQuantity;
    QLineEdit* const& txtIngUnit = m_form.txtIngUnit;
    QLabel* const& lblInstructions = m_form.lblInstructions;
    QPlainTextEdit* const& txtInstructions = m_form.txtInstructions;
    // The recipe's category, despite its name.
    platform::PopupMenu* const& popCategoryFilter = m_form.popCategoryFilter;
    // The preparation time in minutes, despite its name; lblServings1 is its caption.
    QLineEdit* const& txtServings1 = m_form.txtServings1;
    QLabel* const& lblServings1 = m_form.lblServings1;
    platform::PopupMenu* const& popCuisine = m_form.popCuisine;
    platform::PopupMenu* const& popCookingMethod = m_form.popCookingMethod;
    QLabel* const& lblDifficulty = m_form.lblDifficulty;
    platform::PopupMenu* const& popDifficulty = m_form.popDifficulty;
    QLabel* const& lblRating = m_form.lblRating;
    platform::PopupMenu* const& popRating = m_form.popRating;
    platform::CustomButton* const& btnAddIngredient = m_form.btnAddIngredient;
    platform::CustomButton* const& btnRemoveIngredient = m_form.btnRemoveIngredient;
    platform::CustomButton* const& btnOK = m_form.btnOK;
    platform::CustomButton* const& btnCancel = m_form.btnCancel;
    QLabel* const& lblMinutes = m_form.lblMinutes;
    platform::CustomButton* const& btnAI = m_form.btnAI;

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
    // Viewing hides the buttons that change the recipe and locks the fields.
    void showMode();
    // Fills the lookup popups, then the stored recipe; stops at the first step that fails.
    bool loadStoredValues();
    FormReader formReader() const;

    RecipeEditSession m_session;
    QMenuBar* m_menuBar = nullptr;
};
