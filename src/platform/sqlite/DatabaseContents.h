#pragma once

namespace platform {

class SQLiteDatabase;

// Makes `target` a copy of `source` through SQLite's backup API on target's own connection:
// under its locks (waiting its busy timeout for another program's) and in one transaction,
// so that a hot journal left by another program is rolled back first and a failure, a crash
// included, leaves target unchanged. Nothing is renamed over the file, which may be a link
// to another file system. Both stay connected. Failures throw DatabaseException with the
// system's reason where the system gave one.
void replaceDatabaseContents(SQLiteDatabase& target, SQLiteDatabase& source);

} // namespace platform
