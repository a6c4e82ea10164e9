/*
 * Builds the recipe browser window and keeps its list in step with the database. The constructor
 * runs Layout first, then creates the controls, then binds the menu. Layout installs the menu bar
 * and the AnchoredLayout that every control is placed into. Menu binding searches the menu bar
 * stored by Layout. LoadRecipeList refills the list from the selected category and the trimmed
 * search text. Search edits, filter changes, Refresh, deletes, imports and each recipeStored
 * signal from the editor all call it again. Row buttons read the recipe id from column 0 of the
 * selected row and pass it, with the name from column 1 for exports, to the editor, print, export
 * or delete code.
 */
#include "browser/MainWindow.h"

#include "about/winAbout.h"
#include "about/winLicense.h"
#include "app/App.h"
#include "app/DatabaseAccess.h"
#include "assistant/wndConversation.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "browser/MainMenuBar.h"
#include "editor/RecipeWindow.h"
#include "exchange/BackupRestore.h"
#include "exchange/RecipeExportAction.h"
#include "exchange/RecipeImportAction.h"
#include "html/HtmlExport.h"
#include "platform/Dialogs.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WindowPlacement.h"
#include "report/ReportActions.h"
#include "store/LookupStore.h"
#include "store/RecipeSchema.h"
#include "store/RecipeStore.h"
#include "store/SqlText.h"
#include "word/WordExportAction.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QUrl>

using base::DatabaseException;
using base::DebugLog;
using platform::AnchoredLayout;
using platform::CustomButton;
using platform::Dialogs;

namespace {
// Named edge sets given as a control's locks to AnchoredLayout::addWidget; the search field and
// list add more edges to these with |.
constexpr AnchoredLayout::Edges kLeftTop = AnchoredLayout::Left | AnchoredLayout::Top;
constexpr AnchoredLayout::Edges kTopRight = AnchoredLayout::Top | AnchoredLayout::Right;
constexpr AnchoredLayout::Edges kLeftBottom = AnchoredLayout::Left | AnchoredLayout::Bottom;
constexpr AnchoredLayout::Edges kRightBottom = AnchoredLayout::Right | AnchoredLayout::Bottom;

// Each set holds three colours and goes to CustomButton with its caption; the PDF, HTML, MS Word
// and Print buttons all share kPink.
const CustomButton::Colors kGreen{{128, 255, 128}, {200, 255, 200}, {0, 202, 0}};
const CustomButton::Colors kYellow{{255, 255, 128}, {255, 255, 213}, {225, 225, 0}};
const CustomButton::Colors kRed{{255, 151, 151}, {255, 213, 213}, {225, 225, 0}};
const CustomButton::Colors kCyan{{128, 255, 255}, {196, 255, 255}, {0, 191, 191}};
const CustomButton::Colors kPink{{255, 180, 255}, {255, 217, 255}, {255, 28, 255}};
const CustomButton::Colors kOrange{{255, 181, 106}, {255, 226, 198}, {249, 124, 0}};
const CustomButton::Colors kAiCyan{{128, 255, 255}, {217, 255, 255}, {0, 200, 200}};

// The list tells of its database only in the debug output, and says when it connected it.
platform::SQLiteDatabase* recipeListDatabase()
{
    const DatabaseFailureReport report{QStringLiteral("Database connection failed: "),
                                       QStringLiteral("Database is nil in LoadRecipeList"), true};
    // First takes the database as it is found; only a database that is there but not connected is
    // asked for a second time, with the default connecting.
    platform::SQLiteDatabase* db = databaseOrReport(report, Connecting::AsFound);
    if (db && !db->IsConnected()) {
        db = databaseOrReport(report);
        if (db) {
            // Only that second path logs, so an already connected database returns without a debug
            // line, and a null one returns null.
            DebugLog(QStringLiteral("Connected to database in LoadRecipeList"));
        }
    }
    return db;
}

// Appends the list's cells of one row: id, name, servings.
void appendListCells(std::vector<platform::ListCell>& cells, const RecipeSummary& recipe)
{
    // Three flat cells per recipe, in the order of the list's ID, Recipe Name and Servings
    // columns; recipeIdAt reads column 0 and the export buttons read column 1, so this order must
    // not change.
    cells.emplace_back(recipe.id);
    cells.emplace_back(recipe.name);
    cells.emplace_back(recipe.servings);
}

// Names a control, gives it its tooltip and puts it at its design place in the window.
void placeControl(QMainWindow& window, QWidget* widget, const char* name, QRect rect,
                  AnchoredLayout::Edges locks, const QString& tip)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setToolTip(tip);
    // Requires Layout to have run: the central widget's layout is cast to AnchoredLayout without a
    // check, and rect is the control's design place in that layout.
    static_cast<AnchoredLayout*>(window.centralWidget()->layout())->addWidget(widget, rect, locks);
}

// A button of the browser's command row, which differs from the others only in this data.
struct CommandButton {
    // A pointer to a MainWindow field, so one loop can store each new button where the handlers
    // and other code find it.
    CustomButton* MainWindow::*member;
    const char* name;
    const char* caption;
    QRect rect;
    AnchoredLayout::Edges locks;
    // Refers to one of the namespace-level colour sets, which outlive the table built from these
    // entries.
    const CustomButton::Colors& colors;
    QString tip;
    // Member function connected to the button's clicked signal.
    void (MainWindow::*handler)();
};

} // namespace

MainWindow::MainWindow()
{
    // Order matters: Layout sets the central widget and m_menuBar, placeControl needs the first,
    // and AddMenuHandlers searches the second.
    setObjectName(QStringLiteral("MainWindow"));
    Layout();
    CreateControls0();
    AddMenuHandlers();
}

void MainWindow::Layout()
{
    setWindowTitle(QStringLiteral("Pantrelle"));
    // m_menuBar is the bar that menuEntry searches by object name, so the menu actions are found
    // only after this line has run.
    m_menuBar = MainMenuBar::instance()->build(this);
    setMenuBar(m_menuBar);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Print moves with the right edge; any narrower and it slides under Ask AI.
    new AnchoredLayout(content, {693, 410}, {681, 410}, {32000, 32000});
    setCentralWidget(content);
}

void MainWindow::CreateControls0()
{
    createSearchField();
    createRecipeList();
    createCategoryFilter();
    createCommandButtons();
}

void MainWindow::createSearchField()
{
    // Starts with the text "Search"; Event_Opening clears it with signals blocked before the first
    // load, so that word never filters the list.
    txtSearch = new QLineEdit(QStringLiteral("Search"));
    txtSearch->setFont(platform::designFont(12));
    // Lifts QLineEdit's default length limit of 32767 characters.
    txtSearch->setMaxLength(std::numeric_limits<int>::max());
    txtSearch->setFocusPolicy(Qt::ClickFocus);
    txtSearch->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffff; color: #000000; }"));
    placeControl(*this, txtSearch, "txtSearch", {20, 5, 391, 22}, kLeftTop | AnchoredLayout::Right,
                 QStringLiteral("Search for a copmlete or partial recipe name. Any chosen "
                                "catagory will also be applied."));
    // Every change to the text, typed or set in code, reloads the whole list unless signals are
    // blocked, as Event_Opening and Refresh do.
    connect(txtSearch, &QLineEdit::textChanged, this, &MainWindow::txtSearch_TextChanged);
}

void MainWindow::createRecipeList()
{
    // Three columns: the id column 0 and the name column 1 are the ones the handlers read back.
    lstRecipes = new platform::ListBox(
        {QStringLiteral("ID"), QStringLiteral("Recipe Name"), QStringLiteral("Servings")},
        QStringLiteral("0,*,12%"));
    lstRecipes->setFont(platform::designFont(12));
    placeControl(*this, lstRecipes, "lstRecipes", {0, 32, 693, 340}, kLeftTop | kRightBottom,
                 QString());
}

void MainWindow::createCategoryFilter()
{
    popCategoryFilter = new platform::PopupMenu;
    popCategoryFilter->setFont(platform::designFont(12));
    // Row 0 is the no-filter row: LoadRecipeList passes a category only for an index above 0.
    popCategoryFilter->addRow(QStringLiteral("All Categories"));
    popCategoryFilter->setSelectedRowIndex(0);
    placeControl(*this, popCategoryFilter, "popCategoryFilter", {423, 5, 178, 22}, kTopRight,
                 QStringLiteral("Select a catagory to filter the recipe list by."));
    // A new selection reloads the list; LoadCategoryFilter blocks this while it rebuilds the rows.
    connect(popCategoryFilter, &platform::PopupMenu::selectionChanged, this,
            &MainWindow::popCategoryFilter_SelectionChanged);
}

void MainWindow::createCommandButtons()
{
    // Listed in the order they join the window, which is the order they stack in.
    const CommandButton buttons[] = {
        {&MainWindow::btnAddRecipe, "btnAddRecipe", "Add", QRect(92, 380, 60, 22), kLeftBottom,
         kGreen, QStringLiteral("Add a recipe."), &MainWindow::btnAddRecipe_Pressed},
        {&MainWindow::btnEditRecipe, "btnEditRecipe", "Edit", QRect(164, 380, 60, 22), kLeftBottom,
         kYellow, QStringLiteral("Edit the selected recipe."), &MainWindow::btnEditRecipe_Pressed},
        {&MainWindow::btnDeleteRecipe, "btnDeleteRecipe", "Delete", QRect(236, 380, 60, 22),
         kLeftBottom, kRed, QStringLiteral("Delete the selected recipe permanently."),
         &MainWindow::btnDeleteRecipe_Pressed},
        {&MainWindow::btnRefresh, "btnRefresh", "Refresh", QRect(613, 5, 69, 22), kTopRight, kCyan,
         QStringLiteral("Refresh the recipe list."), &MainWindow::btnRefresh_Pressed},
        {&MainWindow::btnPDF, "btnPDF", "PDF", QRect(612, 380, 60, 22), kRightBottom, kPink,
         QStringLiteral("Export the selected recipe to an PDF file."), &MainWindow::btnPDF_Pressed},
        {&MainWindow::btnHTML, "btnHTML", "HTML", QRect(540, 380, 60, 22), kRightBottom, kPink,
         QStringLiteral("Export the selected recipe to an HTML file for viewing in a web browser."),
         &MainWindow::btnHTML_Pressed},
        {&MainWindow::btnWord, "btnWord", "MS Word", QRect(452, 380, 76, 22), kRightBottom, kPink,
         QStringLiteral("Export the selected recipe to a Word document."),
         &MainWindow::btnWord_Pressed},
        {&MainWindow::btnPrint, "btnPrint", "Print", QRect(380, 380, 60, 22), kRightBottom, kPink,
         QStringLiteral("Print the selected recipe to paper."), &MainWindow::btnPrint_Pressed},
        {&MainWindow::btnViewRecipe, "btnViewRecipe", "View", QRect(20, 380, 60, 22), kLeftBottom,
         kOrange, QStringLiteral("View the selected recipe."), &MainWindow::btnViewRecipe_Pressed},
        {&MainWindow::btnAI, "btnAI", "Ask AI", QRect(308, 380, 60, 22), kLeftBottom, kAiCyan,
         askAITooltip(), &MainWindow::btnAI_Pressed}};
    for (const CommandButton& design : buttons) {
        auto* button = new CustomButton(QString::fromLatin1(design.caption), design.colors);
        // Stores the new button in the field the entry names, for example btnAddRecipe.
        this->*design.member = button;
        placeControl(*this, button, design.name, design.rect, design.locks, design.tip);
        connect(button, &CustomButton::clicked, this, design.handler);
    }
}

void MainWindow::AddMenuHandlers()
{
    // Each name must equal the object name of a QAction in the menu bar built from MainMenuBar.
    const std::pair<const char*, bool (MainWindow::*)()> bindings[] = {
        {"FileBackupSave", &MainWindow::FileBackupSave_Action},
        {"FileExportARecipe", &MainWindow::FileExportARecipe_Action},
        {"FileImportARecipe", &MainWindow::FileImportARecipe_Action},
        {"FileQuit", &MainWindow::FileQuit_Action},
        {"FileRestoreLoad", &MainWindow::FileRestoreLoad_Action},
        {"HelpAbout", &MainWindow::HelpAbout_Action},
        {"HelpLicenseAgreement", &MainWindow::HelpLicenseAgreement_Action},
        {"HelpUserGuide", &MainWindow::HelpUserGuide_Action},
    };
    for (const auto& [name, action] : bindings) {
        // menuEntry yields null when no action has the name, and Qt then refuses the connection,
        // so that entry stays unbound; the lambda drops the action's bool result.
        connect(menuEntry(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, action = action] { (this->*action)(); });
    }
}

QAction* MainWindow::menuEntry(const QString& name) const
{
    // findChild searches the whole menu tree by object name; null also while no menu bar is built.
    return m_menuBar ? m_menuBar->findChild<QAction*>(name) : nullptr;
}

void MainWindow::Event_Opening()
{
    DebugLog(QStringLiteral("MainWindow Opening event started"));
    {
        // Blocked so that clearing the text does not start a load of its own; the one load runs
        // below, after the categories are in.
        const QSignalBlocker blocker(txtSearch);
        txtSearch->setText(QString());
    }
    DebugLog(QStringLiteral("Loading category filter..."));
    // Rebuilds the categories first, so the filter already holds its final rows when the list is
    // loaded.
    LoadCategoryFilter();
    if (popCategoryFilter->rowCount() > 0) {
        // Blocking again keeps the reset to "All Categories" from starting a second load.
        const QSignalBlocker blocker(popCategoryFilter);
        popCategoryFilter->setSelectedRowIndex(0);
        DebugLog(QStringLiteral("Set category filter to 'All Categories'"));
    }
    DebugLog(QStringLiteral("Initial recipe list loading..."));
    LoadRecipeList();
    DebugLog(QStringLiteral("MainWindow Opening event completed"));
    // Sizes the window to its size hint after the controls are filled, then hands it to
    // platform::placeWindow.
    resize(sizeHint());
    platform::placeWindow(this, 2);
}

void MainWindow::Event_Closing()
{
    // Closing the browser quits the whole application with exit code 0.
    App::instance()->Quit(0);
}

void MainWindow::LoadCategoryFilter()
{
    // Held for the whole rebuild, so removing and adding rows never starts a list reload per row.
    const QSignalBlocker blocker(popCategoryFilter);
    popCategoryFilter->removeAllRows();
    popCategoryFilter->addRow(QStringLiteral("All Categories"));
    // On failure the filter keeps only "All Categories".
    platform::SQLiteDatabase* db =
        databaseOrReport({QStringLiteral("Error connecting to database: "),
                          QStringLiteral("Database connection not available")});
    if (!db) {
        return;
    }
    try {
        const auto categories =
            LookupStore(*db, RecipeSchema::lookupTable(RecipeSchema::Lookup::Categories)).entries();
        for (const LookupStore::Entry& category : categories) {
            popCategoryFilter->addRow(category.value);
            // Each category row is tagged with its id; row 0 carries no tag.
            popCategoryFilter->setRowTagAt(popCategoryFilter->lastAddedRowIndex(), category.id);
        }
    } catch (const DatabaseException& e) {
        // Returns before selecting row 0, and any categories added before the error stay in the
        // filter.
        Dialogs::instance().messageBox(QStringLiteral("Error loading categories: ") + e.Message);
        return;
    }
    popCategoryFilter->setSelectedRowIndex(0);
}

void MainWindow::LoadRecipeList()
{
    platform::SQLiteDatabase* db = recipeListDatabase();
    if (!db) {
        return;
    }
    try {
        DebugLog(QStringLiteral("Loading recipe list..."));
        // Index 0 means no filter (nullopt); for example, index 3 passes the value of filter row
        // 3.
        const int category = popCategoryFilter->selectedRowIndex();
        std::vector<platform::ListCell> cells = lstRecipes->reusableCells();
        RecipeStore(*db).visitSummaries(
            category > 0 ? std::optional(popCategoryFilter->rowValueAt(category)) : std::nullopt,
            // LIKE ends a pattern at its first U+0000: the search drops them, as typed values do.
            withoutNul(txtSearch->text(), QStringLiteral("typed search text")).trimmed(),
            [&cells](const RecipeSummary& recipe) { appendListCells(cells, recipe); });
        // The list gets all rows in one call, and only after the whole visit has finished.
        lstRecipes->setCells(std::move(cells));
        DebugLog(QStringLiteral("Loaded %1 recipes").arg(lstRecipes->rowCount()));
    } catch (const DatabaseException& e) {
        // When the visit throws, setCells is never reached, so the list keeps its previous rows.
        DebugLog(QStringLiteral("Database error loading recipes: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error loading recipes: ") + e.Message);
    }
}

void MainWindow::txtSearch_TextChanged()
{
    // Each keystroke runs a full database query and a complete refill of the list.
    LoadRecipeList();
}

void MainWindow::popCategoryFilter_SelectionChanged()
{
    LoadRecipeList();
}

void MainWindow::btnRefresh_Pressed()
{
    {
        // Both are blocked so clearing the text and resetting the filter do not cause two loads; a
        // single load follows once the blockers go out of scope.
        const QSignalBlocker textBlocker(txtSearch);
        const QSignalBlocker popupBlocker(popCategoryFilter);
        txtSearch->setText(QString());
        popCategoryFilter->setSelectedRowIndex(0);
    }
    LoadRecipeList();
}

std::optional<int> MainWindow::selectedRowOr(const QString& message) const
{
    // A negative index means no row is selected.
    const int row = lstRecipes->selectedRowIndex();
    if (row < 0) {
        Dialogs::instance().messageBox(message);
        return std::nullopt;
    }
    return row;
}

qint64 MainWindow::recipeIdAt(int row) const
{
    // A text in column 0 that is not a number becomes 0, which QString::toLongLong returns on
    // failure.
    return lstRecipes->cellTextAt(row, 0).toLongLong();
}

void MainWindow::openEditor(const QString& mode, std::optional<qint64> recipeId)
{
    // Mode and EditRecipeID are public state for the editor; for Add, EditRecipeID keeps whatever
    // the last View or Edit stored.
    Mode = mode;
    if (recipeId) {
        EditRecipeID = *recipeId;
    }
    RecipeWindow* editor = RecipeWindow::instance(Mode, EditRecipeID);
    // UniqueConnection keeps an editor that is shown again from being connected twice, so one
    // stored recipe causes one reload.
    connect(editor, &RecipeWindow::recipeStored, this, &MainWindow::LoadRecipeList,
            Qt::UniqueConnection);
    editor->Show();
}

void MainWindow::btnViewRecipe_Pressed()
{
    if (const auto row = selectedRowOr(QStringLiteral("Please select a recipe to view first."))) {
        openEditor(QStringLiteral("View"), recipeIdAt(*row));
    }
}

void MainWindow::btnAddRecipe_Pressed()
{
    openEditor(QStringLiteral("Add"), std::nullopt);
}

void MainWindow::btnEditRecipe_Pressed()
{
    if (const auto row = selectedRowOr(QStringLiteral("Please select a recipe to edit first."))) {
        openEditor(QStringLiteral("Edit"), recipeIdAt(*row));
    }
}

void MainWindow::btnDeleteRecipe_Pressed()
{
    const auto row = selectedRowOr(QStringLiteral("Select a recipe to delete."));
    if (!row) {
        return;
    }
    // The id is read before the confirmation dialog is shown.
    const qint64 id = recipeIdAt(*row);
    const auto question = Dialogs::MessageDialogSpec::confirmation(
        Dialogs::CautionIcon, QStringLiteral("Delete"),
        QStringLiteral("Are you sure you want to delete this recipe?"),
        QStringLiteral("This action cannot be undone."));
    // Any answer other than the dialog's Action button cancels the delete.
    if (Dialogs::instance().messageDialog(question) != Dialogs::Answer::Action) {
        DebugLog(QStringLiteral("Recipe deletion cancelled by user"));
        return;
    }
    try {
        // Deletes by id; a DatabaseException skips the reload, and the error is logged and shown.
        RecipeStore(EnsureDatabaseConnected(Connecting::AsFound)).remove(id);
        DebugLog(QStringLiteral("Recipe deleted successfully"));
        // Reloads the list so the deleted row disappears.
        LoadRecipeList();
    } catch (const DatabaseException& e) {
        const QString text = QStringLiteral("Error deleting recipe: ") + e.Message;
        DebugLog(text);
        Dialogs::instance().messageBox(text);
    }
}

void MainWindow::btnAI_Pressed()
{
    showConversationWindow();
}

void MainWindow::btnPrint_Pressed()
{
    if (const auto row = selectedRowOr(QStringLiteral("Please select a recipe to print first."))) {
        // Print needs only the id; the Word, HTML and PDF exports below also pass the name from
        // column 1.
        PrintRecipe(recipeIdAt(*row));
    }
}

void MainWindow::btnWord_Pressed()
{
    if (const auto row =
            selectedRowOr(QStringLiteral("Please select a recipe to export to Word first."))) {
        CreateRecipeWord(recipeIdAt(*row), lstRecipes->cellTextAt(*row, 1));
    }
}

void MainWindow::btnHTML_Pressed()
{
    if (const auto row =
            selectedRowOr(QStringLiteral("Please select a recipe to save to HTML first."))) {
        CreateRecipeHTML(recipeIdAt(*row), lstRecipes->cellTextAt(*row, 1));
    }
}

void MainWindow::btnPDF_Pressed()
{
    if (const auto row =
            selectedRowOr(QStringLiteral("Please select a recipe to export to PDF first."))) {
        CreateRecipePDF(recipeIdAt(*row), lstRecipes->cellTextAt(*row, 1));
    }
}

void MainWindow::PrintRecipe(qint64 recipeId)
{
    // Each of these four methods passes its arguments unchanged to the report or export helper it
    // calls.
    printRecipeReport(recipeId);
}

void MainWindow::CreateRecipePDF(qint64 recipeId, const QString& recipeName)
{
    exportRecipePdf(recipeId, recipeName);
}

void MainWindow::CreateRecipeHTML(qint64 recipeId, const QString& recipeName)
{
    exportRecipeHtml(recipeId, recipeName);
}

void MainWindow::CreateRecipeWord(qint64 recipeId, const QString& recipeName)
{
    exportRecipeWord(recipeId, recipeName);
}

bool MainWindow::FileBackupSave_Action()
{
    backupAllData();
    // Every menu action returns true once its helper has run, whatever the helper did.
    return true;
}

bool MainWindow::FileExportARecipe_Action()
{
    // The export helper gets the whole list and reads the selection itself.
    exportSelectedRecipe(*lstRecipes);
    return true;
}

bool MainWindow::FileImportARecipe_Action()
{
    // Reloads the list once the import calls back.
    importRecipeFile([this] { LoadRecipeList(); });
    return true;
}

bool MainWindow::FileRestoreLoad_Action()
{
    // restoreAllData gets two callbacks: one tells whether a recipe editor is open, the other
    // empties the browser's list through MainWindow::instance().
    restoreAllData([] { return RecipeWindow::openInstance() != nullptr; },
                   [] { MainWindow::instance()->lstRecipes->removeAllRows(); });
    return true;
}

bool MainWindow::FileQuit_Action()
{
    App::instance()->Quit(0);
    return true;
}

bool MainWindow::HelpAbout_Action()
{
    winAbout::instance()->Show();
    return true;
}

bool MainWindow::HelpLicenseAgreement_Action()
{
    winLicense::instance()->Show();
    return true;
}

bool MainWindow::HelpUserGuide_Action()
{
    // The guide is Docs/User.html under the executable's directory, opened as a local file URL.
    const QString guide =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Docs/User.html"));
    Dialogs::instance().openUrl(QUrl::fromLocalFile(guide));
    return true;
}
