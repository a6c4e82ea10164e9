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

// How every database file begins: these 15 characters and a zero byte.
inline constexpr char kSqliteHeader[] = "SQLite format 3";

// Opens the file with the flags, in the engine's defensive mode with no trust in the file's
// schema, waiting for other programs' locks as long as SQLiteDatabase does. Failures throw
// DatabaseException with the engine's message.
SqliteConnection openDefensively(const QString& path, int flags);

// Why a file operation of SQLite failed, in the system's words where the system gave any:
// SQLite names a full disk in its own words and keeps an errno only for I/O failures.
QString sqliteFailureReason(sqlite3* db, int rc);

} // namespace platform
