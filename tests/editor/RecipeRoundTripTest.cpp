/*
 * Checks that opening a stored recipe and pressing OK writes every column back with the same
 * storage class and bytes unless the user changed it, and that a change rewrites only its own
 * column, or only the changed rows inside Ingredients. Each test stores raw values straight
 * through SQL in the editor's column order and snapshots them with storedBytes. It then drives the
 * form through editAndSave and compares the new snapshot against a copy of the old one in which
 * only the edited columns are replaced by bytesOf entries. Other cases cover U+0000 being dropped
 * from shown and typed text, a leading byte order mark, malformed ingredient JSON, and browser
 * search and category filtering over NUL-bearing values.
 */
#include "EditorTest.h"
#include "browser/MainWindow.h"
#include "editor/InputWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "store/RecipeColumns.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
// Fixture whose tests all share one database; recipes stored in a loop accumulate rather than
// being cleared between cases.
class RecipeRoundTripTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Adds a lowercase 'dinner' beside the 'Dinner' the tests expect the popup to offer, so
        // the popup has to choose the entry whose letter case matches the stored value: stored
        // 'dinner' shows "dinner", stored 'Dinner' shows "Dinner".
        db().ExecuteSQL("INSERT INTO Categories (Category) VALUES ('dinner')");
    }

    // Stores the eleven values, bound as they are, in the editor's column order.
    qint64 store(const QVariantList& values)
    {
        // Each name is double-quoted because names such as "Time To Prepare" contain spaces.
        QStringList names;
        for (const QString& column : recipeColumnNames()) {
            names << '"' + column + '"';
        }
        // One ? per value, so values must have as many entries as recipeColumnNames() or the
        // INSERT fails; binding keeps each value's own type, letting a case store an integer,
        // text, BLOB or NULL in any column.
        db().ExecuteSQL("INSERT INTO Recipes (" + names.join(", ") + ") VALUES (" +
                            QStringList(values.size(), "?").join(", ") + ")",
                        values);
        // The new row's id, later passed to openEditor and storedBytes.
        return db().LastRowID();
    }

    // Opens the recipe, lets `edit` change the form, and presses OK; true when it closed.
    bool editAndSave(qint64 id, const std::function<void(RecipeWindow*)>& edit = {})
    {
        // Opens the editor in Edit mode on the stored row; `edit` runs before OK, so assertions
        // inside it see the form as loaded.
        RecipeWindow* editor = openEditor("Edit", id);
        if (edit) {
            edit(editor);
        }
        // A QPointer becomes null once the window is destroyed, which is how a completed save is
        // told apart from an editor left open by a validation or save error.
        const QPointer<RecipeWindow> open = editor;
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        // Lets pending events run so the window's closing has taken effect before the pointer is
        // read.
        processEvents();
        return open.isNull();
    }

    // Builds "column=type:HEX" from SQLite's own typeof() and hex() of the bound value, the entry
    // form compared against storedBytes, so one column of a snapshot can be replaced by its
    // expected value; for example bytesOf("Ratings", QVariant()) gives "Ratings=null:".
    QString bytesOf(const QString& column, const QVariant& value)
    {
        return column + "=" +
               db().SelectSQL("SELECT typeof(?1) || ':' || hex(?1) AS v", {value})
                   .RowAt(0)
                   .Column("v")
                   .StringValue();
    }
};

// Ingredients in the form the editor writes itself: id, name, quantity and unit keys, with the
// slash escaped as \/.
const QString kWriterText = R"([{"id":0,"name":"Beef","quantity":"1\/2","unit":"kg"}])";
} // namespace

// Each case is stored, opened, and saved with no edits; every column must keep its bytes, no
// dialog may appear, and the category popup must show the entry matching the stored case,
// including stored "DINNER" shown as "Dinner".
TEST_F(RecipeRoundTripTest, OkWithoutChangesLeavesEveryColumnByteIdentical)
{
    // A null QVariant binds as SQL NULL.
    const QVariant null;
    const struct {
        const char* what;
        QVariantList values;
        const char* category; // as the popup shows it
    } cases[] = {
        {"editor's own form",
         {"Stew", "Warm", kWriterText, "Cook", 45, 4, "", "", "Dinner", 3, 8},
         "Dinner"},
        {"foreign texts, text numbers, NULLs",
         {" Soup ", "Line 1\r\nLine 2\n", "Flour, Salt", null, " 30 ", "4", null, "pit roast",
          "dinner", null, 0},
         "dinner"},
        {"odd ingredients, scale values out of range",
         {"O'Brien's \"best\" 😀", QString("tab\there\u2028\u2029\u00a0end"),
          R"([ {"name" : "Flour", "note":"sifted"},{"name":"Cr\u00e8me","id":"7"} ])", "", null, 12,
          "Thai", "", "DINNER", "7", 11},
         "Dinner"},
        {"NULL ingredients, add-row text, BLOB instructions",
         {"Plain", "-", null, QByteArray("Mix\x01"), 0, null, "add cuisine type", null,
          "Add Category", -3, "x"},
         "Add Category"},
    };
    // Each case adds its own row and compares only that row's snapshot.
    for (const auto& c : cases) {
        const qint64 id = store(c.values);
        const QStringList before = storedBytes(id);
        // The lambda runs while the editor is open, so the popup text is checked as loaded, before
        // OK.
        EXPECT_TRUE(editAndSave(id, [&c](RecipeWindow* editor) {
            EXPECT_EQ(editor->popCategoryFilter->currentText(), c.category) << c.what;
        })) << c.what;
        EXPECT_TRUE(dialogs->messages.isEmpty())
            << c.what << ": " << dialogs->messages.join("|").toStdString();
        EXPECT_EQ(storedBytes(id), before) << c.what;
    }
}

TEST_F(RecipeRoundTripTest, OnlyWhatTheUserChangedIsRewritten)
{
    const QString ingredients =
        R"([{"name" : "Flour", "note":"sifted"}, {"name":"Cr\u00e8me"}, Salt])";
    const QVariant null;
    // Name has surrounding spaces and Category is lowercase, so both differ from what the form
    // would write; they must stay that way until the third save.
    const qint64 id =
        store({" Soup ", "Warm", ingredients, null, "30", "4", null, "", "dinner", null, 5});
    const QStringList before = storedBytes(id);
    // Copies the first snapshot and swaps in one column's expected bytes; later steps patch
    // further columns because earlier edits stay stored.
    auto changed = [&](const QString& column, const QVariant& value) {
        QStringList expected = before;
        // indexOf gives -1 for a name not in kAllColumns, so column must match its spelling
        // exactly.
        const qsizetype at = kAllColumns.indexOf(column);
        expected[at] = bytesOf(column, value);
        return expected;
    };

    // The category popup shows the stored letter case among "Dinner" and "dinner".
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        EXPECT_EQ(editor->popCategoryFilter->currentText(), "dinner");
        editor->txtInstructions->setPlainText(" Stir. ");
    }));
    // The typed " Stir. " is expected stored as "Stir.", so a changed instructions value is
    // trimmed before it is written.
    QStringList expected = changed("Instructions", "Stir.");
    EXPECT_EQ(storedBytes(id), expected);

    // Editing one ingredient row rewrites that row alone; the others keep their text.
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        editor->lstIngredients->setSelectedRowIndex(1);
        editor->txtIngQuantity->setText("2");
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    }));
    expected = changed("Ingredients", R"([{"name" : "Flour", "note":"sifted"},)"
                                      R"({"id":0,"name":"Crème","quantity":"2","unit":""},Salt])");
    // changed() starts from the first snapshot, so the Instructions value saved by the previous
    // step has to be restored here.
    expected[kAllColumns.indexOf("Instructions")] = bytesOf("Instructions", "Stir.");
    EXPECT_EQ(storedBytes(id), expected);

    // A value the user picks, or clears, is written in the writer's form.
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        // Index -1 clears the rating, expected stored as NULL; category row 0 is expected written
        // as an empty string; retyping the name without its spaces counts as a change.
        editor->popRating->setSelectedRowIndex(-1);
        editor->popCategoryFilter->setSelectedRowIndex(0);
        editor->txtName->setText("Soup");
    }));
    // These three lines build on the running expected list, which already holds the Instructions
    // and Ingredients changes.
    expected[kAllColumns.indexOf("Ratings")] = bytesOf("Ratings", QVariant());
    expected[kAllColumns.indexOf("Category")] = bytesOf("Category", "");
    expected[kAllColumns.indexOf("Name")] = bytesOf("Name", "Soup");
    EXPECT_EQ(storedBytes(id), expected);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
}

TEST_F(RecipeRoundTripTest, ValuesLoadingHadToChangeAreKeptUntilTheUserChangesThem)
{
    const QVariant null;
    const struct {
        const char* what;
        QVariant value;
        bool validNumber; // Servings and Time To Prepare can hold it too
    } cases[] = {
        {"BLOB 00FF41", QByteArray::fromHex("00FF41"), false},
        {"BLOB 4C0075", QByteArray::fromHex("4C0075"), false},
        {"text with NUL", QString("Tea") + QChar(0) + "cake", false},
        {"NULL", null, true},
        {"integer as text", "7", true},
        {"real", 0.1 + 0.2, false},
    };
    // Validation rejects an empty name or description, so for the NULL case these two columns get
    // "n" instead.
    const QStringList required = {"Name", "Description"};
    // Servings and Time To Prepare must parse as numbers, so cases with validNumber false store 5
    // there instead of the case value.
    const QStringList numbers = {"Time To Prepare", "Servings"};
    for (const auto& c : cases) {
        QVariantList values;
        for (const QString& column : recipeColumnNames()) {
            if (required.contains(column) && c.value.isNull()) {
                values << "n";
            } else if (numbers.contains(column) && !c.validNumber) {
                values << 5;
            } else {
                values << c.value;
            }
        }
        const qint64 id = store(values);
        // The snapshot taken straight after storing is the expectation for the unedited save as
        // well.
        QStringList expected = storedBytes(id);
        EXPECT_TRUE(editAndSave(id)) << c.what;
        EXPECT_EQ(storedBytes(id), expected) << c.what;

        // A change is written, and only the changed column.
        EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
            editor->txtInstructions->setPlainText("Stir.");
        })) << c.what;
        expected[kAllColumns.indexOf("Instructions")] = bytesOf("Instructions", "Stir.");
        EXPECT_EQ(storedBytes(id), expected) << c.what;
        EXPECT_TRUE(dialogs->messages.isEmpty())
            << c.what << ": " << dialogs->messages.join("|").toStdString();
    }
}

TEST_F(RecipeRoundTripTest, ANulNeverBreaksARecipe)
{
    const QString nul(QChar(0));
    // A category holding U+0000, so the popup must list it without the NUL yet still match the
    // stored recipe to it.
    db().ExecuteSQL("INSERT INTO Categories (Category) VALUES (?)", {"Bak" + nul + "ing"});
    const qint64 id = store({"Tea" + nul + "cake", "d", "[{\"name\":\"B" + nul + "utter\"}]", "ok",
                             10, 2, "", "", "Bak" + nul + "ing", 1, 1});
    // Shown without it, each value is written back as stored while the user leaves it.
    const QStringList expected = storedBytes(id);
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        // The popup shows the category with its U+0000 removed.
        EXPECT_EQ(editor->popCategoryFilter->currentText(), "Baking");
    }));
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
    EXPECT_EQ(storedBytes(id), expected);
    // Each dropped NUL on load is logged exactly once per field, never per repaint or per save.
    for (const char* line :
         {"Dropped U+0000 from loaded Name", "Dropped U+0000 from loaded Ingredients",
          "Dropped U+0000 from loaded Category"}) {
        EXPECT_EQ(log.count(line), 1) << line;
    }
    // A separate log line reports the NUL dropped while filling the category list from the
    // Categories table.
    EXPECT_TRUE(log.contains("Dropped U+0000 from Categories value"));

    // Typed into a new recipe, it is dropped before the first way of saving runs.
    RecipeWindow* editor = openEditor("Add");
    editor->txtName->setText("Sc" + nul + "one");
    // setText keeps the NUL in the line edit (five letters plus U+0000 make 6), so the removal
    // below happens when saving, not when typing.
    ASSERT_EQ(editor->txtName->text().size(), 6);
    editor->txtDescription->setPlainText("d" + nul);
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
    // id <> ? excludes the recipe stored above, picking the one just added; its Name and
    // Description are compared as hex so a surviving NUL would show.
    EXPECT_EQ(db().SelectSQL("SELECT hex(Name) || ',' || hex(Description) AS v FROM Recipes "
                             "WHERE id <> ?",
                             {id})
                  .RowAt(0)
                  .Column("v")
                  .StringValue(),
              "53636F6E65,64");
    EXPECT_TRUE(log.contains("Dropped U+0000 from typed Name"));

    // So is one entered as a new lookup value.
    InputWindow prompt;
    prompt.Event_Opening();
    prompt.txtInput->setText(nul + " Jam");
    QTest::mouseClick(prompt.btnOK, Qt::LeftButton);
    EXPECT_EQ(prompt.UserText, "Jam");
}

TEST_F(RecipeRoundTripTest, EmptyPiecesBetweenCommasGiveNoRowsAndStayStoredAsTheyAre)
{
    // Empty and blank pieces between commas surround the single real row.
    const QString ingredients = R"([,{"name":"Salt"}, ,,])";
    const qint64 id = store({"Soup", "Warm", ingredients, "Stir.", 10, 2, "", "", "dinner", 1, 1});
    const QStringList before = storedBytes(id);
    // Clears the log so indexOf below finds this load's lines and not earlier ones.
    clearLog();
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        EXPECT_EQ(editor->lstIngredients->rowCount(), 1);
        EXPECT_EQ(editor->lstIngredients->cellTextAt(0, 1), "Salt");
    }));
    const qsizetype loading = log.indexOf("Loading ingredients from JSON: " + ingredients);
    ASSERT_GE(loading, 0);
    // The three lines straight after the loading line must be the added row, the skip count, and
    // the finish line, in that order.
    EXPECT_EQ(log.mid(loading + 1, 3),
              QStringList({"Added ingredient from JSON: Salt",
                           "Skipped 3 empty pieces between commas", "Loaded ingredients JSON"}));
    EXPECT_EQ(storedBytes(id), before);

    // Once the rows change, only the rows are written.
    EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
        editor->txtIngName->setText("Pepper");
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    }));
    // After a row is added the rewritten text drops the empty pieces, keeps Salt as stored and
    // appends Pepper in the writer's form.
    QStringList expected = before;
    expected[kAllColumns.indexOf("Ingredients")] = bytesOf(
        "Ingredients", R"([{"name":"Salt"},{"id":0,"name":"Pepper","quantity":"","unit":""}])");
    EXPECT_EQ(storedBytes(id), expected);
}

TEST_F(RecipeRoundTripTest, RowsLikeAChangedOneKeepTheirOwnStoredText)
{
    const QString nul(QChar(0));
    const struct {
        QString stored;
        QString written;
    } cases[] = {
        {R"([{"id":1,"name":"Salt","brand":"X"},{"id":1,"name":"Salt","brand":"Y"}])",
         R"([{"id":1,"name":"Salt","quantity":"2","unit":""},{"id":1,"name":"Salt","brand":"Y"}])"},
        {"a,,b", R"([{"id":0,"name":"Salt","quantity":"2","unit":""},b])"},
        // A U+0000 stays in the row the user left and goes from the row the user changed.
        {R"([{"name":"Salt"},{"name":"B)" + nul + R"(utter"}])",
         R"([{"id":0,"name":"Salt","quantity":"2","unit":""},{"name":"B)" + nul + R"(utter"}])"},
        {R"([{"name":"Salt","unit":"p)" + nul + R"(inch"},{"name":"Butter"}])",
         R"([{"id":0,"name":"Salt","quantity":"2","unit":"pinch"},{"name":"Butter"}])"},
    };
    for (const auto& c : cases) {
        // The same fixed columns for every case; only Ingredients varies.
        const qint64 id = store({"Soup", "Warm", c.stored, "Stir.", 10, 2, "", "", "dinner", 1, 1});
        QStringList expected = storedBytes(id);
        EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
            editor->lstIngredients->setSelectedRowIndex(0);
            editor->txtIngName->setText("Salt");
            editor->txtIngQuantity->setText("2");
            QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
        })) << c.stored.toStdString();
        expected[kAllColumns.indexOf("Ingredients")] = bytesOf("Ingredients", c.written);
        EXPECT_EQ(storedBytes(id), expected) << c.stored.toStdString();
    }
}

TEST_F(RecipeRoundTripTest, AnyNumberOfNulsSavesAndSearches)
{
    // 'Baking' is the category the filter must not match once a NUL-bearing variant is selected.
    db().ExecuteSQL("INSERT INTO Categories (Category) VALUES ('Baking')");
    // Apple Pie matches the "Pie" search and Toast does not; neither matches the NUL-bearing
    // category filter.
    store({"Apple Pie", "d", "[]", "", 10, 2, "", "", "Baking", 1, 1});
    store({"Toast", "d", "[]", "", 10, 2, "", "", "Baking", 1, 1});
    MainWindow* browser = MainWindow::instance();
    auto listed = [browser] {
        QStringList names;
        for (int row = 0; row < browser->lstRecipes->rowCount(); ++row) {
            names << browser->lstRecipes->cellTextAt(row, 1);
        }
        return names;
    };
    // Grows by one name per count; after sorting the final order is "Apple Pie", "Pie 1", "Pie
    // 100000", "Pie 499", "Pie 500", "Pie 5000", which the browser list is expected to follow.
    QStringList pies = {"Apple Pie"};
    for (const int count : {1, 499, 500, 5000, 100000}) {
        SCOPED_TRACE(count);
        // A run of `count` U+0000 characters, placed inside the category, the ingredient name and
        // the search text.
        const QString nuls(count, QChar(0));
        const QString name = "Pie " + QString::number(count);
        const QString category = "Bak" + nuls + "ing";
        db().ExecuteSQL("INSERT INTO Categories (Category) VALUES (?)", {category});
        const QString butter = R"({"name":"B)" + nuls + R"(utter"})";
        const qint64 id = store(
            {name, "d", R"([{"name":"Salt"},)" + butter + "]", "", 10, 2, "", "", category, 1, 1});

        // The row the user leaves keeps its U+0000 when another row changes.
        QStringList expected = storedBytes(id);
        EXPECT_TRUE(editAndSave(id, [](RecipeWindow* editor) {
            editor->lstIngredients->setSelectedRowIndex(0);
            editor->txtIngQuantity->setText("2");
            QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
        }));
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
        expected[kAllColumns.indexOf("Ingredients")] = bytesOf(
            "Ingredients", R"([{"id":0,"name":"Salt","quantity":"2","unit":""},)" + butter + "]");
        EXPECT_EQ(storedBytes(id), expected);

        // The search text goes without its U+0000; the category filter matches its value to the
        // byte, so the rows of "Baking" are not among it.
        browser->LoadCategoryFilter();
        // Every recipe stored so far has "Pie" in its name, so all of them must be listed once the
        // NULs are dropped from the search text.
        browser->txtSearch->setText("P" + nuls + "ie");
        pies.append(name);
        pies.sort();
        EXPECT_EQ(listed(), pies);
        // Selecting the NUL-bearing category must narrow the list to this iteration's recipe
        // alone.
        browser->popCategoryFilter->setSelectedRowIndex(
            browser->popCategoryFilter->findText(category));
        EXPECT_EQ(listed(), QStringList{name});
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
    }
}

TEST_F(RecipeRoundTripTest, TheRowsShownAtOkOpenAgain)
{
    auto addPepper = [](RecipeWindow* editor) {
        editor->txtIngName->setText("Pepper");
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    };
    auto changeFirst = [](RecipeWindow* editor) {
        editor->lstIngredients->setSelectedRowIndex(0);
        editor->txtIngQuantity->setText("2");
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    };
    auto changeSecond = [](RecipeWindow* editor) {
        editor->lstIngredients->setSelectedRowIndex(1);
        editor->txtIngName->setText("Brown sugar");
        QTest::mouseClick(editor->btnAddIngredient, Qt::LeftButton);
    };
    // Writer-form rows the expectations below are built from; each has id 0 because the stored
    // rows they replace carry no id.
    const QString blank = R"({"id":0,"name":"","quantity":"","unit":""})";
    const QString salt = R"({"id":0,"name":"Salt","quantity":"","unit":""})";
    const QString pepper = R"({"id":0,"name":"Pepper","quantity":"","unit":""})";
    const QString pepper2 = R"({"id":0,"name":"Pepper","quantity":"2","unit":""})";
    // This row has no closing brace, so it is a row left open that the editor still shows but must
    // keep as stored text.
    const QString maldon = R"({"id":7,"name":"Salt","quantity":"1","unit":"tsp","brand":"Maldon")";
    // Another program stored a byte order mark in front: it stays there, before one array.
    const QString mark(QChar(0xFEFF));
    const QString flour = R"({"id":1,"name":"Flour","quantity":"3","unit":"cup"})";
    const QString sugar = R"({"id":2,"name":"Sugar","quantity":"1","unit":"tbsp"})";
    // Two well-formed rows after a byte order mark; the mark must survive every kind of edit.
    const QString marked = mark + "[" + flour + "," + sugar + "]";
    // Stored rows that cannot stand beside another as they are, blank or left open: a row
    // added after one gives it the writer's form, a change before it leaves its text.
    const struct {
        // The ingredients text stored before opening.
        QString stored;
        // The change made in the form before OK.
        void (*edit)(RecipeWindow*);
        // Each row's name, quantity and unit joined by '|', as shown when OK is pressed.
        QStringList shown;
        // The Ingredients text expected stored afterwards.
        QString written;
    } cases[] = {
        {"[ ]", addPepper, {"||", "Pepper||"}, "[" + blank + "," + pepper + "]"},
        {R"([{"name":"Salt")", addPepper, {"Salt||", "Pepper||"}, "[" + salt + "," + pepper + "]"},
        {R"([{"name":"Salt"}}])",
         addPepper,
         {"Salt||", "Pepper||"},
         "[" + salt + "," + pepper + "]"},
        {R"([{"name":"Salt\"}])", addPepper, {"||", "Pepper||"}, "[" + blank + "," + pepper + "]"},
        {R"([{"name":"Pepper"},)" + maldon + "]",
         changeFirst,
         {"Pepper|2|", "Salt|1|tsp"},
         "[" + pepper2 + "," + maldon + "]"},
        {R"([{"name":"Pepper"},{"name":"Salt\"}])",
         changeFirst,
         {"Pepper|2|", "||"},
         "[" + pepper2 + R"(,{"name":"Salt\"}])"},
        {marked,
         changeFirst,
         {"Flour|2|cup", "Sugar|1|tbsp"},
         mark + R"([{"id":1,"name":"Flour","quantity":"2","unit":"cup"},)" + sugar + "]"},
        {marked,
         changeSecond,
         {"Flour|3|cup", "Brown sugar|1|tbsp"},
         mark + "[" + flour + R"(,{"id":2,"name":"Brown sugar","quantity":"1","unit":"tbsp"}])"},
        {marked,
         addPepper,
         {"Flour|3|cup", "Sugar|1|tbsp", "Pepper||"},
         mark + "[" + flour + "," + sugar + "," + pepper + "]"},
    };
    // Reads the name, quantity and unit cells of each row, skipping column 0.
    auto shownRows = [](RecipeWindow* editor) {
        QStringList rows;
        for (int row = 0; row < editor->lstIngredients->rowCount(); ++row) {
            QStringList cells;
            for (int column = 1; column <= 3; ++column) {
                cells << editor->lstIngredients->cellTextAt(row, column);
            }
            rows << cells.join(u'|');
        }
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const qint64 id = store({"Soup", "Warm", c.stored, "", 10, 2, "", "", "dinner", 1, 1});
        QStringList expected = storedBytes(id);
        QStringList atOk;
        // The rows are captured inside the lambda, after the edit and before OK closes the window.
        EXPECT_TRUE(editAndSave(id, [&](RecipeWindow* editor) {
            c.edit(editor);
            atOk = shownRows(editor);
        }));
        EXPECT_EQ(atOk, c.shown);
        expected[kAllColumns.indexOf("Ingredients")] = bytesOf("Ingredients", c.written);
        EXPECT_EQ(storedBytes(id), expected);
        // Reopening must show the same rows as were visible at OK, proving the written text reads
        // back as displayed; the editor is then closed without saving.
        RecipeWindow* editor = openEditor("Edit", id);
        EXPECT_EQ(shownRows(editor), atOk);
        editor->close();
        processEvents();
    }
}

TEST_F(RecipeRoundTripTest, ALeadingByteOrderMarkIsText)
{
    const QString mark(QChar(0xFEFF));
    const qint64 id =
        store({mark + "Pie", mark + mark + "Warm", "[]", "", 10, 2, "", "", "dinner", 1, 1});
    QStringList expected = storedBytes(id);
    EXPECT_TRUE(editAndSave(id, [&mark](RecipeWindow* editor) {
        EXPECT_EQ(editor->txtName->text(), mark + "Pie");
        EXPECT_EQ(editor->txtDescription->toPlainText(), mark + mark + "Warm");
        // Moves the cursor to the end without selecting so the typed " 2" is appended after the
        // existing text.
        editor->txtName->end(false);
        QTest::keyClicks(editor->txtName, " 2");
    }));
    // Only Name changes, and its leading mark is kept in the written value.
    expected[kAllColumns.indexOf("Name")] = bytesOf("Name", mark + "Pie 2");
    EXPECT_EQ(storedBytes(id), expected);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();
}
