#include "platform/sqlite/DatabaseSnapshot.h"

#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <system_error>

namespace platform {

namespace {
QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// SQLite names a full disk in its own words and keeps no errno for it; other I/O failures
// keep the errno of the failing call.
QString failureReason(sqlite3* db, int rc)
{
    if ((rc & 0xff) == SQLITE_FULL) {
        return systemReason(ENOSPC);
    }
    const int error = sqlite3_system_errno(db);
    return error ? systemReason(error) : QString::fromUtf8(sqlite3_errmsg(db));
}

// A new empty file beside the target, with the permissions the target has or a new file
// gets.
QString createFileBeside(const QString& target)
{
    for (;;) {
        QFile file(target + u'.' + QString::number(QRandomGenerator::global()->generate(), 36) +
                   QStringLiteral(".tmp"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFile::exists(target)) {
                file.setPermissions(QFile::permissions(target));
            }
            return file.fileName();
        }
        if (!file.exists()) {
            throw IOException(file.errorString());
        }
    }
}

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

void writeCopy(sqlite3* source, const QString& path)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, CloseConnection> copy(handle);
    if (rc != SQLITE_OK) {
        throw IOException(copy ? failureReason(copy.get(), rc)
                               : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    // The copy is thrown away when anything fails, so it needs no journal of its own.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
    if (!backup) {
        throw IOException(failureReason(copy.get(), sqlite3_errcode(copy.get())));
    }
    sqlite3_backup_step(backup, -1);
    int result = sqlite3_backup_finish(backup);
    // The copy of a database in WAL mode says WAL too; a copy is one self-contained file.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        throw IOException(failureReason(copy.get(), result));
    }
}
} // namespace

DatabaseSnapshot::DatabaseSnapshot(SQLiteDatabase& source, const QString& target) : m_target(target)
{
    // A link stays a link: the file it leads to is replaced.
    const QString resolved = QFileInfo(target).canonicalFilePath();
    if (!resolved.isEmpty()) {
        m_target = resolved;
    }
    if (!source.IsConnected()) {
        throw DatabaseException(QStringLiteral("database is not connected"));
    }
    m_copy = createFileBeside(target);
    try {
        writeCopy(source.Handle(), m_copy);
    } catch (const IOException&) {
        QFile::remove(m_copy);
        throw;
    }
}

DatabaseSnapshot::~DatabaseSnapshot()
{
    if (!m_copy.isEmpty()) {
        QFile::remove(m_copy);
    }
}

void DatabaseSnapshot::Commit()
{
    if (std::rename(QFile::encodeName(m_copy).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        throw IOException(systemReason(errno));
    }
    m_copy.clear();
}

} // namespace platform
