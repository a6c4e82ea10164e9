#include "exchange/RecipeImportAction.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "exchange/ImportFileReader.h"
#include "exchange/ImportMerge.h"
#include "exchange/RecipeNames.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QFileInfo>

using platform::DatabaseException;
using platform::Dialogs;

namespace {
const QString kNameKey = QStringLiteral("Name");

Dialogs::Answer askAboutDuplicate(const QString& name)
{
    auto question = Dialogs::MessageDialogSpec::confirmation(
        Dialogs::QuestionIcon, QStringLiteral("Import Anyway"),
        QStringLiteral("A recipe named \"") + name + QStringLiteral("\" already exists."),
        QStringLiteral("Do you want to import anyway (creating a duplicate), rename the "
                       "imported recipe, or cancel?"));
    question.alternateVisible = true;
    question.alternateCaption = QStringLiteral("Rename");
    return Dialogs::instance().messageDialog(question);
}

// The steps after both databases are open; false when the user cancelled or was told why not.
bool importFrom(platform::SQLiteDatabase& importDb, platform::SQLiteDatabase& recipes,
                QString& importedName)
{
    Dialogs& dialogs = Dialogs::instance();
    const ImportFileCheck check = checkImportFile(importDb);
    if (check == ImportFileCheck::TooLong) {
        importDb.Close();
        dialogs.messageBox(
            QStringLiteral("The selected file holds a value longer than %1 MiB; nothing was "
                           "imported.")
                .arg(platform::SQLiteDatabase::UntrustedValueLimit >> 20));
        return false;
    }
    if (check == ImportFileCheck::Damaged || !ValidateImportFile(importDb)) {
        importDb.Close();
        dialogs.messageBox(
            QStringLiteral("The selected file is not a valid Pantrelle export file."));
        return false;
    }
    std::optional<RecipeImportRecord> record = GetImportRecipeData(importDb);
    if (!record) {
        importDb.Close();
        dialogs.messageBox(QStringLiteral("No recipe data found in the import file."));
        return false;
    }
    const QString name = record->value(kNameKey);
    if (RecipeExistsByName(recipes, name)) {
        const Dialogs::Answer answer = askAboutDuplicate(name);
        if (answer == Dialogs::Answer::Cancel) {
            importDb.Close();
            return false;
        }
        if (answer == Dialogs::Answer::Alternate) {
            record->setValue(kNameKey, GetUniqueRecipeName(recipes, name));
        }
    }
    ImportLookupData(importDb, recipes);
    ImportRecipeToDatabase(recipes, *record);
    importDb.Close();
    importedName = record->value(kNameKey);
    return true;
}
} // namespace

void ImportRecipeFile(const std::function<void()>& reloadList)
{
    Dialogs& dialogs = Dialogs::instance();
    const QString path = dialogs.openFile(*FileTypeGroup1::SQLite());
    if (path.isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(path)) {
        dialogs.messageBox(QStringLiteral("Selected file does not exist."));
        return;
    }
    platform::SQLiteDatabase* recipes =
        databaseOrReport({QStringLiteral("Main database connection error: "), std::nullopt});
    if (!recipes) {
        return;
    }
    try {
        // The file is outside input: read-only, and nothing in it is trusted.
        platform::SQLiteDatabase importDb;
        importDb.setDatabaseFile(path);
        try {
            importDb.ConnectPrivateCopy();
        } catch (const DatabaseException& e) {
            dialogs.messageBox(QStringLiteral("Could not connect to import database: ") +
                               e.Message);
            return;
        }
        QString importedName;
        if (!importFrom(importDb, *recipes, importedName)) {
            return;
        }
        reloadList();
        dialogs.messageBox(QStringLiteral("Recipe \"") + importedName +
                           QStringLiteral("\" imported successfully!"));
    } catch (const DatabaseException& e) {
        dialogs.messageBox(QStringLiteral("Database error during import: ") + e.Message);
    } catch (const platform::RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Error importing recipe: ") + e.Message);
    }
}
