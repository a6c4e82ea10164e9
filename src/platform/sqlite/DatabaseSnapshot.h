#pragma once

#include <QString>
#include <memory>

namespace base {
class ReplacementFile;
}

namespace platform {

class SQLiteDatabase;

// A consistent copy of a connected database, made with SQLite's online backup API in a
// ReplacementFile of the target. Commit puts it in the target's place; a copy that is never
// committed is removed. Failures throw IOException with the system's reason where
// the system gave one.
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
