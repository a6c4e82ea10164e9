/*
 * Tests the editor's lookup popups. The category, cuisine and cooking-method lists are read from
 * the database and shown behind a leading add row. Other cases cover the prompt that choosing the
 * add row opens, turning popups with the wheel, and selecting a value by its text. SetUp replaces
 * the categories with five values that differ in case and accents, so sort order and case matching
 * become visible. Prompt answers are queued on dialogs->modalAnswers as functions that fill in and
 * click the InputWindow. dialogs->modalWindows counts the modal windows run, which is how the
 * tests show whether an action asked the user.
 */
#include "EditorTest.h"
#include "app/App.h"
#include "browser/MainWindow.h"
#include "editor/InputWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/PopupMenu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace {
using platform::PopupMenu;

// Collects each row's value text in display order, the add row at index 0 included.
QStringList rowsOf(const PopupMenu* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->rowCount(); ++i) {
        rows << popup->rowValueAt(i);
    }
    return rows;
}

// A user's answer to the prompt: types the text, then presses OK (or Cancel).
std::function<int(QDialog&)> answer(const QString& text, bool ok = true)
{
    // Text and flag are captured by value, so the function stays usable after answer returns; the
    // result code read after the click is what the modal run hands back to the editor.
    return [text, ok](QDialog& dialog) {
        // The cast assumes that every modal dialog run while this answer is queued is an
        // InputWindow.
        auto& prompt = static_cast<InputWindow&>(dialog);
        prompt.txtInput->setText(text);
        QTest::mouseClick(ok ? prompt.btnOK : prompt.btnCancel, Qt::LeftButton);
        return prompt.result();
    };
}

class LookupListsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Clearing first leaves exactly these five rows: mixed case, the same word in two cases
        // and a non-ASCII initial, which together expose the sort order and the case rules.
        db().ExecuteSQL("DELETE FROM Categories");
        for (const char* value : {"banana", "Dinner", "Apple", "apple", "Äpfel"}) {
            db().ExecuteSQL("INSERT INTO Categories (Category) VALUES (?)", {QString(value)});
        }
    }
    // where must begin with a space, as every caller passes it; the count is read from column n of
    // the first result row.
    qint64 count(const QString& table, const QString& where = {})
    {
        return db()
            .SelectSQL("SELECT COUNT(*) AS n FROM " + table + where)
            .RowAt(0)
            .Column("n")
            .IntegerValue();
    }
};
} // namespace

TEST_F(LookupListsTest, PopupsFillInByteOrderBehindTheirAddRow)
{
    RecipeWindow* editor = openEditor("Add");
    // Byte order: uppercase ASCII sorts before lowercase, and the UTF-8 bytes of Ä sort after all
    // ASCII, so Äpfel comes last rather than next to Apple.
    EXPECT_EQ(rowsOf(editor->popCategoryFilter),
              QStringList({"Add Category", "Apple", "Dinner", "apple", "banana", "Äpfel"}));
    EXPECT_EQ(editor->popCategoryFilter->selectedRowIndex(), 0);
    const qint64 dinner = db().SelectSQL("SELECT id FROM Categories WHERE Category = 'Dinner'")
                              .RowAt(0)
                              .Column("id")
                              .IntegerValue();
    // Row 2 is Dinner (add row 0, Apple 1), and its tag carries the database id rather than the
    // text.
    EXPECT_EQ(editor->popCategoryFilter->rowTagAt(2).toLongLong(), dinner);
    EXPECT_EQ(editor->popCuisine->rowValueAt(0), "Add Cuisine Type");
    EXPECT_GT(editor->popCookingMethod->rowCount(), 1);
    // Filling the popups opens no prompt even though the add row ends up selected.
    EXPECT_EQ(dialogs->modalWindows, 0);
}

TEST_F(LookupListsTest, AFailingLookupQueryLeavesNoSelectionAndSaysWhy)
{
    // Only the cooking-method query fails; that popup keeps its add row but selects nothing, index
    // -1.
    db().ExecuteSQL("DROP TABLE Method");
    RecipeWindow* editor = openEditor("Add");
    EXPECT_EQ(rowsOf(editor->popCookingMethod), QStringList({"Add Cooking Method"}));
    EXPECT_EQ(editor->popCookingMethod->selectedRowIndex(), -1);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith("Error loading cooking methods: no such table"));

    // Selecting by code falls back to the add row without asking for a value.
    editor->SetMethodSelection("");
    EXPECT_EQ(editor->popCookingMethod->selectedRowIndex(), 0);
    EXPECT_EQ(dialogs->modalWindows, 0);

    // Storing into the missing table: the debug line, then the same text in a box.
    EXPECT_FALSE(editor->AddCookingMethodToDatabase("Grill"));
    EXPECT_TRUE(log.last().startsWith("Error adding cooking method: no such table"));
    EXPECT_EQ(dialogs->messages.last(), log.last());

    // Dropping the app's database handle makes every later query report the missing connection;
    // mid(2) skips the two messages already collected, leaving one from the category reload and
    // one from the cuisine add.
    App::instance()->db.reset();
    editor->LoadCategoryFilter();
    EXPECT_FALSE(editor->AddCuisineToDatabase("Thai"));
    EXPECT_EQ(dialogs->messages.mid(2), QStringList({"Database connection not available",
                                                     "Database connection not available"}));
    // A failed reload leaves only the add row, so earlier value rows are removed before the query
    // runs.
    EXPECT_EQ(rowsOf(editor->popCategoryFilter), QStringList({"Add Category"}));
}

TEST_F(LookupListsTest, ChoosingTheAddRowAsksStoresAndSelects)
{
    RecipeWindow* editor = openEditor("Add");
    PopupMenu* popup = editor->popCategoryFilter;
    // Each case starts with the add row selected and answers one prompt. Cancel stores nothing,
    // and blank text is refused with a message. An exact duplicate is refused and the add row
    // stays selected. A case variant with padding is stored trimmed. Quotes pass through
    // unchanged, and the add row's caption in capitals is stored as an ordinary value.
    const struct {
        QString typed;
        bool ok;
        QString selected;
        QString message;
    } cases[] = {
        {"Brunch", false, "Add Category", {}},
        {"   ", true, {}, "Please make an entery"}, // refused, prompt stays; then cancelled
        {"Dinner", true, "Add Category", "Category 'Dinner' already exists."},
        {"  dinner  ", true, "dinner", {}},
        {"Chef's \"Choice\"", true, "Chef's \"Choice\"", {}},
        {"ADD CATEGORY", true, "ADD CATEGORY", {}},
    };
    for (const auto& c : cases) {
        dialogs->messages.clear();
        dialogs->modalWindows = 0;
        // Reselected every time because a successful add moves the selection onto the new row.
        popup->setSelectedRowIndex(0);
        dialogs->modalAnswers.push_back(answer(c.typed, c.ok));
        // The signal is emitted by hand for the row already selected, so the prompt must open on
        // activation itself, not on a change of selection.
        emit popup->activated(0); // the user's choice, also of the row already selected
        EXPECT_EQ(dialogs->modalWindows, 1) << c.typed.toStdString();
        EXPECT_EQ(dialogs->messages, c.message.isEmpty() ? QStringList() : QStringList(c.message))
            << c.typed.toStdString();
        if (!c.selected.isEmpty()) {
            EXPECT_EQ(popup->rowValueAt(popup->selectedRowIndex()), c.selected)
                << c.typed.toStdString();
        }
    }
    // The stored rows confirm the cases: Brunch was cancelled, Dinner was not stored twice, and
    // dinner was stored without its padding.
    EXPECT_EQ(count("Categories", " WHERE Category = 'Brunch'"), 0);
    EXPECT_EQ(count("Categories", " WHERE Category = 'Dinner'"), 1);
    EXPECT_EQ(count("Categories", " WHERE Category = 'dinner'"), 1);
    // The apostrophe is doubled for the SQL string literal.
    EXPECT_EQ(count("Categories", " WHERE Category = 'Chef''s \"Choice\"'"), 1);
    EXPECT_EQ(count("Categories", " WHERE Category = 'ADD CATEGORY'"), 1);
    EXPECT_TRUE(log.contains("Added new category: Chef's \"Choice\""));

    // Choosing a value row asks nothing.
    dialogs->modalWindows = 0;
    popup->setSelectedRowIndex(3);
    emit popup->activated(3);
    EXPECT_EQ(dialogs->modalWindows, 0);

    // The cuisine prompt says what it asks for.
    QString asked;
    // This answer only records the prompt's label and rejects, so no cuisine is stored.
    dialogs->modalAnswers.push_back([&asked](QDialog& dialog) {
        asked = static_cast<InputWindow&>(dialog).lblPrompt->text();
        return int(QDialog::Rejected);
    });
    editor->popCuisine->setSelectedRowIndex(0);
    emit editor->popCuisine->activated(0);
    EXPECT_EQ(asked, "Enter new cuisine type name:");
}

TEST_F(LookupListsTest, TheWheelTurnsOnlyAFocusedPopupAndNeverAsks)
{
    RecipeWindow* editor = openEditor("Add");
    // Sends one wheel notch upward, an angle delta of +120, straight to the popup at a point just
    // inside its top-left corner.
    auto turnUp = [](PopupMenu* popup) {
        const QPointF inside(5, 5);
        QWheelEvent turn(inside, popup->mapToGlobal(inside), {}, {0, 120}, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(popup, &turn);
    };
    // The main window's category popup is included, so the same wheel rules hold outside the
    // editor.
    for (PopupMenu* popup :
         {editor->popCategoryFilter, editor->popCuisine, editor->popCookingMethod,
          editor->popDifficulty, editor->popRating, MainWindow::instance()->popCategoryFilter}) {
        SCOPED_TRACE(popup->objectName().toStdString());
        popup->setSelectedRowIndex(1);
        // Without focus the wheel must leave the selection on row 1, so scrolling over a popup
        // changes no value.
        popup->clearFocus();
        turnUp(popup);
        EXPECT_EQ(popup->selectedRowIndex(), 1);

        // Focused, the wheel steps onto the row before, the add row, without asking.
        popup->window()->activateWindow();
        processEvents();
        popup->setFocus();
        ASSERT_TRUE(popup->hasFocus());
        turnUp(popup);
        EXPECT_EQ(popup->selectedRowIndex(), 0);
        EXPECT_EQ(dialogs->modalWindows, 0);
    }
}

TEST_F(LookupListsTest, PromptAcceptsOnlyATrimmedEntry)
{
    InputWindow prompt;
    prompt.show();
    // Event_Opening leaves UserCancelled true, so the prompt counts as cancelled until an entry is
    // accepted.
    prompt.Event_Opening();
    EXPECT_TRUE(prompt.UserCancelled);
    // Return on the empty field is refused with one message, and the following Escape neither
    // closes the prompt nor adds a message.
    QTest::keyClick(prompt.txtInput, Qt::Key_Return);
    QTest::keyClick(prompt.txtInput, Qt::Key_Escape);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(dialogs->messages, QStringList({"Please make an entery"}));
    // The accepted text is trimmed of its outer spaces before it lands in UserText.
    QTest::keyClicks(prompt.txtInput, "  Thai Food  ");
    QTest::keyClick(prompt.txtInput, Qt::Key_Return);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(prompt.UserCancelled);
    EXPECT_EQ(prompt.UserText, "Thai Food");

    // A fresh prompt cancelled after typing keeps UserText empty, so text from a cancelled prompt
    // is not handed on.
    InputWindow second;
    second.Event_Opening();
    second.txtInput->setText("typed");
    QTest::mouseClick(second.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(second.UserCancelled);
    EXPECT_EQ(second.UserText, "");
}

TEST_F(LookupListsTest, SelectionByTextKeepsAStoredValueThatIsNotListed)
{
    RecipeWindow* editor = openEditor("Add");
    PopupMenu* popup = editor->popCategoryFilter;
    // Matching ignores case but prefers an exact match: apple finds apple, while APPLE falls to
    // Apple. A padded or unlisted text is appended as one extra row and selected, so a stored
    // value is kept. An empty text selects the add row, but add category is treated as a value.
    const struct {
        QString text;
        QString selected;
        int extraRows;
    } cases[] = {
        {"", "Add Category", 0},
        {"DINNER", "Dinner", 0},
        {"apple", "apple", 0},
        {"Apple", "Apple", 0},
        {"APPLE", "Apple", 0},
        {" Dinner", " Dinner", 1},
        {"add category", "add category", 1},
        {"Ünknown 'x'", "Ünknown 'x'", 1},
    };
    for (const auto& c : cases) {
        // Reloading first drops any row appended by the previous case, so rows is counted from a
        // fresh list.
        editor->LoadCategoryFilter();
        const int rows = popup->rowCount();
        editor->SetCategorySelection(c.text);
        EXPECT_EQ(popup->rowValueAt(popup->selectedRowIndex()), c.selected) << c.text.toStdString();
        EXPECT_EQ(popup->rowCount(), rows + c.extraRows) << c.text.toStdString();
    }
    EXPECT_EQ(dialogs->modalWindows, 0);
}
