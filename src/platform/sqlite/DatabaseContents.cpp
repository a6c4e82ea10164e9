#include "platform/sqlite/DatabaseContents.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <cerrno>
#include <sqlite3.h>
#include <system_error>

namespace platform {

namespace {
// SQLite keeps the errno of the failing call for I/O failures only, and none for a full disk.
QString failureReason(sqlite3* db, int rc)
{
    int error = 0;
    if ((rc & 0xff) == SQLITE_FULL) {
        error = ENOSPC;
    } else if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) {
        error = sqlite3_system_errno(db);
    }
    return error ? QString::fromStdString(std::generic_category().message(error))
                 : QString::fromUtf8(sqlite3_errstr(rc));
}
} // namespace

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
        throw base::DatabaseException(failureReason(target.Handle(), rc), rc);
    }
}

} // namespace platform
