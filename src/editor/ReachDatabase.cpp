/*
 * Returns the connected App.db, or null when App.db is absent or connecting throws
 * platform::DatabaseException, after showing the caller's message.
 */
#include "editor/ReachDatabase.h"

#include "app/App.h"
#include "app/DatabaseAccess.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

platform::SQLiteDatabase* ReachDatabase(const QString& missing, const QString& connectError)
{
    if (!App::instance()->db) {
        platform::Dialogs::instance().messageBox(missing);
        return nullptr;
    }
    try {
        // Only platform::DatabaseException is caught here. Any other exception reaches the caller.
        return &EnsureDatabaseConnected();
    } catch (const platform::DatabaseException& e) {
        platform::Dialogs::instance().messageBox(connectError + e.Message);
        return nullptr;
    }
}
