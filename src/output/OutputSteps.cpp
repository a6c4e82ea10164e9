/*
 * Shared steps of the file outputs: read the recipe, then ask for a target path, check it, and
 * hand the record and path to the writer. Failures before the dialog are reported on the spot, and
 * later ones through one catch with the output's prefix.
 */
#include "output/OutputSteps.h"

#include "app/DatabaseAccess.h"
#include "base/Exceptions.h"
#include "output/OutputText.h"
#include "platform/Dialogs.h"

using platform::Dialogs;

std::optional<RecipePrintRecord> readRecipeForOutput(qint64 recipeId,
                                                     const QString& noRecordMessage)
{
    platform::SQLiteDatabase* db =
        databaseOrReport({QStringLiteral("Database connection error: "), std::nullopt});
    // A null connection ends the output here, with no message of its own.
    if (!db) {
        return std::nullopt;
    }
    auto record = GetRecipeForPrint(*db, recipeId);
    if (!record) {
        Dialogs::instance().messageBox(noRecordMessage);
    }
    return record;
}

void runFileOutput(qint64 recipeId, const QString& recipeName, const FileOutput& output,
                   const std::function<void(const RecipePrintRecord&, const QString&)>& write)
{
    const auto record = readRecipeForOutput(recipeId, output.noRecordMessage);
    if (!record) {
        return;
    }
    try {
        const QString path = Dialogs::instance().saveFile(
            *output.type, offeredFileName(recipeName, output.extension));
        // An empty path means the dialog was cancelled, so nothing is written and nothing is
        // shown.
        if (path.isEmpty()) {
            return;
        }
        // Checked before write, so a refused path stops before any file is written.
        refuseRecipeDatabaseFile(path);
        write(*record, path);
    } catch (const base::RuntimeException& e) {
        Dialogs::instance().messageBox(output.errorPrefix + e.Message);
    }
}
