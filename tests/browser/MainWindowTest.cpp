/*
 * Drives the recipe browser window against a test database: each test opens the database through
 * the AppTest fixture, seeds rows with insertRecipe, then calls open() and checks layout, menus,
 * filters, list contents, log lines and scripted dialogs. The fixture keeps the window pointer, so
 * open() must run before listedNames, selectCategory or any use of window. Tests that compare log
 * or sqlLines call clearLog first, so only the lines of the step under test are compared. Dialog
 * answers are queued on dialogs before the click that asks, and recorded messages, dialogs, save
 * requests and opened URLs are read back afterwards.
 */
#include "AppTest.h"

#include "app/App.h"
#include "browser/MainWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ListHeaderView.h"
#include "platform/widgets/ListRowDelegate.h"
#include "platform/widgets/PopupMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace {
class MainWindowTest : public AppTest {
protected:
    // The window's opening event loads the categories and the recipe list, as the first test's log
    // shows, so recipes must be seeded before this call to appear without a reload.
    MainWindow* open()
    {
        window = MainWindow::instance();
        return window;
    }

    // Column 1 is the Name column; column 0 holds the row id and column 2 the servings, as the
    // filter test shows.
    QStringList listedNames() const
    {
        QStringList names;
        for (int row = 0; row < window->lstRecipes->rowCount(); ++row) {
            names << window->lstRecipes->cellTextAt(row, 1);
        }
        return names;
    }

    // The anchored pattern keeps only recipe queries, so lines such as "Delete SQL: ..." are left
    // out.
    QStringList sqlLines() const { return log.filter(QRegularExpression("^SQL: ")); }

    // Choosing a row by index fires the popup's change and so reloads the list, as the rebuild
    // test relies on; text not in the popup gives index -1 from findText.
    void selectCategory(const QString& text)
    {
        window->popCategoryFilter->setSelectedRowIndex(window->popCategoryFilter->findText(text));
    }

    // Null until open() runs.
    MainWindow* window = nullptr;
};
} // namespace

TEST_F(MainWindowTest, OpensWithDesignAndEmptiedSearchField)
{
    openDatabase();
    // Dropping the lines logged while the database opened leaves the window's opening event as the
    // first logged line.
    clearLog();
    open();
    EXPECT_EQ(window->windowTitle(), "Pantrelle");
    EXPECT_EQ(window->centralWidget()->size(), QSize(693, 410));
    EXPECT_EQ(window->centralWidget()->minimumSizeHint(), QSize(681, 410));
    EXPECT_EQ(window->txtSearch->text(), "");
    // Eighteen entries, with index 0 selected, which the log below names 'All Categories'.
    EXPECT_EQ(window->popCategoryFilter->rowCount(), 18);
    EXPECT_EQ(window->popCategoryFilter->selectedRowIndex(), 0);
    EXPECT_EQ(window->popCategoryFilter->rowValueAt(1), "Appetizers");
    // Each popup row keeps its text as value and a separate tag that reads back as a 64-bit
    // integer.
    EXPECT_EQ(window->popCategoryFilter->rowTagAt(1).toLongLong(), 6);
    // Only the tooltip's last two characters are checked, and they must be a CR LF pair.
    EXPECT_EQ(window->btnAI->toolTip().right(2), "\r\n");
    EXPECT_EQ(
        window->txtSearch->toolTip(),
        "Search for a copmlete or partial recipe name. Any chosen catagory will also be applied.");
    // With no search text and no category the query has no WHERE clause, and the list loads
    // exactly once while opening.
    EXPECT_EQ(log, QStringList({"MainWindow Opening event started", "Loading category filter...",
                                "Set category filter to 'All Categories'",
                                "Initial recipe list loading...", "Loading recipe list...",
                                "No category filter - showing all categories",
                                "SQL: SELECT id, Name, Servings FROM Recipes ORDER BY Name",
                                "Loaded 0 recipes", "MainWindow Opening event completed"}));
    // While the window is open, instance() returns the same window rather than building another.
    EXPECT_EQ(MainWindow::instance(), window);
    for (QWidget* child :
         window->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // No direct child of the content area takes focus by Tab.
        EXPECT_FALSE(child->focusPolicy() & Qt::TabFocus) << child->objectName().toStdString();
    }
}

// Every control sits at a fixed offset from the left, right or bottom edge, so the expected
// rectangles are written in w and h; at 1000 by 700 the list is (0, 32, 1000, 630) and the PDF
// button (919, 670, 60, 22).
TEST_F(MainWindowTest, ControlsFollowTheWindowEdges)
{
    openDatabase();
    open();
    for (const QSize size : {QSize(693, 410), QSize(681, 410), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        // Resizing the central widget itself lays the controls out at once; no events are
        // processed before the checks.
        window->centralWidget()->resize(size);
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(window->lstRecipes->geometry(), QRect(0, 32, w, h - 70));
        EXPECT_EQ(window->txtSearch->geometry(), QRect(20, 5, w - 302, 22));
        EXPECT_EQ(window->popCategoryFilter->x(), w - 270);
        EXPECT_EQ(window->btnRefresh->geometry(), QRect(w - 80, 5, 69, 22));
        EXPECT_EQ(window->btnViewRecipe->geometry(), QRect(20, h - 30, 60, 22));
        // btnAI keeps x 308 at every width, so it follows only the bottom edge.
        EXPECT_EQ(window->btnAI->geometry(), QRect(308, h - 30, 60, 22));
        EXPECT_EQ(window->btnPrint->x(), w - 313);
        EXPECT_EQ(window->btnWord->x(), w - 241);
        EXPECT_EQ(window->btnHTML->x(), w - 153);
        EXPECT_EQ(window->btnPDF->geometry(), QRect(w - 81, h - 30, 60, 22));
    }
}

// Resizes the whole window, including to 400 below the minimum, and checks each of the ten
// direct-child buttons lies inside the content area, receives clicks at its corners and centre,
// and overlaps no other button.
TEST_F(MainWindowTest, NoButtonHidesAnotherDownToTheMinimumWidth)
{
    openDatabase();
    open();
    QWidget* content = window->centralWidget();
    const QList<platform::CustomButton*> buttons =
        content->findChildren<platform::CustomButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 10);
    for (const int width : {400, 681, 693, 1000}) {
        SCOPED_TRACE(width);
        window->resize(width, window->height());
        // A window resize reaches the content area through the event loop, so events must run
        // before geometry is read.
        processEvents();
        // The content area never goes below 681 wide; a request of 400 still gives 681.
        EXPECT_EQ(content->width(), std::max(width, 681));
        for (platform::CustomButton* button : buttons) {
            const QRect place = button->geometry();
            EXPECT_TRUE(content->rect().contains(place)) << button->objectName().toStdString();
            // A click anywhere on the button reaches it.
            for (const QPoint point : {place.topLeft(), place.topRight(), place.center(),
                                       place.bottomLeft(), place.bottomRight()}) {
                // childAt returning the button itself, not some widget on top, shows nothing
                // covers that point.
                EXPECT_EQ(content->childAt(point), button) << button->objectName().toStdString();
            }
            for (platform::CustomButton* other : buttons) {
                // Every ordered pair is checked, so a button may only meet itself.
                EXPECT_TRUE(other == button || !other->geometry().intersects(place))
                    << button->objectName().toStdString() << " / "
                    << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(MainWindowTest, MenuBarHoldsFileHiddenEditAndHelp)
{
    openDatabase();
    open();
    // One expected action: object name, caption with its & mnemonic, and shortcut as QKeySequence
    // text, empty when there is none; separators appear as actions with empty captions.
    struct Entry {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const std::pair<const char*, std::vector<Entry>> menus[] = {
        {"FileMenu",
         {{"FileExportARecipe", "Export A Recipe", ""},
          {"FileImportARecipe", "Import A Recipe", ""},
          {"UntitledSeparator0", "", ""},
          {"FileBackupSave", "Backup All Data", ""},
          {"FileRestoreLoad", "Restore All Data", ""},
          {"UntitledSeparator", "", ""},
          {"FileQuit", "E&xit", ""}}},
        {"EditMenu",
         {{"EditUndo", "&Undo", "Ctrl+Z"},
          {"EditSeparator1", "", ""},
          {"EditCut", "Cu&t", "Ctrl+X"},
          {"EditCopy", "&Copy", "Ctrl+C"},
          {"EditPaste", "&Paste", "Ctrl+V"},
          {"EditClear", "&Delete", ""},
          {"EditSeparator2", "", ""},
          {"EditSelectAll", "Select &All", "Ctrl+A"}}},
        {"HelpMenu",
         {{"HelpUserGuide", "User Guide", ""},
          {"UntitledSeparator1", "", ""},
          {"HelpAbout", "About", ""},
          {"HelpLicenseAgreement", "License Agreement", ""}}},
    };
    const QList<QAction*> top = window->menuBar()->actions();
    // Exactly three top-level entries, in the table's order.
    ASSERT_EQ(top.size(), 3);
    for (int m = 0; m < 3; ++m) {
        const auto& [menuName, entries] = menus[m];
        EXPECT_EQ(top[m]->objectName(), menuName);
        // Only the Edit menu, at index 1, is hidden.
        EXPECT_EQ(top[m]->isVisible(), m != 1);
        const QList<QAction*> actions = top[m]->menu()->actions();
        ASSERT_EQ(actions.size(), qsizetype(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(actions[i]->objectName(), entries[i].name);
            EXPECT_EQ(actions[i]->text(), entries[i].caption);
            EXPECT_EQ(actions[i]->shortcut().toString(), entries[i].shortcut);
            // menuEntry looks an action up by object name and must return the very same QAction.
            EXPECT_EQ(window->menuEntry(entries[i].name), actions[i]);
        }
    }
}

TEST_F(MainWindowTest, HiddenEditMenuLeavesFieldShortcutsAlone)
{
    openDatabase();
    open();
    // Key events need a shown window and a focused field.
    window->show();
    window->txtSearch->setFocus();
    QTest::keyClicks(window->txtSearch, "pie");
    QTest::keyClick(window->txtSearch, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects the field's own text, so the hidden Edit menu's Select All shortcut does not
    // take the key.
    EXPECT_EQ(window->txtSearch->selectedText(), "pie");
}

TEST_F(MainWindowTest, FiltersComposeTheQueryAndTheRows)
{
    openDatabase();
    // The rows mix case, NULL and empty servings, a quote, a percent sign and a lowercase
    // 'dessert' category, which the cases below depend on.
    insertRecipe("Apple Pie", 8, "Dessert");
    insertRecipe("apple crumble", QVariant(), "Dessert");
    insertRecipe("Zucchini Bread", "", "Breakfast");
    insertRecipe("O'Brien's stew", 4, "dessert");
    insertRecipe("50% Rye", 2, "");
    open();
    // The order is by byte, SQLite's default collation: the digit first, then capitals, then
    // lowercase, so 'apple crumble' comes last.
    EXPECT_EQ(listedNames(), QStringList({"50% Rye", "Apple Pie", "O'Brien's stew",
                                          "Zucchini Bread", "apple crumble"}));
    EXPECT_EQ(window->lstRecipes->cellTextAt(1, 2), "8");
    // Empty text and NULL servings (row 4) both show as empty cells.
    EXPECT_EQ(window->lstRecipes->cellTextAt(3, 2), "");
    EXPECT_EQ(window->lstRecipes->cellTextAt(4, 2), "");
    // Column 0 shows the id; Apple Pie was inserted first and gets 1.
    EXPECT_EQ(window->lstRecipes->cellTextAt(1, 0), "1");
    // Name cells carry no tooltip.
    EXPECT_FALSE(window->lstRecipes->model()->index(1, 1).data(Qt::ToolTipRole).isValid());

    struct Case {
        const char* category;
        const char* search;
        const char* where;
        QStringList names;
    };
    // The expected WHERE text shows how the query is built: the category is compared with =, so
    // 'dessert' stays out; search text goes into LIKE between percent signs with single quotes
    // doubled; a search of only spaces adds no clause; and _ and % reach LIKE as they are and act
    // as wildcards, so 'e_c' matches the 'e c' in 'apple crumble' while 'z_z' matches nothing.
    const Case cases[] = {
        {"Dessert", "", " WHERE Category = 'Dessert'", {"Apple Pie", "apple crumble"}},
        {"All Categories", "pie", " WHERE Name LIKE '%pie%'", {"Apple Pie"}},
        {"Dessert",
         "crum",
         " WHERE Category = 'Dessert' AND Name LIKE '%crum%'",
         {"apple crumble"}},
        {"All Categories",
         "   ",
         "",
         {"50% Rye", "Apple Pie", "O'Brien's stew", "Zucchini Bread", "apple crumble"}},
        {"All Categories", "O'Brien's", " WHERE Name LIKE '%O''Brien''s%'", {"O'Brien's stew"}},
        {"All Categories", "z_z", " WHERE Name LIKE '%z_z%'", {}},
        {"All Categories", "e_c", " WHERE Name LIKE '%e_c%'", {"apple crumble"}},
        {"All Categories", "0%", " WHERE Name LIKE '%0%%'", {"50% Rye"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        clearLog();
        {
            // Blocking the field's signals keeps setText from reloading on its own; the blocker
            // ends at the closing brace.
            const QSignalBlocker blocker(window->txtSearch);
            window->txtSearch->setText(c.search);
        }
        // Choosing a category may reload with the category alone, so the explicit load after it
        // makes the last SQL line carry both filters.
        selectCategory(c.category);
        window->LoadRecipeList();
        EXPECT_EQ(sqlLines().last(),
                  QStringLiteral("SQL: SELECT id, Name, Servings FROM Recipes%1 ORDER BY Name")
                      .arg(c.where));
        EXPECT_EQ(listedNames(), c.names);
        // A reload leaves no row selected.
        EXPECT_EQ(window->lstRecipes->selectedRowIndex(), -1);
    }
}

TEST_F(MainWindowTest, ServingsShowAsStoredAndTheListSaysHowManyRowsItLoaded)
{
    openDatabase();
    // One value per SQLite storage class: integer, real, a real large enough to print in exponent
    // form, text, and NULL shown as empty.
    const std::pair<QVariant, const char*> servings[] = {
        {qint64(-12), "-12"}, {2.5, "2.5"}, {1e20, "1e+20"}, {"a loaf", "a loaf"}, {{}, ""}};
    for (const auto& [stored, shown] : servings) {
        // Each name ends with the text expected in its servings cell, so every row carries its own
        // expectation whatever the sort order.
        insertRecipe(QStringLiteral("Recipe %1").arg(shown), stored);
    }
    open();
    ASSERT_EQ(window->lstRecipes->rowCount(), int(std::size(servings)));
    for (int row = 0; row < window->lstRecipes->rowCount(); ++row) {
        // mid(7) skips "Recipe ", so 'Recipe 2.5' gives '2.5'.
        const QString shown = window->lstRecipes->cellTextAt(row, 1).mid(7);
        EXPECT_EQ(window->lstRecipes->cellTextAt(row, 2), shown);
        // The model's display data must equal the cell text as well.
        EXPECT_EQ(window->lstRecipes->model()->index(row, 2).data(), shown);
    }
    EXPECT_TRUE(log.contains("Loaded 5 recipes"));
}

TEST_F(MainWindowTest, RefillsShowOnlyTheirOwnRowsWithBlobsAsText)
{
    openDatabase();
    insertRecipe("Apple Pie", 8);
    insertRecipe("Bread", QByteArray("2 loaves"));
    // Casting the name to a blob makes the list show blob bytes as text; the servings value above
    // is a blob too.
    db().ExecuteSQL("UPDATE Recipes SET Name = CAST('Crumble' AS BLOB) WHERE Name = 'Bread'");
    open();
    const QStringList all{"Apple Pie|8", "Crumble|2 loaves"};
    // Each refill reuses the room of the rows it replaced, which go once events have run.
    const std::pair<const char*, QStringList> refills[] = {
        {"", all}, {"Apple", {"Apple Pie|8"}}, {"", all}, {"", all}};
    // Each pass compares the whole row list, so a row left over from the previous fill would show
    // as an extra entry.
    for (const auto& [search, rows] : refills) {
        SCOPED_TRACE(search);
        QCoreApplication::processEvents();
        // This setText is not blocked and may reload by itself; the explicit load follows either
        // way.
        window->txtSearch->setText(search);
        window->LoadRecipeList();
        QCoreApplication::processEvents();
        QStringList shown;
        for (int row = 0; row < window->lstRecipes->rowCount(); ++row) {
            shown << window->lstRecipes->cellTextAt(row, 1) + u'|' +
                         window->lstRecipes->cellTextAt(row, 2);
        }
        EXPECT_EQ(shown, rows);
    }
}

// Three hundred rows make the list scroll; typing, choosing a category and Refresh must each bring
// the scroll bar back to the top.
TEST_F(MainWindowTest, EveryRebuildShowsTheFirstRow)
{
    openDatabase();
    // One transaction around the inserts keeps the 300 writes from being committed one at a time.
    db().ExecuteSQL("BEGIN");
    for (int i = 0; i < 300; ++i) {
        // Zero padding keeps name order equal to insertion order, e.g. 'Recipe 007' before 'Recipe
        // 010'.
        insertRecipe(QStringLiteral("Recipe %1").arg(i, 3, 10, QChar(u'0')), 1, "Dessert");
    }
    db().ExecuteSQL("COMMIT");
    open();
    window->show();
    const std::pair<const char*, std::function<void()>> rebuilds[] = {
        {"typed letter", [this] { QTest::keyClicks(window->txtSearch, "e"); }},
        {"category", [this] { selectCategory("Dessert"); }},
        {"Refresh", [this] { QTest::mouseClick(window->btnRefresh, Qt::LeftButton); }},
    };
    platform::ListBox* list = window->lstRecipes;
    for (const auto& [name, rebuild] : rebuilds) {
        SCOPED_TRACE(name);
        list->scrollToBottom();
        QCoreApplication::processEvents();
        // Checks the list really scrolled; otherwise the later value of 0 would prove nothing.
        ASSERT_GT(list->verticalScrollBar()->value(), 0);
        rebuild();
        QCoreApplication::processEvents();
        // All 300 rows still match, since each name holds an 'e' and each category is Dessert.
        ASSERT_EQ(list->rowCount(), 300);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        // The row under the viewport's top-left corner must be row 0.
        EXPECT_EQ(list->indexAt({1, 1}).row(), 0);
    }
}

// One setText reloads exactly once, and the log shows the search text before its quotes are
// doubled for SQL.
TEST_F(MainWindowTest, TypingRebuildsOnceAndSearchLogsTheUnescapedText)
{
    openDatabase();
    insertRecipe("O'Brien's stew");
    open();
    clearLog();
    window->txtSearch->setText("O'Brien");
    EXPECT_EQ(sqlLines().size(), 1);
    EXPECT_TRUE(log.contains("Filtering by search text: O'Brien"));
    EXPECT_EQ(listedNames(), QStringList{"O'Brien's stew"});
}

TEST_F(MainWindowTest, RefreshClearsBothFiltersWithoutRefillingCategories)
{
    openDatabase();
    insertRecipe("Apple Pie", 8, "Dessert");
    insertRecipe("Toast", 1, "Breakfast");
    open();
    window->txtSearch->setText("pie");
    selectCategory("Dessert");
    // A category added after opening lets the test see whether Refresh reloads the popup.
    db().ExecuteSQL("INSERT INTO Categories (Category) VALUES ('Late Night')");
    clearLog();

    QTest::mouseClick(window->btnRefresh, Qt::LeftButton);

    EXPECT_EQ(window->txtSearch->text(), "");
    EXPECT_EQ(window->popCategoryFilter->selectedRowIndex(), 0);
    EXPECT_EQ(window->popCategoryFilter->findText("Late Night"), -1);
    EXPECT_EQ(listedNames(), QStringList({"Apple Pie", "Toast"}));
    // Refresh clears both filters yet reloads the list with a single query.
    EXPECT_EQ(sqlLines().size(), 1);
}

// After the table is dropped, Refresh shows and logs the SQLite error and leaves the earlier rows
// in the list.
TEST_F(MainWindowTest, FailingQueryKeepsRowsAndTells)
{
    openDatabase();
    insertRecipe("Apple Pie");
    open();
    db().ExecuteSQL("DROP TABLE Recipes");
    window->btnRefresh->click();
    EXPECT_EQ(dialogs->messages, QStringList{"Error loading recipes: no such table: Recipes"});
    EXPECT_TRUE(log.contains("Database error loading recipes: no such table: Recipes"));
    EXPECT_EQ(listedNames(), QStringList{"Apple Pie"});
}

// Without openDatabase the window still opens: it tells once that there is no connection, keeps a
// single filter entry and loads no rows.
TEST_F(MainWindowTest, OpeningWithoutDatabase)
{
    open();
    EXPECT_EQ(dialogs->messages, QStringList{"Database connection not available"});
    EXPECT_EQ(window->popCategoryFilter->rowCount(), 1);
    EXPECT_EQ(window->popCategoryFilter->selectedRowIndex(), 0);
    EXPECT_EQ(window->lstRecipes->rowCount(), 0);
    EXPECT_TRUE(log.contains("Database is nil in LoadRecipeList"));
}

// Each command button clicked with nothing selected shows only its own prompt; no dialog, save
// request or printer dialog follows, and Mode and EditRecipeID keep the values set here.
TEST_F(MainWindowTest, CommandsWithoutSelectionOnlyTell)
{
    openDatabase();
    insertRecipe("Apple Pie");
    open();
    window->Mode = "Edit";
    window->EditRecipeID = 5;
    const std::pair<platform::CustomButton*, const char*> buttons[] = {
        {window->btnViewRecipe, "Please select a recipe to view first."},
        {window->btnEditRecipe, "Please select a recipe to edit first."},
        {window->btnDeleteRecipe, "Select a recipe to delete."},
        {window->btnPrint, "Please select a recipe to print first."},
        {window->btnWord, "Please select a recipe to export to Word first."},
        {window->btnHTML, "Please select a recipe to save to HTML first."},
        {window->btnPDF, "Please select a recipe to export to PDF first."},
    };
    for (const auto& [button, message] : buttons) {
        // Cleared for each button so every click must add exactly its one prompt.
        dialogs->messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialogs->messages, QStringList{message});
    }
    EXPECT_TRUE(dialogs->dialogs.empty());
    EXPECT_EQ(window->Mode, "Edit");
    EXPECT_EQ(window->EditRecipeID, 5);
    EXPECT_EQ(dialogs->saveRequests.size(), 0u);
    EXPECT_EQ(dialogs->printerDialogs, 0);
}

TEST_F(MainWindowTest, DeleteAsksThenDeletesKeepsFiltersAndLookups)
{
    openDatabase();
    insertRecipe("Apple Pie", 8, "Dessert");
    const qint64 id = insertRecipe("Apple Tart", 4, "Dessert");
    insertRecipe("Toast", 1, "Breakfast");
    open();
    window->txtSearch->setText("Apple");
    // Row 1 of the 'Apple' list is Apple Tart, whose id the delete SQL must carry.
    window->lstRecipes->setSelectedRowIndex(1);

    // Answers are used in order, one per question asked.
    dialogs->dialogAnswers.push_back(platform::Dialogs::Answer::Cancel);
    window->btnDeleteRecipe->click();
    EXPECT_TRUE(log.contains("Recipe deletion cancelled by user"));
    EXPECT_EQ(window->lstRecipes->selectedRowIndex(), 1);

    clearLog();
    dialogs->dialogAnswers.push_back(platform::Dialogs::Answer::Action);
    window->btnDeleteRecipe->click();
    const auto& question = dialogs->dialogs.back();
    EXPECT_EQ(question.icon, platform::Dialogs::CautionIcon);
    EXPECT_EQ(question.actionCaption, "Delete");
    EXPECT_TRUE(question.cancelVisible);
    EXPECT_FALSE(question.alternateVisible);
    EXPECT_EQ(question.message, "Are you sure you want to delete this recipe?");
    EXPECT_EQ(question.explanation, "This action cannot be undone.");
    // The first three lines after clearLog trace the delete; the reload's lines follow them.
    EXPECT_EQ(log.mid(0, 3),
              QStringList({QString("Attempting to delete recipe ID: %1").arg(id),
                           QString("Delete SQL: DELETE FROM Recipes WHERE id = %1").arg(id),
                           "Recipe deleted successfully"}));
    EXPECT_EQ(listedNames(), QStringList{"Apple Pie"});
    EXPECT_EQ(window->txtSearch->text(), "Apple");
    // The reload keeps the search text but clears the selection.
    EXPECT_EQ(window->lstRecipes->selectedRowIndex(), -1);
    // The delete must leave the Categories table's row count as before.
    EXPECT_EQ(
        db().SelectSQL("SELECT count(*) AS n FROM Categories").RowAt(0).Column("n").IntegerValue(),
        17);
}

TEST_F(MainWindowTest, FailedDeleteKeepsRowAndSelection)
{
    openDatabase();
    insertRecipe("Apple Pie");
    open();
    window->lstRecipes->setSelectedRowIndex(0);
    // query_only makes SQLite refuse writes on this connection, so the DELETE fails.
    db().ExecuteSQL("PRAGMA query_only = 1");
    dialogs->dialogAnswers.push_back(platform::Dialogs::Answer::Action);
    window->btnDeleteRecipe->click();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(
        dialogs->messages[0].startsWith("Error deleting recipe: attempt to write a readonly"));
    // The logged line equals the shown message.
    EXPECT_TRUE(log.contains(dialogs->messages[0]));
    EXPECT_EQ(listedNames(), QStringList{"Apple Pie"});
    EXPECT_EQ(window->lstRecipes->selectedRowIndex(), 0);

    // A closed connection gives a fixed not-connected message instead of an SQLite error.
    db().Close();
    dialogs->dialogAnswers.push_back(platform::Dialogs::Answer::Action);
    window->btnDeleteRecipe->click();
    EXPECT_EQ(dialogs->messages.last(), "Error deleting recipe: database is not connected");
}

// Renders the list into an image and samples one column inside the Name section: the header fill,
// then rows 0 and 2 in the even-row colour with row 1 not.
TEST_F(MainWindowTest, ListPaintsGreyHeaderAndYellowEvenRows)
{
    openDatabase();
    for (const char* name : {"A", "B", "C"}) {
        insertRecipe(name);
    }
    open();
    window->show();
    QImage image(window->lstRecipes->size(), QImage::Format_ARGB32);
    window->lstRecipes->render(&image);
    const auto* view = window->lstRecipes;
    // Three pixels inside the Name section's right edge.
    const int x = view->header()->sectionPosition(1) + view->header()->sectionSize(1) - 3;
    auto pixelAtRow = [&](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 1));
        // visualRect is in viewport coordinates, so the viewport's offset within the list is added
        // to reach the image's coordinates.
        return image.pixelColor(x, view->viewport()->y() + rect.center().y());
    };
    EXPECT_EQ(image.pixelColor(x, view->header()->height() / 2),
              platform::ListHeaderView::fillColor());
    EXPECT_EQ(pixelAtRow(0), platform::ListRowDelegate::evenRowColor());
    EXPECT_NE(pixelAtRow(1), platform::ListRowDelegate::evenRowColor());
    EXPECT_EQ(pixelAtRow(2), platform::ListRowDelegate::evenRowColor());
}

// Exit marks the app as quitting, and closing the window afterwards leaves no open instance.
TEST_F(MainWindowTest, ExitAndCloseEndTheProgramOnce)
{
    openDatabase();
    open();
    window->menuEntry("FileQuit")->trigger();
    EXPECT_TRUE(App::instance()->isQuitting());
    window->close();
    EXPECT_EQ(MainWindow::openInstance(), nullptr);
}

TEST_F(MainWindowTest, UserGuideOpensItsFileUrl)
{
    openDatabase();
    open();
    window->menuEntry("HelpUserGuide")->trigger();
    ASSERT_EQ(dialogs->openedUrls.size(), 1u);
    // The guide is the local file Docs/User.html under the application's directory, handed to the
    // dialogs object; no message is shown.
    EXPECT_EQ(dialogs->openedUrls[0],
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/Docs/User.html"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(MainWindowTest, AwkwardNamesListAndSearch)
{
    openDatabase();
    // 10,000 x characters plus 'end', 10,003 in all.
    const QString longName = QString(10000, u'x') + "end";
    const QStringList names{"Crème brûlée", "\"Quoted\" pie", "100% pure", "snake_case", longName};
    for (const QString& name : names) {
        insertRecipe(name);
    }
    open();
    EXPECT_EQ(window->lstRecipes->rowCount(), names.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        window->txtSearch->setText(name);
        // The searched name must be among the rows; wildcards in it may let other rows match too.
        EXPECT_TRUE(listedNames().contains(name));
    }
}
