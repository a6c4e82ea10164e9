/*
 * Tests the recipe editor's form: the order, texts and colors of its controls, and how they move
 * or grow as the window resizes. It checks where the ingredient entry fields sit under the
 * ingredient list's columns, and what the edit menu does. It also checks how selection and rows
 * are painted, and that the main window's buttons open a single editor. placeOf and resizeContent
 * work on the central widget, whose size is the design size that the geometry numbers refer to.
 * Several checks render widgets to images and compare pixels, so processEvents must first run the
 * pending layout and paint.
 */
#include "EditorTest.h"
#include "browser/MainWindow.h"
#include "editor/IngredientFieldLayout.h"
#include "editor/RecipeWindow.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ListRowDelegate.h"
#include "platform/widgets/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {
class RecipeFormTest : public EditorTest {
protected:
    // Finds a control by object name; an unknown name yields an empty rect, which then fails the
    // comparison instead of dereferencing null.
    QRect placeOf(RecipeWindow* editor, const char* name)
    {
        auto* widget = editor->findChild<QWidget*>(QString::fromLatin1(name));
        return widget ? widget->geometry() : QRect();
    }
    void resizeContent(RecipeWindow* editor, QSize size)
    {
        // The frame is whatever the window adds around its central widget; adding it back makes
        // the central widget exactly size, and the ASSERT stops the test if the window would not
        // take it.
        const QSize frame = editor->size() - editor->centralWidget()->size();
        editor->resize(size + frame);
        processEvents();
        ASSERT_EQ(editor->centralWidget()->size(), size);
    }
};
} // namespace

TEST_F(RecipeFormTest, ControlsInCreationOrderWithTheirTextsAndNoTabStops)
{
    RecipeWindow* editor = openEditor(QStringLiteral("Add"));
    // The central widget's children come in creation order, so this list fixes the order in which
    // the form builds its controls.
    const QStringList names = {
        "txtName",         "lblName",           "txtDescription",   "lblDiscription",
        "txtServings",     "lblServings",       "lblIngredients",   "lstIngredients",
        "txtIngName",      "txtIngQuantity",    "txtIngUnit",       "lblInstructions",
        "txtInstructions", "popCategoryFilter", "txtServings1",     "lblServings1",
        "popCuisine",      "popCookingMethod",  "lblDifficulty",    "popDifficulty",
        "lblRating",       "popRating",         "btnAddIngredient", "btnRemoveIngredient",
        "btnOK",           "btnCancel",         "lblMinutes",       "btnAI"};
    QStringList created;
    for (QObject* child : editor->centralWidget()->children()) {
        if (child->isWidgetType()) {
            created << child->objectName();
        }
    }
    EXPECT_EQ(created, names);

    // Tab focus is off for every control belonging to the editor window itself.
    for (QWidget* widget : editor->findChildren<QWidget*>()) {
        if (widget->window() == editor) { // popup lists of the popups are windows of their own
            EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus)
                << widget->objectName().toStdString();
        }
    }
    EXPECT_EQ(editor->windowTitle(), "Pantrelle - Add");
    // The title bar offers no close button.
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(editor->btnAddIngredient->text(), "Add/Update");
    EXPECT_EQ(editor->btnRemoveIngredient->text(), "Remove");
    EXPECT_EQ(editor->btnAI->toolTip().size(), 221);
    EXPECT_TRUE(editor->btnAI->toolTip().endsWith("\r\n"));
    EXPECT_EQ(editor->btnOK->colors().fill, QColor(128, 255, 128));
    EXPECT_EQ(editor->btnCancel->colors().splitLine, QColor(225, 225, 0));
    EXPECT_EQ(editor->btnAI->colors().fillDisabled, QColor(217, 255, 255));
    EXPECT_EQ(editor->lblServings1->text(), "Prepare Time:");
    EXPECT_EQ(editor->txtIngQuantity->toolTip(),
              "Enter the quantity in decimal format for the ingredient to be added or updated.");
    // Rating and difficulty popups hold ten rows, and the rating starts on its first row.
    EXPECT_EQ(editor->popRating->rowCount(), 10);
    EXPECT_EQ(editor->popDifficulty->rowValueAt(9), "10");
    EXPECT_EQ(editor->popRating->selectedRowIndex(), 0);
    // Asking for row -1 returns an empty string rather than failing.
    EXPECT_EQ(editor->lstIngredients->cellTextAt(-1, 0), QString());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(RecipeFormTest, ControlsFollowTheirLocksWhenTheWindowResizes)
{
    RecipeWindow* editor = openEditor(QStringLiteral("Add"));
    // design is the geometry at 734x444; growsX and growsY widen or heighten a control by the size
    // change, movesX and movesY shift it by that change.
    struct Case {
        const char* name;
        QRect design;
        bool growsX, growsY, movesX, movesY;
    };
    const Case cases[] = {
        {"txtName", {113, 9, 196, 22}, false, false, false, false},
        {"popRating", {664, 9, 50, 22}, false, false, false, false},
        {"txtDescription", {116, 77, 598, 56}, true, false, false, false},
        {"lstIngredients", {116, 145, 598, 94}, true, false, false, false},
        {"txtInstructions", {116, 279, 598, 121}, true, true, false, false},
        {"btnRemoveIngredient", {11, 180, 90, 22}, false, false, false, false},
        {"btnAddIngredient", {11, 245, 90, 22}, false, false, false, false},
        {"btnOK", {654, 412, 60, 22}, false, false, true, true},
        {"btnCancel", {582, 412, 60, 22}, false, false, true, true},
        {"btnAI", {20, 412, 60, 22}, false, false, false, true},
    };
    // Worked example at +250x180: txtInstructions keeps 116,279 and grows to 848x301, btnOK moves
    // to 904,592 keeping 60x22, and btnAI only moves down to 20,592.
    for (const QSize delta : {QSize(0, 0), QSize(100, 0), QSize(250, 180)}) {
        resizeContent(editor, QSize(734, 444) + delta);
        for (const Case& c : cases) {
            QRect expected = c.design;
            expected.adjust(0, 0, c.growsX ? delta.width() : 0, c.growsY ? delta.height() : 0);
            expected.translate(c.movesX ? delta.width() : 0, c.movesY ? delta.height() : 0);
            EXPECT_EQ(placeOf(editor, c.name), expected) << c.name << " +" << delta.width();
        }
        // The entry fields sit under the list's columns at every size.
        const int w = 598 + delta.width();
        EXPECT_EQ(placeOf(editor, "txtIngName"), QRect(116, 245, 654 * w / 1000, 22));
        EXPECT_EQ(placeOf(editor, "txtIngUnit").width(), 17 * w / 100);
    }
    // The window cannot be made smaller than the design size, so the central widget stays 734x444.
    editor->resize(300, 200);
    processEvents();
    EXPECT_EQ(editor->centralWidget()->size(), QSize(734, 444));
}

TEST_F(RecipeFormTest, EntryFieldsUseTheListWidthFromTheFifthRow)
{
    struct Case {
        int instructions, list, rows;
        IngredientFieldPlaces places;
    };
    // The fields sit side by side with 2-pixel gaps: 116+391+2 = 509 for quantity and 509+101+2 =
    // 612 for unit. Up to four rows the whole list width is used, and from five rows the fields
    // narrow, to 381 and 99. A huge instructions width widens nothing, and a 10-pixel list gives
    // widths of -3 and 0 as computed.
    const Case cases[] = {
        {598, 598, 0, {116, 391, 509, 101, 612, 101}},
        {598, 598, 4, {116, 391, 509, 101, 612, 101}},
        {598, 598, 5, {116, 381, 499, 99, 600, 99}},
        {600, 600, 3, {116, 392, 510, 102, 614, 102}},
        {32000, 10, 9, {116, -3, 115, 0, 117, 0}},
    };
    for (const Case& c : cases) {
        const IngredientFieldPlaces got = ingredientFieldLayout(c.instructions, c.list, c.rows);
        EXPECT_EQ(std::tie(got.nameLeft, got.nameWidth, got.quantityLeft, got.quantityWidth,
                           got.unitLeft, got.unitWidth),
                  std::tie(c.places.nameLeft, c.places.nameWidth, c.places.quantityLeft,
                           c.places.quantityWidth, c.places.unitLeft, c.places.unitWidth))
            << c.instructions << "/" << c.list << "/" << c.rows;
    }

    RecipeWindow* editor = openEditor(QStringLiteral("Add"));
    // Five rows switch FormSizing to the narrower places, unit at 600 and 99 wide; removing one
    // returns to 612 and 101, so each call recomputes from the current row count.
    for (int i = 0; i < 5; ++i) {
        editor->lstIngredients->addRow({"0", "x", "", ""});
    }
    editor->FormSizing();
    EXPECT_EQ(editor->txtIngUnit->geometry(), QRect(600, 245, 99, 22));
    editor->lstIngredients->removeRowAt(4);
    editor->FormSizing();
    EXPECT_EQ(editor->txtIngUnit->geometry(), QRect(612, 245, 101, 22));
}

TEST_F(RecipeFormTest, AnOpenEditorKeepsItsModeWhenTheMainWindowAsksAgain)
{
    // Only the first recipe's id is kept; Bread just supplies a second row to select.
    const qint64 a = insertRecipe("Apple pie");
    insertRecipe("Bread");
    MainWindow* main = MainWindow::instance();
    main->LoadRecipeList();
    // Column 1 of the recipe list holds the name; if names repeat, the last matching row ends up
    // selected.
    auto selectRecipe = [main](const QString& name) {
        for (int row = 0; row < main->lstRecipes->rowCount(); ++row) {
            if (main->lstRecipes->cellTextAt(row, 1) == name) {
                main->lstRecipes->setSelectedRowIndex(row);
            }
        }
    };
    selectRecipe("Apple pie");
    QTest::mouseClick(main->btnEditRecipe, Qt::LeftButton);
    RecipeWindow* editor = RecipeWindow::openInstance();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());

    // Asking for View while an editor is open reuses that window unchanged: it keeps Edit mode and
    // the first recipe's id, while the main window's own Mode still records View.
    selectRecipe("Bread");
    QTest::mouseClick(main->btnViewRecipe, Qt::LeftButton);
    EXPECT_EQ(RecipeWindow::openInstance(), editor);
    EXPECT_EQ(editor->windowTitle(), "Pantrelle - Edit");
    EXPECT_EQ(editor->OpenedMode, "Edit");
    EXPECT_EQ(editor->OpenedRecipeID, a);
    EXPECT_EQ(main->Mode, "View");

    // The QPointer turns null only when the editor is deleted, so Cancel must destroy the window
    // and not just hide it; processEvents lets the pending deletion run.
    const QPointer<RecipeWindow> closed = editor;
    QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(RecipeWindow::openInstance());
    EXPECT_FALSE(closed);
    // With no editor left, Add opens a new one in Add mode.
    QTest::mouseClick(main->btnAddRecipe, Qt::LeftButton);
    ASSERT_TRUE(RecipeWindow::openInstance());
    EXPECT_EQ(RecipeWindow::openInstance()->windowTitle(), "Pantrelle - Add");
}

TEST_F(RecipeFormTest, EditMenuEntriesActOnTheFocusedField)
{
    RecipeWindow* editor = openEditor(QStringLiteral("Add"));
    // The menu holds exactly these eight actions in this order, the two separators with empty
    // caption and shortcut, and Delete with no shortcut.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {"EditUndo", "&Undo", "Ctrl+Z"},   {"EditSeparator1", "", ""},
        {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "&Delete", ""},
        {"EditSeparator2", "", ""},        {"EditSelectAll", "Select &All", "Ctrl+A"},
    };
    auto* menu = editor->findChild<QMenu*>("EditMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "&Edit");
    ASSERT_EQ(menu->actions().size(), 8);
    for (int i = 0; i < 8; ++i) {
        QAction* action = menu->actions().at(i);
        EXPECT_EQ(action, editor->menuEntry(entries[i].name));
        EXPECT_EQ(action->text(), entries[i].caption);
        EXPECT_EQ(action->shortcut().toString(), entries[i].shortcut);
        EXPECT_TRUE(action->isVisible() && action->isEnabled());
    }

    // On a line edit, Select All and Copy put the text on the system clipboard, Delete removes the
    // selection, and Paste brings it back.
    editor->txtName->setText("Pancakes");
    editor->txtName->setFocus();
    editor->menuEntry("EditSelectAll")->trigger();
    editor->menuEntry("EditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Pancakes");
    editor->menuEntry("EditClear")->trigger();
    EXPECT_EQ(editor->txtName->text(), "");
    editor->menuEntry("EditPaste")->trigger();
    EXPECT_EQ(editor->txtName->text(), "Pancakes");

    editor->txtDescription->setPlainText("Fluffy");
    // A read-only area with everything selected must ignore Cut, Delete and Paste, so Fluffy stays
    // as it was.
    editor->txtDescription->setReadOnly(true);
    editor->txtDescription->setFocus();
    editor->menuEntry("EditSelectAll")->trigger();
    editor->menuEntry("EditCut")->trigger();
    editor->menuEntry("EditClear")->trigger();
    editor->menuEntry("EditPaste")->trigger();
    EXPECT_EQ(editor->txtDescription->toPlainText(), "Fluffy");
}

TEST_F(RecipeFormTest, IngredientRowsKeepTheDefaultBackground)
{
    RecipeWindow* editor = openEditor("Add");
    editor->lstIngredients->addRow({"-1", "Flour", "2", "cups"});
    editor->lstIngredients->addRow({"-1", "Salt", "1", "tsp"});
    // Renders the list off screen and samples one pixel three in from the right edge of the first
    // row's name cell; it must differ from the delegate's even-row color.
    QImage image(editor->lstIngredients->size(), QImage::Format_ARGB32);
    editor->lstIngredients->render(&image);
    const QRect first =
        editor->lstIngredients->visualRect(editor->lstIngredients->model()->index(0, 1));
    // viewport()->y() is added because visualRect is in viewport coordinates while the image
    // covers the whole list, header included.
    const QPoint inside(first.right() - 3,
                        editor->lstIngredients->viewport()->y() + first.center().y());
    EXPECT_NE(image.pixelColor(inside), platform::ListRowDelegate::evenRowColor());
}

TEST_F(RecipeFormTest, TextAreasShowTheirSelectionOnlyWithTheFocus)
{
    RecipeWindow* editor = openEditor("Add");
    // Counts pixels exactly equal to the active highlight color, so any painted selection makes
    // the count positive.
    auto highlightedPixels = [](QPlainTextEdit* area) {
        const QImage image = area->grab().toImage();
        const QColor highlight = area->palette().color(QPalette::Active, QPalette::Highlight);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == highlight;
            }
        }
        return count;
    };
    for (QPlainTextEdit* area : {editor->txtDescription, editor->txtInstructions}) {
        area->setPlainText("Simmer gently");
        area->setFocus();
        area->selectAll();
        processEvents();
        EXPECT_GT(highlightedPixels(area), 0) << area->objectName().toStdString();
        // Moving focus away must remove every highlighted pixel, although the text in the area
        // stays selected.
        editor->txtName->setFocus();
        processEvents();
        EXPECT_EQ(highlightedPixels(area), 0) << area->objectName().toStdString();
    }
}

TEST_F(RecipeFormTest, EntryFieldsLineUpUnderTheirColumns)
{
    RecipeWindow* editor = openEditor("Add");
    platform::ListBox* list = editor->lstIngredients;
    // Indexed by column minus one: list columns 1 to 3 are matched with the name, quantity and
    // unit fields.
    const QLineEdit* fields[] = {editor->txtIngName, editor->txtIngQuantity, editor->txtIngUnit};
    const struct {
        int rows;
        bool scrollBar;
    } cases[] = {{4, false}, {5, true}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        list->removeAllRows();
        for (int row = 0; row < c.rows; ++row) {
            list->addRow({"0", "x", "1", "g"});
        }
        editor->FormSizing();
        // The list lays out its rows on a zero timer started while events are handled.
        processEvents();
        processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.scrollBar);
        for (int column = 1; column <= 3; ++column) {
            // The column's left edge in editor coordinates is the list position plus the viewport
            // offset plus the section position; the right edge is inclusive, hence the -1.
            const int left =
                list->x() + list->viewport()->x() + list->header()->sectionViewportPosition(column);
            const int right = left + list->header()->sectionSize(column) - 1;
            const QRect field = fields[column - 1]->geometry();
            // Each field edge may differ from its column edge by at most 4 pixels.
            EXPECT_LE(std::abs(field.left() - left), 4) << column;
            EXPECT_LE(std::abs(field.right() - right), 4) << column;
        }
    }
}

namespace {
// Where the black glyphs are: pixels darker than any row fill or grid line.
QString inkOf(const QImage& image, const QRect& area)
{
    // box grows to the bounding rect of all dark pixels; an area without ink reports 0 pixels in
    // 0x0.
    QRect box;
    int pixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                box |= QRect(x, y, 1, 1);
                ++pixels;
            }
        }
    }
    return QStringLiteral("%1 pixels in %2x%3").arg(pixels).arg(box.width()).arg(box.height());
}
} // namespace

TEST_F(RecipeFormTest, BothListsShowWholeGlyphs)
{
    RecipeWindow* editor = openEditor("Add");
    // Underscores reach the bottom of the text line and gjpqy have descenders, so a row cut short
    // at its bottom loses ink.
    const QStringList texts = {"__________", "gjpqy", "__________", "gjpqy"};
    for (platform::ListBox* list : {MainWindow::instance()->lstRecipes, editor->lstIngredients}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->removeAllRows();
        for (const QString& text : texts) {
            list->addRow({"1", text, text, text});
        }
        processEvents();
        const QImage shown = list->viewport()->grab().toImage();
        for (int row = 0; row < texts.size(); ++row) {
            // The same text in the list's font on a white image with room on every side serves as
            // the reference for whole glyphs.
            QImage free(200, 60, QImage::Format_RGB32);
            free.fill(Qt::white);
            QPainter painter(&free);
            painter.setFont(list->font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(10, 10, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, texts[row]);
            painter.end();
            const QRect cell = list->visualRect(list->model()->index(row, 1));
            // Both the count of dark pixels and their bounding size must match, so a cell that
            // clips even one line of pixels fails.
            EXPECT_EQ(inkOf(shown, cell), inkOf(free, free.rect())) << row;
        }
    }
}
