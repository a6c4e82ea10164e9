#pragma once

#include <QString>
#include <memory>

namespace platform {

class SqliteFileLock;

// An existing database file that a new file is about to replace, held under the exclusive
// lock a SQLite writer takes to commit, so that no connection of another program starts on
// it while the object lives. A file that another program has open (it holds one of SQLite's
// locks on it, or a connection in WAL mode runs on its -shm) is refused with
// DatabaseException "database is locked", once a lock has lasted the busy timeout; side files
// that the user may not remove are refused with IOException. Nothing of the file or its side
// files changes before the new file has taken the path, so a failed replacement leaves them as
// they were. A path with no file has nothing to hold, but may still have side files. Other
// failures throw IOException with the system's reason.
class ReplacedDatabaseFile {
public:
    explicit ReplacedDatabaseFile(const QString& path);
    ~ReplacedDatabaseFile();

    // Removes the journal, write-ahead log and shared memory beside the file. No program runs
    // on them any more, and the engine would pair them with the new file. A file that the user
    // could not remove has been refused already, so that nothing is replaced.
    void removeSideFiles() const;
    // Gives the database file at the path a change counter and a schema cookie one past this
    // file's. A connection of another program that has this file open but idle would keep its
    // cached pages at its next read while the counter stays the same, and its cached layout of
    // tables while the cookie does, as they could where the new content is written into this
    // file. Every other field it keeps from a read is read again with the first page.
    void passCountersTo(const QString& newFile) const;
    // Leaves this file, once the new file has taken its path, in rollback mode where it was a
    // database in WAL mode. A connection of another program that opened it but read nothing yet
    // learns the mode at its first read: in WAL mode it would write this file's pages into the
    // write-ahead log at the path, which the engine then lays over the new file; in rollback
    // mode the engine refuses to write a file that was moved. Any other file is left alone.
    void leaveWalMode() const;

private:
    Q_DISABLE_COPY(ReplacedDatabaseFile)

    void refuseWhileSharedMemoryInUse() const;
    void refuseSideFilesItCannotRemove() const;

    QString m_path;
    int m_descriptor = -1;
    std::unique_ptr<SqliteFileLock> m_lock;
};

} // namespace platform
