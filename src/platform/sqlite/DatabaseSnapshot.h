#pragma once

#include <QString>

namespace platform {

class SQLiteDatabase;

// A consistent copy of a connected database, made with SQLite's online backup API in a
// temporary file beside the target. Commit puts it in the target's place; a copy that is
// never committed is removed. Failures throw IOException with the system's reason where
// the system gave one.
class DatabaseSnapshot {
public:
    DatabaseSnapshot(SQLiteDatabase& source, const QString& target);
    ~DatabaseSnapshot();
    DatabaseSnapshot(const DatabaseSnapshot&) = delete;
    DatabaseSnapshot& operator=(const DatabaseSnapshot&) = delete;

    void Commit();

private:
    QString m_target;
    QString m_copy;
};

} // namespace platform
