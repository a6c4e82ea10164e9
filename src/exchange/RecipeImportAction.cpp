/*
 * Runs the import of one exchange file that the user picks. importRecipeFile opens the file with
 * connectPrivateCopy, next to the open recipe database, and hands both to importFrom. importFrom
 * screens the file, reads its recipe, settles a name clash with the user, merges the lookup values
 * and stores the recipe, then returns the closing text. Each nullopt return of importFrom closes
 * the import connection first. DatabaseException and RuntimeException thrown on the way are caught
 * only in importRecipeFile and shown in a message box. The list is reloaded only after a recipe
 * was stored.
 */
#include "exchange/RecipeImportAction.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "base/Exceptions.h"
#include "exchange/ImportFileReader.h"
#include "exchange/ImportMerge.h"
#include "exchange/RecipeNames.h"
#include "platform/Dialogs.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"

#include <QFileInfo>
#include <optional>

using base::DatabaseException;
using platform::Dialogs;

namespace {
const QString kNameKey = recipeColumn(RecipeColumnId::Name).key();

Dialogs::Answer askAboutDuplicate(const QString& name)
{
    auto question = Dialogs::MessageDialogSpec::confirmation(
        Dialogs::QuestionIcon, QStringLiteral("Import Anyway"),
        QStringLiteral("A recipe named \"") + name + QStringLiteral("\" already exists."),
        QStringLiteral("Do you want to import anyway (creating a duplicate), rename the "
                       "imported recipe, or cancel?"));
    // A third button, next to Import Anyway and Cancel, offers the rename.
    question.alternateVisible = true;
    question.alternateCaption = QStringLiteral("Rename");
    return Dialogs::instance().messageDialog(question);
}

// What the user reads once the recipe is stored.
QString closingMessage(const QString& name, const LookupMergeFailures& failures)
{
    if (failures.count == 0) {
        return QStringLiteral("Recipe \"") + name + QStringLiteral("\" imported successfully!");
    }
    // With count 2 and reasons "x" and "y", the text reads "...but 2 category, cuisine or cooking
    // method values could not be added: x; y". There can be fewer reasons than the count.
    return QStringLiteral("Recipe \"%1\" imported, but %2 category, cuisine or cooking method "
                          "%3 could not be added: %4")
        .arg(name)
        .arg(failures.count)
        .arg(failures.count == 1 ? QStringLiteral("value") : QStringLiteral("values"))
        .arg(failures.reasons.join(QStringLiteral("; ")));
}

// The steps after both databases are open; the closing message, or none when the user
// cancelled or was told why not.
std::optional<QString> importFrom(platform::SQLiteDatabase& importDb,
                                  platform::SQLiteDatabase& recipes)
{
    Dialogs& dialogs = Dialogs::instance();
    // The screening comes before any other read, so a damaged or oversized file goes no further.
    // TooLong gets its own message.
    const ImportFileCheck check = checkImportFile(importDb);
    if (check == ImportFileCheck::TooLong) {
        importDb.Close();
        dialogs.messageBox(
            QStringLiteral("The selected file holds a value longer than %1 MiB; nothing was "
                           "imported.")
                .arg(platform::SQLiteDatabase::UntrustedValueLimit >> 20));
        return std::nullopt;
    }
    // Damage and a failed structure check share one message.
    if (check == ImportFileCheck::Damaged || !ValidateImportFile(importDb)) {
        importDb.Close();
        dialogs.messageBox(
            QStringLiteral("The selected file is not a valid Pantrelle export file."));
        return std::nullopt;
    }
    std::optional<RecipeImportRecord> record = GetImportRecipeData(importDb);
    if (!record) {
        importDb.Close();
        dialogs.messageBox(QStringLiteral("No recipe data found in the import file."));
        return std::nullopt;
    }
    const QString name = record->value(kNameKey);
    // A failed name query throws DatabaseException, which importRecipeFile reports.
    if (RecipeExistsByName(recipes, name)) {
        const Dialogs::Answer answer = askAboutDuplicate(name);
        if (answer == Dialogs::Answer::Cancel) {
            importDb.Close();
            return std::nullopt;
        }
        // Any answer other than Cancel or Alternate imports under the original name, making a
        // duplicate.
        if (answer == Dialogs::Answer::Alternate) {
            // If "Soup" is taken this gives "Soup (1)", or "Soup (2)" when that is taken too.
            record->setValue(kNameKey, GetUniqueRecipeName(recipes, name));
        }
    }
    // The lookup values are merged before the recipe is stored, and their failures only change the
    // closing text.
    const LookupMergeFailures failures = ImportLookupData(importDb, recipes);
    ImportRecipeToDatabase(recipes, *record);
    importDb.Close();
    // The name is read again because the rename may have changed it.
    return closingMessage(record->value(kNameKey), failures);
}
} // namespace

void importRecipeFile(const std::function<void()>& reloadList)
{
    Dialogs& dialogs = Dialogs::instance();
    const QString path = dialogs.openFile(*FileTypeGroup1::SQLite());
    if (path.isEmpty()) {
        return;
    }
    // The file's existence is checked before the recipe database is fetched or any connection is
    // opened.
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
            importDb.connectPrivateCopy();
        } catch (const DatabaseException& e) {
            dialogs.messageBox(QStringLiteral("Could not connect to import database: ") +
                               e.Message);
            return;
        }
        const std::optional<QString> closing = importFrom(importDb, *recipes);
        if (!closing) {
            return;
        }
        // The list is reloaded before the closing message is shown.
        reloadList();
        dialogs.messageBox(*closing);
    } catch (const DatabaseException& e) {
        dialogs.messageBox(QStringLiteral("Database error during import: ") + e.Message);
    } catch (const base::RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Error importing recipe: ") + e.Message);
    }
}
