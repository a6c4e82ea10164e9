#include "app/DatabaseAccess.h"

#include "app/App.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"

#include <filesystem>

namespace {
platform::SQLiteDatabase* assignedDatabase()
{
    App* app = App::instance();
    return app ? app->db.get() : nullptr;
}

bool namesRecipeDatabase(const QString& path)
{
    const platform::SQLiteDatabase* db = assignedDatabase();
    const QString database = db ? db->DatabaseFile() : App::databasePath();
    std::error_code error;
    const std::filesystem::path chosen(path.toStdString());
    const std::filesystem::path live(database.toStdString());
    if (std::filesystem::equivalent(chosen, live, error)) {
        return true;
    }
    // A file that does not exist yet can still name the database by its path.
    std::error_code chosenError;
    std::error_code liveError;
    const auto chosenPath = std::filesystem::weakly_canonical(chosen, chosenError);
    const auto livePath = std::filesystem::weakly_canonical(live, liveError);
    return !chosenError && !liveError && chosenPath == livePath;
}

void tell(const DatabaseFailureReport& report, const QString& text)
{
    if (report.debugOutputOnly) {
        platform::DebugLog(text);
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
        tell(report, report.missing ? *report.missing : report.connectFailed + e.Message);
    } catch (const platform::DatabaseException& e) {
        tell(report, report.connectFailed + e.Message);
    }
    return nullptr;
}

void refuseRecipeDatabaseFile(const QString& path)
{
    if (!path.isEmpty() && namesRecipeDatabase(path)) {
        throw platform::IOException(QStringLiteral("The chosen file is the recipe database."));
    }
}
