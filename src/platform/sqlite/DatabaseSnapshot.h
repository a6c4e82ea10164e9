#pragma once

#include <QString>
#include <memory>

namespace base {
class ReplacementFile;
}

namespace platform {

class SQLiteDatabase;

// A consistent copy of a connected database, made with SQLite's online backup API in a
// ReplacementFile of the target. Commit puts it in the target's place, holding an existing
// target as a ReplacedDatabaseFile: whoever opens the file then finds the copy alone, without
// the old file's journal, write-ahead log or shared memory, a connection that had the old
// file open but idle reads the copy, not pages it cached, and one that opened the old file but
// read nothing yet never writes pages of it beside the copy; a target another program has open
// is refused with DatabaseException "database is locked". A commit that fails leaves the target
// and its side files byte for byte as they were. A copy that is never committed is removed. Other
// failures throw IOException with the system's reason where the system gave one.
class DatabaseSnapshot {
public:
    DatabaseSnapshot(SQLiteDatabase& source, const QString& target);
    ~DatabaseSnapshot();
    DatabaseSnapshot(const DatabaseSnapshot&) = delete;
    DatabaseSnapshot& operator=(const DatabaseSnapshot&) = delete;

    void commit();

private:
    std::unique_ptr<base::ReplacementFile> m_copy;
};

} // namespace platform
