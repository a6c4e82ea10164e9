#include "app/DatabaseAccess.h"

#include "app/App.h"
#include "platform/Exceptions.h"

#include <filesystem>

namespace {
bool namesRecipeDatabase(const QString& path)
{
    App* app = App::instance();
    const QString database = app && app->db ? app->db->DatabaseFile() : App::databasePath();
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
} // namespace

platform::SQLiteDatabase& RecipeDatabase()
{
    App* app = App::instance();
    if (!app || !app->db) {
        throw platform::DatabaseException(QStringLiteral("Database is not available"));
    }
    return *app->db;
}

platform::SQLiteDatabase& EnsureDatabaseConnected()
{
    platform::SQLiteDatabase& db = RecipeDatabase();
    db.Connect();
    return db;
}

void RefuseRecipeDatabaseFile(const QString& path)
{
    if (!path.isEmpty() && namesRecipeDatabase(path)) {
        throw platform::IOException(QStringLiteral("The chosen file is the recipe database."));
    }
}
