#pragma once

#include <QString>

namespace platform {

// One of SQLite's locks on a database file, taken from outside the engine on the bytes its
// connections lock, so that connections of this and every other program respect it, and it
// respects theirs. It waits as long as a connection waits for another program's lock, then
// throws DatabaseException "database is locked". These are locks of the open file, not of
// the process, so closing the file never drops a lock of the program's own connections.
// On a file system without locks none is taken, as the engine itself would go on.
class SqliteFileLock {
public:
    enum class Kind {
        // A reader's: no writer can change the file while it is held.
        Shared,
        // A writer's at commit: no one else reads or writes the file.
        Exclusive,
    };

    SqliteFileLock(int descriptor, Kind kind);
    ~SqliteFileLock();

    // Whether a connection is in the middle of writing the file: a journal beside it is then
    // that connection's own, not one left by a program that died.
    static bool writerActive(int descriptor);
    // Whether a connection in WAL mode has the shared-memory file at the path open: each holds
    // a lock on it while it runs. One that cannot be opened to look counts as in use.
    static bool sharedMemoryInUse(const QString& path);

private:
    Q_DISABLE_COPY(SqliteFileLock)

    int m_descriptor;
};

} // namespace platform
