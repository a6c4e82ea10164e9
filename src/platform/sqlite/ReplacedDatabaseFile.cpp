#include "platform/sqlite/ReplacedDatabaseFile.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
// Where the header keeps its change counter, the counter that its page count and other
// fields are valid for (the two are the same in a header whose fields hold), and the schema
// cookie.
constexpr off_t kChangeCounterOffset = 24;
constexpr off_t kValidForOffset = 92;
constexpr off_t kSchemaCookieOffset = 40;
constexpr off_t kHeaderSize = 100;
// The header's read and write format versions: 2 for WAL mode, 1 for rollback mode.
constexpr off_t kFormatVersionsOffset = 18;
constexpr char kWalVersion = 2;
constexpr char kRollbackVersion = 1;
using Counter = std::array<uchar, 4>;

[[noreturn]] void failWithSystemReason(int error)
{
    throw base::IOException(base::systemReason(error));
}

// A counter of the file's header; zero where it has none, as the engine reads a short header.
quint32 counterOf(int descriptor, off_t offset)
{
    Counter bytes{};
    if (descriptor >= 0 && ::pread(descriptor, bytes.data(), bytes.size(), offset) < 0) {
        failWithSystemReason(errno);
    }
    return qFromBigEndian<quint32>(bytes.data());
}

bool writeCounter(int descriptor, off_t offset, quint32 counter)
{
    Counter bytes{};
    qToBigEndian(counter, bytes.data());
    return ::pwrite(descriptor, bytes.data(), bytes.size(), offset) == ssize_t(bytes.size());
}

// Leaves a file too short for a header alone: an empty database has none.
void writeCounters(const QString& path, quint32 changeCounter, quint32 schemaCookie)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    struct stat status {};
    const bool done = descriptor >= 0 && ::fstat(descriptor, &status) == 0 &&
                      (status.st_size < kHeaderSize ||
                       (writeCounter(descriptor, kChangeCounterOffset, changeCounter) &&
                        writeCounter(descriptor, kValidForOffset, changeCounter) &&
                        writeCounter(descriptor, kSchemaCookieOffset, schemaCookie)));
    const int error = errno;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (!done) {
        failWithSystemReason(error);
    }
}
} // namespace

ReplacedDatabaseFile::ReplacedDatabaseFile(const QString& path) : m_path(path)
{
    // A connection in WAL mode stays for as long as its program runs: no use waiting. It may
    // run on after its file was removed.
    refuseWhileSharedMemoryInUse();
    // For writing, as the lock of a writer needs.
    m_descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0 && errno == ENOENT) {
        return;
    }
    if (m_descriptor < 0) {
        failWithSystemReason(errno);
    }
    try {
        m_lock = std::make_unique<SqliteFileLock>(m_descriptor, SqliteFileLock::Kind::Exclusive);
        // A connection may have begun to read while the lock was awaited; none can begin now.
        refuseWhileSharedMemoryInUse();
        refuseSideFilesItCannotRemove();
    } catch (...) {
        m_lock.reset();
        ::close(m_descriptor);
        throw;
    }
}

void ReplacedDatabaseFile::refuseSideFilesItCannotRemove() const
{
    // In a folder with the sticky bit, only root and the owner of a file or of the folder
    // remove it. The system checks with the user a thread accesses files as.
    const auto user = uid_t(::setfsuid(uid_t(-1)));
    struct stat folder {};
    if (user == 0 ||
        ::stat(QFile::encodeName(QFileInfo(m_path).path()).constData(), &folder) != 0 ||
        (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user) {
        return;
    }
    for (const char* suffix : kSideFiles) {
        struct stat side {};
        if (::lstat(QFile::encodeName(m_path + QLatin1String(suffix)).constData(), &side) == 0 &&
            side.st_uid != user) {
            failWithSystemReason(EPERM);
        }
    }
}

void ReplacedDatabaseFile::refuseWhileSharedMemoryInUse() const
{
    if (SqliteFileLock::sharedMemoryInUse(m_path + QStringLiteral("-shm"))) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), SQLITE_BUSY);
    }
}

ReplacedDatabaseFile::~ReplacedDatabaseFile()
{
    m_lock.reset();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

void ReplacedDatabaseFile::removeSideFiles() const
{
    for (const char* suffix : kSideFiles) {
        const QByteArray side = QFile::encodeName(m_path + QLatin1String(suffix));
        // Beside a file whose name is close to the limit, there can be none.
        if (::unlink(side.constData()) != 0 && errno != ENOENT && errno != ENAMETOOLONG) {
            failWithSystemReason(errno);
        }
    }
}

void ReplacedDatabaseFile::passCountersTo(const QString& newFile) const
{
    // Unsigned, so the counters wrap as the engine's do.
    writeCounters(newFile, counterOf(m_descriptor, kChangeCounterOffset) + 1,
                  counterOf(m_descriptor, kSchemaCookieOffset) + 1);
}

void ReplacedDatabaseFile::leaveWalMode() const
{
    std::array<char, kFormatVersionsOffset + 2> header{};
    const ssize_t count =
        m_descriptor < 0 ? 0 : ::pread(m_descriptor, header.data(), header.size(), 0);
    // The engine takes the mode from the write version; a file too short for it has none, and
    // one that is no database is not the engine's to change.
    if (count < ssize_t(header.size()) ||
        std::memcmp(header.data(), kSqliteHeader, sizeof(kSqliteHeader)) != 0 ||
        header.back() != kWalVersion) {
        return;
    }
    const std::array<char, 2> versions{kRollbackVersion, kRollbackVersion};
    if (::pwrite(m_descriptor, versions.data(), versions.size(), kFormatVersionsOffset) !=
        ssize_t(versions.size())) {
        // The new file is in place already: the output did what it was asked.
        base::DebugLog(QStringLiteral("Could not leave the replaced file in rollback mode: ") +
                       base::systemReason(errno));
    }
}

} // namespace platform
