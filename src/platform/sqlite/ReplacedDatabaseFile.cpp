#include "platform/sqlite/ReplacedDatabaseFile.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SqliteFileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace {
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

[[noreturn]] void failWithSystemReason(int error)
{
    throw base::IOException(base::systemReason(error));
}
} // namespace

ReplacedDatabaseFile::ReplacedDatabaseFile(const QString& path) : m_path(path)
{
    // A connection in WAL mode stays for as long as its program runs: no use waiting. It may
    // run on after its file was removed.
    if (SqliteFileLock::sharedMemoryInUse(path + QStringLiteral("-shm"))) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), SQLITE_BUSY);
    }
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
    } catch (...) {
        ::close(m_descriptor);
        throw;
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

} // namespace platform
