#include "exchange/BackupRestore.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "exchange/AtomicFileCopy.h"
#include "exchange/RecipeEditorQuery.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

#include <QFile>

using platform::DatabaseException;
using platform::Dialogs;
using platform::RuntimeException;

namespace {
// A file that cannot be read is left to the copy, which then reports why.
bool readableButNotSQLite(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) != header;
}
} // namespace

void BackupAllData()
{
    Dialogs& dialogs = Dialogs::instance();
    const QString target =
        dialogs.saveFile(*FileTypeGroup1::SQLite(), QStringLiteral("Pantrelle.sqlite"));
    if (target.isEmpty()) {
        return;
    }
    try {
        const QString database = RecipeDatabase().DatabaseFile();
        if (IsRecipeDatabaseFile(target)) {
            throw RuntimeException(recipeDatabaseRefusal());
        }
        copyFileAtomically(database, target);
    } catch (const RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Backup failed: ") + e.Message);
        return;
    }
    dialogs.messageBox(QStringLiteral("Backup is complete"));
}

void RestoreAllData(const std::function<void()>& emptyRecipeList)
{
    Dialogs& dialogs = Dialogs::instance();
    // An editor left open would later write its recipe id into the restored database.
    if (IsRecipeEditorOpen()) {
        dialogs.messageBox(QStringLiteral("Please close the recipe editor before restoring."));
        return;
    }
    const QString source = dialogs.openFile(*FileTypeGroup1::SQLite());
    if (source.isEmpty()) {
        return;
    }
    try {
        platform::SQLiteDatabase& database = RecipeDatabase();
        if (readableButNotSQLite(source)) {
            throw RuntimeException(QStringLiteral("The chosen file is not a SQLite database."));
        }
        database.Close();
        copyFileAtomically(source, database.DatabaseFile());
    } catch (const RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Restore failed: ") + e.Message);
        return;
    }
    emptyRecipeList();
    dialogs.messageBox(QStringLiteral("Restore is complete. Please restart program."));
}
