/*
 * Wraps raw libsqlite3 connections so they close when their owner drops them, opens them in
 * defensive mode with the shared busy timeout, and turns a failed result code into readable text.
 * A caller opens with openDefensively and, after a later failure, asks sqliteFailureReason with
 * the same handle.
 */
#include "platform/sqlite/SqliteHandle.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QFile>
#include <cerrno>
#include <sqlite3.h>

namespace platform {

void CloseSqliteConnection::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

SqliteConnection openDefensively(const QString& path, int flags)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    // Owned before rc is checked, so a handle SQLite returns with a failed open is still closed
    // when the exception leaves.
    SqliteConnection db(handle);
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(db ? QString::fromUtf8(sqlite3_errmsg(db.get()))
                                         : QString::fromUtf8(sqlite3_errstr(rc)),
                                      rc);
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db.get(), SQLiteDatabase::BusyTimeoutMs);
    return db;
}

QString sqliteFailureReason(sqlite3* db, int rc)
{
    int error = 0;
    // The low byte is the primary code, so extended codes such as SQLITE_IOERR_READ match
    // SQLITE_IOERR here.
    if ((rc & 0xff) == SQLITE_FULL) {
        error = ENOSPC;
    } else if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) {
        error = sqlite3_system_errno(db);
    }
    // A zero errno, including when the system gave none, falls back to the engine's text for rc.
    return error ? base::systemReason(error) : QString::fromUtf8(sqlite3_errstr(rc));
}

} // namespace platform
