/*
 * Opens a file the user chose for reading without ever blocking, keeps it only if fstat calls it a
 * regular file, and records its size. start reads the file's first bytes, and hasSQLiteHeader
 * compares them with the SQLite header. copyTo streams every byte into a newly created file
 * through NewFile, which owns the target's descriptor and closes it on every way out.
 */
#include "platform/sqlite/OutsideFile.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
[[noreturn]] void failWithSystemReason(int error)
{
    throw base::DatabaseException(base::systemReason(error));
}

// Keeps the descriptor when the write end closes it, so a failure cannot leak it.
class NewFile {
public:
    explicit NewFile(const QString& path)
        : m_descriptor(::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
    {
        // O_EXCL makes the open fail when anything already exists at the path, so an existing file
        // is never written over; 0600 lets only the owner read or write the new file.
        if (m_descriptor < 0) {
            failWithSystemReason(errno);
        }
    }
    ~NewFile() { ::close(m_descriptor); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void write(const char* bytes, ssize_t count) const
    {
        for (ssize_t done = 0; done < count;) {
            const ssize_t wrote = ::write(m_descriptor, bytes + done, size_t(count - done));
            // An interrupted write returns -1 with EINTR, adds nothing to `done`, and is retried.
            if (wrote < 0 && errno != EINTR) {
                failWithSystemReason(errno);
            }
            done += qMax(wrote, ssize_t(0));
        }
    }

private:
    int m_descriptor;
};
} // namespace

OutsideFile::OutsideFile(const QString& path)
{
    // Without O_NONBLOCK, opening a pipe waits until some program writes to it.
    m_descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0) {
        failWithSystemReason(errno);
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        // errno is saved first, because close may change it.
        const int error = errno;
        ::close(m_descriptor);
        failWithSystemReason(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_descriptor);
        throw base::DatabaseException(base::notRegularFileReason());
    }
    m_size = status.st_size;
}

OutsideFile::~OutsideFile()
{
    ::close(m_descriptor);
}

QByteArray OutsideFile::start(int count) const
{
    QByteArray bytes(count, '\0');
    // pread reads at offset 0 without moving the file position, so copyTo's offsets are not
    // affected.
    const ssize_t got = ::pread(m_descriptor, bytes.data(), size_t(count), 0);
    if (got < 0) {
        failWithSystemReason(errno);
    }
    // A short file gives fewer bytes: for a 5-byte file, start(16) returns 5, and
    // hasSQLiteHeader's comparison is then false.
    bytes.truncate(qsizetype(got));
    return bytes;
}

bool OutsideFile::hasSQLiteHeader() const
{
    static const QByteArray header(kSqliteHeader, sizeof(kSqliteHeader));
    return start(int(header.size())) == header;
}

// By hand, so that a full disk reads as the system says it.
void OutsideFile::copyTo(const QString& path) const
{
    const NewFile target(path);
    // The copy goes in chunks of 1 MiB.
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_descriptor, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failWithSystemReason(errno);
        }
        // The copy ends at the first read that returns nothing, so it holds whatever the file
        // contains at that moment, even if that differs from m_size.
        if (got == 0) {
            return;
        }
        target.write(buffer.data(), got);
        offset += got;
    }
}

} // namespace platform
