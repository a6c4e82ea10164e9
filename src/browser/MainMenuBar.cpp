/*
 * Builds the program's main menu bar: a File menu for recipe export, import, backup, restore and
 * exit, the shared Edit menu, and a Help menu. instance() makes the bar on its first call and
 * returns that same bar afterwards. The constructor adds File, Edit and Help in that order.
 */
#include "browser/MainMenuBar.h"

#include <memory>

MainMenuBar* MainMenuBar::instance()
{
    // Stored only once the bar is complete; a failed build leaves nothing behind.
    static std::unique_ptr<MainMenuBar> bar;
    if (!bar) {
        // The bar is stored only after its constructor returns. If the constructor throws, the
        // pointer stays empty and the next call builds the bar again.
        bar.reset(new MainMenuBar());
    }
    return bar.get();
}

MainMenuBar::MainMenuBar()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void MainMenuBar::Untitled0()
{
    const QString menu = QStringLiteral("FileMenu");
    addMenu(menu, QStringLiteral("&File"));
    addEntry(menu, QStringLiteral("FileExportARecipe"), QStringLiteral("Export A Recipe"));
    addEntry(menu, QStringLiteral("FileImportARecipe"), QStringLiteral("Import A Recipe"));
    addSeparator(menu, QStringLiteral("UntitledSeparator0"));
    addEntry(menu, QStringLiteral("FileBackupSave"), QStringLiteral("Backup All Data"));
    addEntry(menu, QStringLiteral("FileRestoreLoad"), QStringLiteral("Restore All Data"));
    addSeparator(menu, QStringLiteral("UntitledSeparator"));
    addEntry(menu, QStringLiteral("FileQuit"), QStringLiteral("E&xit"));
}

void MainMenuBar::Untitled1()
{
    addEditMenu(false);
}

void MainMenuBar::Untitled2()
{
    const QString menu = QStringLiteral("HelpMenu");
    addMenu(menu, QStringLiteral("&Help"));
    addEntry(menu, QStringLiteral("HelpUserGuide"), QStringLiteral("User Guide"));
    addSeparator(menu, QStringLiteral("UntitledSeparator1"));
    addEntry(menu, QStringLiteral("HelpAbout"), QStringLiteral("About"));
    addEntry(menu, QStringLiteral("HelpLicenseAgreement"), QStringLiteral("License Agreement"));
}
