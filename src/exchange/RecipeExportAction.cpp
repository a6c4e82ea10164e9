/*
 * Exports the recipe selected in the list. exportSelectedRecipe takes the id and the name from the
 * selected row, asks for a target file and gets the open recipe database. It then runs
 * refuseRecipeDatabaseFile on the target and hands over to writeExchangeFile. writeExchangeFile
 * builds the exchange file in an in-memory database and writes it out with writeDatabaseFile.
 * Setup failures are shown where they happen; RuntimeException from the later steps is shown once
 * by exportSelectedRecipe.
 */
#include "exchange/RecipeExportAction.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "base/Exceptions.h"
#include "exchange/DatabaseFileOutput.h"
#include "exchange/ExchangeExport.h"
#include "output/OutputText.h"
#include "platform/Dialogs.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"

#include <QFileInfo>

using base::DatabaseException;
using base::IOException;
using base::RuntimeException;
using platform::Dialogs;

namespace {
// Builds the exchange file in memory; only a complete file reaches the target.
void writeExchangeFile(platform::SQLiteDatabase& recipes, qint64 recipeId, const QString& target)
{
    Dialogs& dialogs = Dialogs::instance();
    platform::SQLiteDatabase exportDb;
    // ":memory:" is SQLite's name for a database held only in memory, so nothing touches the disk
    // until writeDatabaseFile.
    exportDb.setDatabaseFile(QStringLiteral(":memory:"));
    try {
        exportDb.CreateDatabase();
    } catch (const IOException& e) {
        dialogs.messageBox(QStringLiteral("Could not create export database: ") + e.Message);
        return;
    }
    try {
        exportDb.Connect();
    } catch (const DatabaseException& e) {
        dialogs.messageBox(QStringLiteral("Could not connect to export database: ") + e.Message);
        return;
    }
    // These three throw RuntimeException to exportSelectedRecipe. The tables must exist before the
    // insert, and the length check needs the finished data.
    CreateExportTables(exportDb);
    ExportRecipeData(exportDb, recipes, recipeId);
    refuseWhatImportRefuses(exportDb);
    try {
        writeDatabaseFile(exportDb, target);
    } catch (const IOException& e) {
        // An earlier file that cannot be replaced is reported like a failed removal.
        if (QFileInfo::exists(target)) {
            throw;
        }
        dialogs.messageBox(QStringLiteral("Could not create export database: ") + e.Message);
        return;
    }
    exportDb.Close();
    dialogs.messageBox(QStringLiteral("Recipe exported successfully to:\n") +
                       QFileInfo(target).fileName());
}
} // namespace

void exportSelectedRecipe(const platform::ListBox& recipeList)
{
    Dialogs& dialogs = Dialogs::instance();
    const int row = recipeList.selectedRowIndex();
    if (row < 0) {
        dialogs.messageBox(QStringLiteral("Please select a recipe to export first."));
        return;
    }
    // Cell 0 is read as the id and cell 1 as the name; toLongLong gives 0 for text that is not a
    // number.
    const qint64 recipeId = recipeList.cellTextAt(row, 0).toLongLong();
    const QString recipeName = recipeList.cellTextAt(row, 1);
    const QString target = dialogs.saveFile(
        *FileTypeGroup1::SQLite(), offeredFileName(recipeName, QStringLiteral("_Recipe.sqlite")));
    // An empty path ends the export without a message.
    if (target.isEmpty()) {
        return;
    }
    platform::SQLiteDatabase* recipes =
        databaseOrReport({QStringLiteral("Database connection error: "), std::nullopt});
    if (!recipes) {
        return;
    }
    try {
        // The target is checked before anything is written, so a refused target gets no file.
        refuseRecipeDatabaseFile(target);
        writeExchangeFile(*recipes, recipeId, target);
    } catch (const RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Error exporting recipe: ") + e.Message);
    }
}
