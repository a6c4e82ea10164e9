/*
 * Gives the program its one route to the application's recipe database and stops saves from
 * landing on its files. EnsureDatabaseConnected throws when App.db is absent or will not connect.
 * databaseOrReport turns those throws into a message box or a debug line, as the caller's report
 * asks, and returns null. refuseRecipeDatabaseFile compares a chosen path with the database file
 * and its SQLite side files.
 */
#include "app/DatabaseAccess.h"

#include "app/App.h"
#include "base/DebugLog.h"
#include "base/ReplacementFile.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <filesystem>

namespace {
platform::SQLiteDatabase* assignedDatabase()
{
    App* app = App::instance();
    // Null before the application object exists and before its opening assigns db.
    return app ? app->db.get() : nullptr;
}

std::filesystem::path filePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// SQLite keeps its journal and write-ahead files beside the database and deletes them at
// will: a file saved under one of their names would be lost.
bool namesRecipeDatabase(const QString& path)
{
    const platform::SQLiteDatabase* db = assignedDatabase();
    // With no assigned database, the default database path is what gets compared.
    const QString database =
        base::ReplacementFile::resolvedTarget(db ? db->DatabaseFile() : App::databasePath());
    const QString chosen = base::ReplacementFile::resolvedTarget(path);
    // The empty suffix checks the database file itself.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = database + QLatin1String(suffix);
        std::error_code error;
        // Text equality catches a file that does not exist yet. equivalent catches the same
        // existing file under another name, and with the error_code overload it does not throw.
        if (chosen == file ||
            std::filesystem::equivalent(filePath(chosen), filePath(file), error)) {
            return true;
        }
    }
    return false;
}

void tell(const DatabaseFailureReport& report, const QString& text)
{
    if (report.debugOutputOnly) {
        base::DebugLog(text);
    } else {
        platform::Dialogs::instance().messageBox(text);
    }
}
} // namespace

platform::SQLiteDatabase& EnsureDatabaseConnected(Connecting connecting)
{
    platform::SQLiteDatabase* db = assignedDatabase();
    if (!db) {
        throw NoDatabaseException();
    }
    if (connecting == Connecting::Connect) {
        db->Connect();
    }
    return *db;
}

platform::SQLiteDatabase* databaseOrReport(const DatabaseFailureReport& report,
                                           Connecting connecting)
{
    try {
        return &EnsureDatabaseConnected(connecting);
    } catch (const NoDatabaseException& e) {
        // A missing message set by the caller replaces the text; otherwise the exception's message
        // follows connectFailed.
        tell(report, report.missing ? *report.missing : report.connectFailed + e.Message);
    } catch (const base::DatabaseException& e) {
        tell(report, report.connectFailed + e.Message);
    }
    return nullptr;
}

void refuseRecipeDatabaseFile(const QString& path)
{
    if (!path.isEmpty() && namesRecipeDatabase(path)) {
        throw base::IOException(QStringLiteral("The chosen file is the recipe database."));
    }
}
