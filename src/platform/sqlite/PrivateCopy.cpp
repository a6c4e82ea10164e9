#include "platform/sqlite/PrivateCopy.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
[[noreturn]] void failWithSystemReason()
{
    throw base::DatabaseException(base::systemReason(errno));
}

struct CloseFile {
    void operator()(const int* fd) const
    {
        ::close(*fd);
        delete fd;
    }
};
using File = std::unique_ptr<int, CloseFile>;

File openFile(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        failWithSystemReason();
    }
    return File(new int(fd));
}

// By hand, so that a full disk reads as the system says it.
void copyFile(const QString& from, const QString& to)
{
    const File source = openFile(from, O_RDONLY);
    const File target = openFile(to, O_WRONLY | O_CREAT | O_EXCL);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(*source, buffer.data(), buffer.size());
        if (got < 0) {
            failWithSystemReason();
        }
        if (got == 0) {
            return;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::write(*target, buffer.data() + done, size_t(got - done));
            if (wrote < 0) {
                failWithSystemReason();
            }
            done += wrote;
        }
    }
}

// Checkpoints a -wal into the copy and marks it for a rollback journal, so that a backup of
// it says so too and a read-only connection needs no -shm.
void foldWal(const QString& path)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE, nullptr);
    const SqliteConnection copy(handle);
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(copy ? QString::fromUtf8(sqlite3_errmsg(copy.get()))
                                           : QString::fromUtf8(sqlite3_errstr(rc)),
                                      rc);
    }
    sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errmsg(copy.get())),
                                      sqlite3_errcode(copy.get()));
    }
}
} // namespace

PrivateCopy::PrivateCopy(const QString& source)
{
    if (!m_folder.isValid()) {
        throw base::DatabaseException(m_folder.errorString());
    }
    m_path = m_folder.filePath(QStringLiteral("copy.sqlite"));
    copyFile(source, m_path);
    // SQLite keeps the -wal beside the file that a link leads to.
    const QString resolved = QFileInfo(source).canonicalFilePath();
    const QString wal = (resolved.isEmpty() ? source : resolved) + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) {
        copyFile(wal, m_path + QStringLiteral("-wal"));
    }
    foldWal(m_path);
}

} // namespace platform
