#pragma once

#include <QString>
#include <memory>

struct sqlite3;

// For the few places that talk to libsqlite3 directly, beside SQLiteDatabase.
namespace platform {

struct CloseSqliteConnection {
    void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, CloseSqliteConnection>;

// Why a file operation of SQLite failed, in the system's words where the system gave any:
// SQLite names a full disk in its own words and keeps an errno only for I/O failures.
QString sqliteFailureReason(sqlite3* db, int rc);

} // namespace platform
