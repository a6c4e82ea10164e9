#include "platform/sqlite/SqliteHandle.h"

#include "base/Exceptions.h"

#include <cerrno>
#include <sqlite3.h>

namespace platform {

void CloseSqliteConnection::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

QString sqliteFailureReason(sqlite3* db, int rc)
{
    int error = 0;
    if ((rc & 0xff) == SQLITE_FULL) {
        error = ENOSPC;
    } else if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) {
        error = sqlite3_system_errno(db);
    }
    return error ? base::systemReason(error) : QString::fromUtf8(sqlite3_errstr(rc));
}

} // namespace platform
