#include "platform/sqlite/DatabaseSnapshot.h"

#include "base/Exceptions.h"
#include "base/ReplacementFile.h"
#include "platform/sqlite/ReplacedDatabaseFile.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace {
void writeCopy(sqlite3* source, const QString& path)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE, nullptr);
    const SqliteConnection copy(handle);
    if (rc != SQLITE_OK) {
        throw base::IOException(copy ? sqliteFailureReason(copy.get(), rc)
                                     : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    // The copy is thrown away when anything fails, so it needs no journal of its own.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
    if (!backup) {
        throw base::IOException(sqliteFailureReason(copy.get(), sqlite3_errcode(copy.get())));
    }
    sqlite3_backup_step(backup, -1);
    int result = sqlite3_backup_finish(backup);
    // The copy of a database in WAL mode says WAL too; a copy is one self-contained file.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        throw base::IOException(sqliteFailureReason(copy.get(), result));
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
    // Held until the new content is in the old file's place and the old side files are gone,
    // so that no connection starts on them meanwhile. Nothing of the old file changes before:
    // a failure leaves it and its side files as they were.
    const ReplacedDatabaseFile old(m_copy->target());
    // Before the commit puts the copy on the disk.
    old.passCountersTo(m_copy->path());
    // The engine would pair the copy with the old side files, in the moment between its rename
    // and their removal: the copy is locked as a writer would lock it.
    const int copy = ::open(QFile::encodeName(m_copy->path()).constData(), O_RDWR | O_CLOEXEC);
    if (copy < 0) {
        throw base::IOException(base::systemReason(errno));
    }
    const auto closeCopy = qScopeGuard([copy] { ::close(copy); });
    const SqliteFileLock copyLock(copy, SqliteFileLock::Kind::Exclusive);
    m_copy->commit([&old] {
        old.removeSideFiles();
        old.leaveWalMode();
    });
}

} // namespace platform
