/*
 * Commits a DatabaseSnapshot of source to target. A DatabaseException with SQLITE_BUSY becomes an
 * IOException saying the file is open elsewhere; any other DatabaseException is rethrown
 * unchanged.
 */
#include "exchange/DatabaseFileOutput.h"

#include "base/Exceptions.h"
#include "platform/sqlite/DatabaseSnapshot.h"

#include <sqlite3.h>

void writeDatabaseFile(platform::SQLiteDatabase& source, const QString& target)
{
    platform::DatabaseSnapshot snapshot(source, target);
    try {
        snapshot.commit();
    } catch (const base::DatabaseException& e) {
        if (e.ErrorNumber != SQLITE_BUSY) {
            throw;
        }
        throw base::IOException(QStringLiteral("The chosen file is open in another program."));
    }
}
