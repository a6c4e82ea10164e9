#pragma once

#include "platform/widgets/ProgramWindow.h"

#include <QMainWindow>
#include <optional>

class QLineEdit;
class QMenuBar;
namespace platform {
class CustomButton;
class ListBox;
class PopupMenu;
} // namespace platform

// The recipe browser: the list with its name search and category filter, the command
// buttons and the File and Help menus. Closing it ends the program.
class MainWindow : public platform::ProgramWindow<MainWindow, QMainWindow> {
    Q_OBJECT
public:
    MainWindow();

    void Event_Opening();
    void Event_Closing();

    // What the recipe editor opens with: "Add", "Edit" or "View", and the recipe id.
    QString Mode;
    qint64 EditRecipeID = 0;

    void LoadCategoryFilter();
    void LoadRecipeList();

    // Opens the recipe editor as the Add, Edit and View buttons do: sets Mode and, when given,
    // EditRecipeID, then shows the editor, or brings the open one to the front as it is.
    void openEditor(const QString& mode, std::optional<qint64> recipeId);

    void PrintRecipe(qint64 recipeId);
    void CreateRecipePDF(qint64 recipeId, const QString& recipeName);
    void CreateRecipeHTML(qint64 recipeId, const QString& recipeName);
    void CreateRecipeWord(qint64 recipeId, const QString& recipeName);

    // Menu actions; each returns true once it has handled the command.
    bool FileBackupSave_Action();
    bool FileExportARecipe_Action();
    bool FileImportARecipe_Action();
    bool FileQuit_Action();
    bool FileRestoreLoad_Action();
    bool HelpAbout_Action();
    bool HelpLicenseAgreement_Action();
    bool HelpUserGuide_Action();

    QLineEdit* txtSearch = nullptr;
    platform::ListBox* lstRecipes = nullptr;
    platform::PopupMenu* popCategoryFilter = nullptr;
    platform::CustomButton* btnAddRecipe = nullptr;
    platform::CustomButton* btnEditRecipe = nullptr;
    platform::CustomButton* btnDeleteRecipe = nullptr;
    platform::CustomButton* btnRefresh = nullptr;
    platform::CustomButton* btnPDF = nullptr;
    platform::CustomButton* btnHTML = nullptr;
    platform::CustomButton* btnWord = nullptr;
    platform::CustomButton* btnPrint = nullptr;
    platform::CustomButton* btnViewRecipe = nullptr;
    platform::CustomButton* btnAI = nullptr;

    // The menu entry of that name in this window's menu bar, or null.
    QAction* menuEntry(const QString& name) const;

    void txtSearch_TextChanged();
    void popCategoryFilter_SelectionChanged();
    void btnAddRecipe_Pressed();
    void btnEditRecipe_Pressed();
    void btnDeleteRecipe_Pressed();
    void btnRefresh_Pressed();
    void btnPDF_Pressed();
    void btnHTML_Pressed();
    void btnWord_Pressed();
    void btnPrint_Pressed();
    void btnViewRecipe_Pressed();
    void btnAI_Pressed();

private:
    void Layout();
    void CreateControls0();
    void createSearchField();
    void createRecipeList();
    void createCategoryFilter();
    void createCommandButtons();
    void AddMenuHandlers();
    // The selected row, or nothing after telling the user with the message.
    std::optional<int> selectedRowOr(const QString& message) const;
    qint64 recipeIdAt(int row) const;

    QMenuBar* m_menuBar = nullptr;
};
