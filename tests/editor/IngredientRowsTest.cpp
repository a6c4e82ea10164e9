/*
 * Drives the ingredient part of the recipe editor opened in Add mode: enter() fills the three
 * fields and clicks the add button, and row() reads back a row's four cells. Tests cover adding,
 * selecting, updating and removing rows with the remove question, and the quantity field's typing
 * filter.
 */
#include "EditorTest.h"
#include "editor/RecipeWindow.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"

#include <QLineEdit>
#include <QTest>

namespace {
class IngredientRowsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor = openEditor(QStringLiteral("Add"));
    }
    void enter(const QString& name, const QString& quantity, const QString& unit)
    {
        editor->txtIngName->setText(name);
        editor->txtIngQuantity->setText(quantity);
        editor->txtIngUnit->setText(unit);
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    }
    QStringList row(int index) const
    {
        QStringList cells;
        for (int column = 0; column < 4; ++column) {
            cells << editor->lstIngredients->cellTextAt(index, column);
        }
        return cells;
    }
    RecipeWindow* editor = nullptr;
};
} // namespace

TEST_F(IngredientRowsTest, AddSelectUpdateAndRemoveRows)
{
    // Name and unit are trimmed, and the first new row gets temporary id -1; the third gets -3.
    enter("  Flour ", "2", " cup");
    EXPECT_EQ(row(0), QStringList({"-1", "Flour", "2", "cup"}));
    EXPECT_EQ(log.last(), "ListBox now has 1 rows");
    EXPECT_EQ(editor->btnAddIngredient->text(), "Add/Update");
    enter("Salt", "", "");
    enter("Milk", "1.5", "l");
    EXPECT_EQ(row(2).first(), "-3");

    // Selecting a row copies its cells into the fields and turns the button into Update.
    editor->lstIngredients->setSelectedRowIndex(1);
    EXPECT_EQ(editor->txtIngName->text(), "Salt");
    EXPECT_EQ(editor->btnAddIngredient->text(), "Update");
    EXPECT_EQ(log.last(), "Selected ingredient for editing: Salt");
    // Updating keeps the row's id, clears the selection and the fields, and returns focus to the
    // name field.
    enter("Sea salt", "1", "pinch");
    EXPECT_EQ(row(1), QStringList({"-2", "Sea salt", "1", "pinch"}));
    EXPECT_EQ(editor->lstIngredients->selectedRowIndex(), -1);
    EXPECT_EQ(editor->txtIngName->text(), "");
    EXPECT_EQ(editor->btnAddIngredient->text(), "Add");
    EXPECT_TRUE(editor->txtIngName->hasFocus());

    // The question quotes the row's name, not what the field holds.
    editor->lstIngredients->setSelectedRowIndex(0);
    editor->txtIngName->setText("edited");
    // Cancel leaves the row count and the edited field as they were.
    dialogs->dialogAnswers.push_back(ScriptedDialogs::Answer::Cancel);
    QTest::mouseClick(editor->btnRemoveIngredient, Qt::LeftButton);
    EXPECT_EQ(editor->lstIngredients->rowCount(), 3);
    EXPECT_EQ(editor->txtIngName->text(), "edited");
    dialogs->dialogAnswers.push_back(ScriptedDialogs::Answer::Action);
    QTest::mouseClick(editor->btnRemoveIngredient, Qt::LeftButton);
    ASSERT_EQ(dialogs->dialogs.size(), 2u);
    EXPECT_EQ(dialogs->dialogs[1].message, "Remove Ingredient?");
    EXPECT_EQ(dialogs->dialogs[1].explanation, "Are you sure you want to remove 'Flour'?");
    EXPECT_EQ(dialogs->dialogs[1].actionCaption, "Remove");
    EXPECT_EQ(editor->lstIngredients->rowCount(), 2);
    EXPECT_EQ(editor->lstIngredients->selectedRowIndex(), -1);
    EXPECT_EQ(editor->btnAddIngredient->text(), "Add");
    EXPECT_EQ(log.last(), "Removed ingredient: Flour");

    // Temporary ids need not be unique; the next press appends, it never updates a neighbour.
    enter("Eggs", "3", "");
    EXPECT_EQ(row(2), QStringList({"-3", "Eggs", "3", ""}));
    EXPECT_EQ(row(1).at(1), "Milk");

    // A name of only spaces is refused with a message, as is Remove with nothing selected; the
    // rows stay at three.
    enter("   ", "1", "");
    QTest::mouseClick(editor->btnRemoveIngredient, Qt::LeftButton);
    EXPECT_EQ(dialogs->messages, QStringList({"Please enter an ingredient name",
                                              "Please select an ingredient to remove"}));
    EXPECT_EQ(editor->lstIngredients->rowCount(), 3);
}

TEST_F(IngredientRowsTest, QuantityKeepsADecimalNumberWhileTyping)
{
    // The filter keeps digits and the first decimal point: '1a2.3.4' loses the letter and the
    // later points, giving '12.34', and '-3' loses its sign.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"1a2.3.4", "12.34"}, {"1/2", "12"}, {"1,5", "15"}, {"-3", "3"},
                 {"2 cups", "2"},      {"abc", ""},   {".5", ".5"},  {".", "."}};
    for (const auto& c : cases) {
        editor->txtIngQuantity->clear();
        QTest::keyClicks(editor->txtIngQuantity, c.typed);
        EXPECT_EQ(editor->txtIngQuantity->text(), c.kept) << c.typed;
    }

    // Text the editor writes itself is never filtered, so a stored "1 1/2" survives an update.
    enter("Flour", "x", "cup");
    // Writing the cell directly stores a value the typing filter would never allow.
    editor->lstIngredients->setCellTextAt(0, 2, "1 1/2");
    editor->lstIngredients->setSelectedRowIndex(0);
    // Selecting the row puts the stored quantity in the field unfiltered.
    EXPECT_EQ(editor->txtIngQuantity->text(), "1 1/2");
    editor->txtIngUnit->setText("cups");
    QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    EXPECT_EQ(row(0), QStringList({"-1", "Flour", "1 1/2", "cups"}));
}
