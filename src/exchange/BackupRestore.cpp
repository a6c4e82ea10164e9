#include "exchange/BackupRestore.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "base/Exceptions.h"
#include "exchange/DatabaseFileOutput.h"
#include "platform/Dialogs.h"
#include "platform/sqlite/DatabaseContents.h"
#include "platform/sqlite/OutsideFile.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QFileInfo>

using base::RuntimeException;
using platform::Dialogs;

namespace {
void requireSQLiteHeader(const QString& path)
{
    if (!platform::OutsideFile(path).hasSQLiteHeader()) {
        throw RuntimeException(QStringLiteral("The chosen file is not a SQLite database."));
    }
}

// A trigger or a view would act on the recipes later, in the program's own statements.
void requireNothingThatActs(platform::SQLiteDatabase& chosen)
{
    for (const QString& type : {QStringLiteral("trigger"), QStringLiteral("view")}) {
        if (!chosen.SelectSQL(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ?"), {type})
                 .IsEmpty()) {
            throw RuntimeException(QStringLiteral("The chosen file holds a ") + type +
                                   QStringLiteral("."));
        }
    }
}

// Outside input: nothing replaces the recipe database before it proved sound. It is read
// from a private copy, so nothing is written beside the user's file.
void openSoundRecipeDatabase(platform::SQLiteDatabase& chosen, const QString& path)
{
    requireSQLiteHeader(path);
    chosen.setDatabaseFile(path);
    chosen.connectPrivateCopy();
    const QString problem = chosen.integrityProblem();
    if (!problem.isEmpty()) {
        throw RuntimeException(problem);
    }
    RecipeSchema::requireTables(chosen);
    requireNothingThatActs(chosen);
}

// The restore writes through App.db's own connection; a database file that went missing is
// made anew first.
platform::SQLiteDatabase& restoreTarget()
{
    platform::SQLiteDatabase& database = EnsureDatabaseConnected(Connecting::AsFound);
    if (!QFileInfo::exists(database.DatabaseFile())) {
        database.CreateDatabase();
    }
    return database;
}
} // namespace

void backupAllData()
{
    Dialogs& dialogs = Dialogs::instance();
    const QString target =
        dialogs.saveFile(*FileTypeGroup1::SQLite(), QStringLiteral("Pantrelle.sqlite"));
    if (target.isEmpty()) {
        return;
    }
    try {
        // A connection of its own reads the snapshot, so App.db stays as it is, connected
        // or not.
        platform::SQLiteDatabase database;
        database.setDatabaseFile(EnsureDatabaseConnected(Connecting::AsFound).DatabaseFile());
        refuseRecipeDatabaseFile(target);
        database.Connect();
        writeDatabaseFile(database, target);
    } catch (const RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Backup failed: ") + e.Message);
        return;
    }
    dialogs.messageBox(QStringLiteral("Backup is complete"));
}

void restoreAllData(const std::function<bool()>& isEditorOpen,
                    const std::function<void()>& emptyRecipeList)
{
    Dialogs& dialogs = Dialogs::instance();
    // An editor left open would later write its recipe id into the restored database.
    if (isEditorOpen()) {
        dialogs.messageBox(QStringLiteral("Please close the recipe editor before restoring."));
        return;
    }
    const QString source = dialogs.openFile(*FileTypeGroup1::SQLite());
    if (source.isEmpty()) {
        return;
    }
    try {
        platform::SQLiteDatabase chosen;
        openSoundRecipeDatabase(chosen, source);
        platform::replaceDatabaseContents(restoreTarget(), chosen);
    } catch (const RuntimeException& e) {
        dialogs.messageBox(QStringLiteral("Restore failed: ") + e.Message);
        return;
    }
    emptyRecipeList();
    dialogs.messageBox(QStringLiteral("Restore is complete. Please restart program."));
}
