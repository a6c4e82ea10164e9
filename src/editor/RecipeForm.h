#pragma once

#include "editor/IngredientListEditor.h"
#include "editor/LookupPopup.h"
#include "editor/RecipeEditSession.h"
#include "platform/widgets/AnchoredLayout.h"

#include <QHash>
#include <QVariant>
#include <memory>

struct Recipe;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
namespace platform {
class CustomButton;
class ListBox;
class PopupMenu;
} // namespace platform

// The recipe editor's controls: they show a stored recipe, give back what the user made of
// it, and lock for viewing.
class RecipeForm {
public:
    RecipeForm();
    ~RecipeForm();
    RecipeForm(const RecipeForm&) = delete;
    RecipeForm& operator=(const RecipeForm&) = delete;

    // Creates the controls in the design's order in `content`, whose layout anchors them.
    void build(QWidget* content);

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
    // The recipe's category, despite its name.
    platform::PopupMenu* popCategoryFilter = nullptr;
    // The preparation time in minutes, despite its name; lblServings1 is its caption.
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

    LookupPopup& categories() { return *m_categories; }
    LookupPopup& cuisines() { return *m_cuisines; }
    LookupPopup& methods() { return *m_methods; }
    IngredientListEditor& ingredients() { return *m_ingredients; }
    const IngredientListEditor& ingredients() const { return *m_ingredients; }

    // Fills the category, cooking-method and cuisine popups in turn; false at the first that
    // failed, which has said why.
    bool loadLookupLists();
    // Shows one stored row; a value that cannot be read costs only its field.
    void showRecipe(const Recipe& recipe);
    // The recipe as typed, and what each column's controls show.
    FormReading reading() const;
    // What each column's controls show, by column.
    QHash<RecipeColumnId, QVariant> shownValues() const;
    void setReadOnly(bool readOnly);
    // Says what is wrong with the typed values and puts the focus there; true when nothing is.
    bool validate();

private:
    void createUpperControls();
    void createLowerControls();
    template <typename Control>
    Control* place(Control* control, const char* name, const QRect& rect,
                   platform::AnchoredLayout::Edges locks = platform::AnchoredLayout::Left |
                                                           platform::AnchoredLayout::Top);
    template <typename Control> Control* placeFree(Control* control, const char* name, QRect rect);
    static void prepare(QWidget* control, const char* name);
    void attachHelpers();

    void showTexts(const Recipe& recipe);
    void showLookups(const Recipe& recipe);
    void showScales(const Recipe& recipe);

    QWidget* m_content = nullptr;
    std::unique_ptr<LookupPopup> m_categories;
    std::unique_ptr<LookupPopup> m_cuisines;
    std::unique_ptr<LookupPopup> m_methods;
    std::unique_ptr<IngredientListEditor> m_ingredients;
};
