/*
 * The two opening steps of a recipe output: reading the record from the connected database, with
 * each failure told to the user, and asking for a destination file that must not be the recipe
 * database itself.
 */
#include "report/OutputSteps.h"

#include "app/DatabaseAccess.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

using platform::Dialogs;

std::optional<RecipePrintRecord> ReadRecipeForOutput(qint64 recipeId,
                                                     const QString& noRecordMessage)
{
    platform::SQLiteDatabase* db = nullptr;
    try {
        db = &EnsureDatabaseConnected();
    } catch (const platform::DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Database connection error: ") + e.Message);
        return std::nullopt;
    }
    auto record = GetRecipeForPrint(*db, recipeId);
    if (!record)
        Dialogs::instance().messageBox(noRecordMessage);
    return record;
}

QString ChooseOutputFile(const platform::FileType& type, const QString& defaultName)
{
    const QString path = Dialogs::instance().saveFile(type, defaultName);
    // An empty path means the dialog was cancelled and passes back unchecked.
    if (!path.isEmpty() && IsRecipeDatabaseFile(path))
        throw platform::IOException(recipeDatabaseRefusal());
    return path;
}
