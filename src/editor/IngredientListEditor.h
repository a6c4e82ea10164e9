#pragma once

#include "store/IngredientsText.h"

#include <QStringList>
#include <optional>

class QLineEdit;
class QWidget;
namespace platform {
class CustomButton;
class ListBox;
} // namespace platform

// The controls of the recipe's ingredient list.
struct IngredientControls {
    platform::ListBox* list;
    QLineEdit* name;
    QLineEdit* quantity;
    QLineEdit* unit;
    platform::CustomButton* addButton;
    const QWidget* instructions; // the entry fields take its width while the list is short
};

// The ingredient list of the recipe editor: its rows, the three entry fields under its
// columns, adding, updating and removing rows, and the stored ingredients text.
class IngredientListEditor {
public:
    explicit IngredientListEditor(const IngredientControls& controls);

    // A row selected fills the fields for an update; none empties them.
    void selectionChanged();
    // Keeps the quantity a decimal number while the user types.
    void quantityEdited();
    void addOrUpdate();
    void removeSelected();
    // Puts the entry fields under the list's columns.
    void placeFields();

    // The stored ingredients text of the rows, and the rows back from such a text. A U+0000
    // shows in no cell and stays only in the stored text of a row the user leaves.
    QString ingredientsText() const;
    void loadText(const QString& text);
    // Loading a stored recipe starts: its ingredients text is empty until it loads one.
    void startLoading();
    // Whether the rows are still those the stored text gave when the recipe loaded.
    bool rowsAsLoaded() const;

private:
    QList<IngredientEntry> rows() const;
    IngredientEntry rowAt(int row) const;
    // The loaded row that list row `row` shows while its cells are still `cells`, as read;
    // -1 for a row the user added or changed. Found by where the row came from, never by value.
    qsizetype unchangedSource(int row, const IngredientEntry& cells) const;
    std::optional<QString> storedObjectAt(int row, const IngredientEntry& cells) const;
    void clearFields();

    IngredientControls m_controls;
    std::optional<LoadedIngredients> m_loaded;
};
