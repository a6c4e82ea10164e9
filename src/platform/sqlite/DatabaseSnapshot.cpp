#include "platform/sqlite/DatabaseSnapshot.h"

#include "base/Exceptions.h"
#include "base/ReplacementFile.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QFile>
#include <cerrno>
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
        throw base::IOException(copy ? failureReason(copy.get(), rc)
                                     : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    // The copy is thrown away when anything fails, so it needs no journal of its own.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
    if (!backup) {
        throw base::IOException(failureReason(copy.get(), sqlite3_errcode(copy.get())));
    }
    sqlite3_backup_step(backup, -1);
    int result = sqlite3_backup_finish(backup);
    // The copy of a database in WAL mode says WAL too; a copy is one self-contained file.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        throw base::IOException(failureReason(copy.get(), result));
    }
}
} // namespace

DatabaseSnapshot::DatabaseSnapshot(SQLiteDatabase& source, const QString& target)
{
    if (!source.IsConnected()) {
        throw base::DatabaseException(QStringLiteral("database is not connected"));
    }
    m_copy = std::make_unique<base::ReplacementFile>(target);
    writeCopy(source.Handle(), m_copy->path());
}

DatabaseSnapshot::~DatabaseSnapshot() = default;

void DatabaseSnapshot::commit()
{
    m_copy->commit();
}

} // namespace platform
