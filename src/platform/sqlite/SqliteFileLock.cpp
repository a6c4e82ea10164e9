#include "platform/sqlite/SqliteFileLock.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace {
// The bytes SQLite locks, far beyond any page it reads: the pending byte, the reserved byte,
// then the range a reader locks a part of.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;
// The byte of the -shm that a connection in WAL mode holds a reader's lock on while it runs,
// and a writer's while it sets the file up.
constexpr off_t kSharedMemoryInUseByte = 128;

struct flock range(short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

// Whether another open file holds a lock on the byte.
bool heldByAnother(int descriptor, off_t byte)
{
    struct flock probe = range(F_WRLCK, byte, 1);
    return ::fcntl(descriptor, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// False while another holds a conflicting lock; true when locked, or when the file system
// has no locks.
bool tryLock(int descriptor, struct flock lock)
{
    if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno == EAGAIN || errno == EACCES || errno == EINTR) {
        return false;
    }
    return true;
}

void lock(int descriptor, const struct flock& lock)
{
    const QDeadlineTimer deadline(SQLiteDatabase::BusyTimeoutMs);
    while (!tryLock(descriptor, lock)) {
        if (deadline.hasExpired()) {
            throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)),
                                          SQLITE_BUSY);
        }
        QThread::msleep(10);
    }
}

void unlock(int descriptor, off_t start, off_t length)
{
    struct flock lock = range(F_UNLCK, start, length);
    ::fcntl(descriptor, F_OFD_SETLK, &lock);
}
} // namespace

SqliteFileLock::SqliteFileLock(int descriptor, Kind kind) : m_descriptor(descriptor)
{
    if (kind == Kind::Exclusive) {
        lock(m_descriptor, range(F_WRLCK, kPendingByte, kSharedFirst + kSharedSize - kPendingByte));
        return;
    }
    // As a reader does: the pending byte keeps out while a writer waits to commit.
    lock(m_descriptor, range(F_RDLCK, kPendingByte, 1));
    try {
        lock(m_descriptor, range(F_RDLCK, kSharedFirst, kSharedSize));
    } catch (...) {
        unlock(m_descriptor, kPendingByte, 1);
        throw;
    }
    unlock(m_descriptor, kPendingByte, 1);
}

SqliteFileLock::~SqliteFileLock()
{
    unlock(m_descriptor, kPendingByte, kSharedFirst + kSharedSize - kPendingByte);
}

bool SqliteFileLock::writerActive(int descriptor)
{
    return heldByAnother(descriptor, kReservedByte);
}

bool SqliteFileLock::sharedMemoryInUse(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Beside a file whose name is close to the limit, there can be none.
    if (descriptor < 0) {
        return errno != ENOENT && errno != ENAMETOOLONG;
    }
    const bool inUse = heldByAnother(descriptor, kSharedMemoryInUseByte);
    ::close(descriptor);
    return inUse;
}

} // namespace platform
