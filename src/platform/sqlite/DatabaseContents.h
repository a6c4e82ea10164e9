#pragma once

namespace platform {

class SQLiteDatabase;

// Makes `target` a copy of `source`. Normally through SQLite's backup API on target's own
// connection: under its locks (waiting its busy timeout for another program's) and in one
// transaction, so that a hot journal left by another program is rolled back first and a
// failure, a crash included, leaves target unchanged. Nothing is renamed over the file,
// which may be a link to another file system. The copy takes target's text encoding, so
// every connection open on it, in any program, goes on reading it.
// A target that the engine cannot read (not a database, malformed) is replaced as a file
// instead, under the exclusive lock a writer takes, so another program's lock still holds
// it off; a failure leaves the old file as it was.
// After success both are connected. Failures throw DatabaseException, or IOException with
// the system's reason.
void replaceDatabaseContents(SQLiteDatabase& target, SQLiteDatabase& source);

} // namespace platform
