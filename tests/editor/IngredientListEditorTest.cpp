/*
 * Tests the ingredient list editor on its own widgets: loadText fills the list from stored
 * ingredients text, act() performs one user edit, and ingredientsText() gives back the text to
 * store. The main test pairs stored texts such as JSON arrays, broken arrays and comma lists with
 * an edit and the exact text written. Rows the user left alone keep their stored text byte for
 * byte, while changed and added rows are written as JSON objects with id, name, quantity and unit.
 */
#include "editor/IngredientListEditor.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "support/AppTest.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The ingredient list and its entry fields on a bare widget, without the recipe editor.
class IngredientListEditorTest : public AppTest {
protected:
    // Reapply rewrites a selected row from fields left as the selection filled them; Quantity
    // changes only its quantity.
    enum class Action { Change, Remove, Add, Reapply, Quantity };

    void SetUp() override
    {
        AppTest::SetUp();
        auto* content = new QWidget; // deleted with the other top-level widgets
        // The width string gives one width per column, in the column order of the list.
        list = new platform::ListBox({"ingredientID", "Name", "Quantity", "Unit"}, "0,66%,17%,17%",
                                     content);
        name = new QLineEdit(content);
        quantity = new QLineEdit(content);
        unit = new QLineEdit(content);
        // The editor is optional so it can be built here once its widgets exist.
        editor.emplace(IngredientControls{list, name, quantity, unit,
                                          new platform::CustomButton("Add", {}, content),
                                          new QPlainTextEdit(content)});
        // The editor hears of selection changes only through this connection, so selecting a row
        // in act() fills its fields.
        QObject::connect(list, &platform::ListBox::selectionChanged,
                         [this] { editor->selectionChanged(); });
    }

    // What a user does to row `row`: a changed or added row becomes Pepper, 1 pinch; a row
    // given a quantity keeps its name and unit and takes 1.
    void act(Action action, int row)
    {
        // Add clears the selection so addOrUpdate appends; every other action selects its row
        // first.
        list->setSelectedRowIndex(action == Action::Add ? -1 : row);
        if (action == Action::Remove) {
            // Removing asks for confirmation, so an Action answer is queued before the call.
            dialogs->dialogAnswers.push_back(ScriptedDialogs::Answer::Action);
            editor->removeSelected();
            return;
        }
        if (action == Action::Change || action == Action::Add) {
            name->setText("Pepper");
            unit->setText("pinch");
        }
        // Reapply leaves the fields as the selection filled them.
        if (action != Action::Reapply) {
            quantity->setText("1");
        }
        editor->addOrUpdate();
    }

    platform::ListBox* list = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* quantity = nullptr;
    QLineEdit* unit = nullptr;
    std::optional<IngredientListEditor> editor;
};
} // namespace

TEST_F(IngredientListEditorTest, EachRowUserLeftKeepsItsOwnStoredText)
{
    using enum Action;
    const QString salts =
        R"([{"id":1,"name":"Salt","brand":"X"},{"id":1,"name":"Salt","brand":"Y"}])";
    // Spaces and an empty element between commas; each untouched egg must keep its exact text.
    const QString eggs = R"([ {"name":"Egg","n":1}, ,{"name":"Egg","n":2},{"name":"Egg","n":3} ])";
    const QString egg1 = R"({"name":"Egg","n":1})";
    const QString egg2 = R"({"name":"Egg","n":2})";
    const QString egg3 = R"({"name":"Egg","n":3})";
    const QString words = "x, ,y,\t,z";
    // A NUL inside the name, which loading drops from the cell while the untouched stored text
    // keeps it.
    const QString butter = R"({"name":"B)" + QString(QChar(0)) + R"(utter"})";
    const QString nuls = R"([{"name":"Salt"},)" + butter + "]";
    const QString pepper = R"({"id":0,"name":"Pepper","quantity":"1","unit":"pinch"})";
    const QString pepper1 = R"({"id":1,"name":"Pepper","quantity":"1","unit":"pinch"})";
    // Texts that would not read back as their own row beside another.
    const QString blank = R"({"id":0,"name":"","quantity":"","unit":""})";
    const QString unclosed = R"([{"name":"Salt")";
    const QString salt = R"({"id":0,"name":"Salt","quantity":"","unit":""})";
    // A last row left open reads back as itself while no row follows it.
    const QString maldon = R"({"id":7,"name":"Salt","quantity":"1","unit":"tsp","brand":"Maldon")";
    const QString openLast = R"([{"name":"Pepper"},)" + maldon + "]";
    const QString stringLast = R"([{"name":"Egg"},{"name":"Salt\"}])";
    // Changing row 1 of 'a,,b' writes '[a,' + pepper + ']': the empty element is skipped, so row 1
    // is b, row 0 keeps its text 'a', and the whole is written as a bracketed array. A changed row
    // keeps a stored id, so the salts cases write id 1, while rows with none get id 0.
    const struct {
        QString stored;
        Action action;
        int row;
        QString written;
    } cases[] = {
        {salts, Change, 0, "[" + pepper1 + R"(,{"id":1,"name":"Salt","brand":"Y"}])"},
        {salts, Change, 1, R"([{"id":1,"name":"Salt","brand":"X"},)" + pepper1 + "]"},
        {salts, Remove, 0, R"([{"id":1,"name":"Salt","brand":"Y"}])"},
        {"a,,b", Change, 0, "[" + pepper + ",b]"},
        {"a,,b", Change, 1, "[a," + pepper + "]"},
        {eggs, Change, 0, "[" + pepper + "," + egg2 + "," + egg3 + "]"},
        {eggs, Change, 1, "[" + egg1 + "," + pepper + "," + egg3 + "]"},
        {eggs, Change, 2, "[" + egg1 + "," + egg2 + "," + pepper + "]"},
        {eggs, Remove, 1, "[" + egg1 + "," + egg3 + "]"},
        {eggs, Add, 0, "[" + egg1 + "," + egg2 + "," + egg3 + "," + pepper + "]"},
        {eggs, Reapply, 1, eggs},
        {words, Change, 1, "[x," + pepper + ",z]"},
        {words, Remove, 0, "[y,z]"},
        {nuls, Change, 0, "[" + pepper + "," + butter + "]"},
        {nuls, Reapply, 1, nuls},
        {nuls, Quantity, 1,
         R"([{"name":"Salt"},{"id":0,"name":"Butter","quantity":"1","unit":""}])"},
        {"[ ]", Add, 0, "[" + blank + "," + pepper + "]"},
        {unclosed, Add, 0, "[" + salt + "," + pepper + "]"},
        {R"([{"name":"Salt\"}])", Add, 0, "[" + blank + "," + pepper + "]"},
        {R"([}{"name":"Salt"}])", Add, 0, "[" + salt + "," + pepper + "]"},
        {R"([{"name":"Salt"}}{])", Add, 0, R"([{"name":"Salt"}}{,)" + pepper + "]"},
        {openLast, Change, 0, "[" + pepper + "," + maldon + "]"},
        {openLast, Remove, 0, "[" + maldon + "]"},
        {openLast, Add, 0,
         R"([{"name":"Pepper"},{"id":7,"name":"Salt","quantity":"1","unit":"tsp"},)" + pepper +
             "]"},
        {stringLast, Change, 0, "[" + pepper + R"(,{"name":"Salt\"}])"},
        {R"([{"name":"Egg"},}{"name":"Salt"}])", Change, 0, "[" + pepper + R"(,}{"name":"Salt"}])"},
    };
    // Each case reloads first, so no case depends on the one before.
    for (const auto& c : cases) {
        editor->loadText(c.stored);
        act(c.action, c.row);
        EXPECT_EQ(editor->ingredientsText(), c.written)
            << c.stored.toStdString() << " " << int(c.action) << " " << c.row;
    }
}

TEST_F(IngredientListEditorTest, RowsLeftAsLoadedGiveBackTheWholeStoredText)
{
    // Rows left as loaded give back the stored text exactly, even for empty, spaced and comma-only
    // texts.
    for (const char* text : {"", "[]", "Flour, Salt", "[ ]", ",,,", R"([,{"name":"Salt"},,])",
                             R"([ {"name":"Egg"} , {"name":"Egg","n":2} ])"}) {
        editor->loadText(text);
        EXPECT_TRUE(editor->rowsAsLoaded()) << text;
        EXPECT_EQ(editor->ingredientsText(), text);
    }

    // A row put back with the cells of one removed is a new row, whatever its cells.
    list->removeRowAt(1);
    list->addRow({"", "Egg", "", ""});
    EXPECT_FALSE(editor->rowsAsLoaded());
    // Row 0 keeps its stored text while the new row is written in full with id 0 and empty cells.
    EXPECT_EQ(editor->ingredientsText(),
              R"([{"name":"Egg"},{"id":0,"name":"Egg","quantity":"","unit":""}])");
}

TEST_F(IngredientListEditorTest, NoCellHoldsANul)
{
    const QString nul(QChar(0));
    // NULs are dropped from the name and the unit, and one log line covers the whole load.
    editor->loadText(R"([{"name":"B)" + nul + R"(utter","unit":"p)" + nul + R"(inch"}])");
    EXPECT_EQ(list->cellTextAt(0, 1), "Butter");
    EXPECT_EQ(list->cellTextAt(0, 3), "pinch");
    EXPECT_EQ(log.count("Dropped U+0000 from loaded Ingredients"), 1);

    name->setText("Ja" + nul + "m");
    // Typed text loses its NULs too, with its own log line.
    editor->addOrUpdate();
    EXPECT_EQ(list->cellTextAt(1, 1), "Jam");
    EXPECT_TRUE(log.contains("Dropped U+0000 from typed Ingredients"));
}
