#include "platform/sqlite/DatabaseContents.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/sqlite/SqliteHandle.h"

#include <sqlite3.h>

namespace platform {

void replaceDatabaseContents(SQLiteDatabase& target, SQLiteDatabase& source)
{
    if (!target.IsConnected() || !source.IsConnected()) {
        throw base::DatabaseException(QStringLiteral("database is not connected"));
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
    if (!backup) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errmsg(target.Handle())),
                                      sqlite3_errcode(target.Handle()));
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    const int rc = step == SQLITE_DONE ? finish : step;
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(sqliteFailureReason(target.Handle(), rc), rc);
    }
}

} // namespace platform
