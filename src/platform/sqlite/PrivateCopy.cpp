#include "platform/sqlite/PrivateCopy.h"

#include "base/Exceptions.h"
#include "platform/sqlite/OutsideFile.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace platform {

namespace {
// Refused before anything is copied: a file of gigabytes that is no database would only
// fill the temporary folder. To SQLite an empty file is an empty database.
void requireDatabaseHeader(const OutsideFile& file)
{
    if (file.size() > 0 && !file.hasSQLiteHeader()) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)),
                                      SQLITE_NOTADB);
    }
}

void copySideFile(const QString& from, const QString& to)
{
    if (QFileInfo::exists(from)) {
        OutsideFile(from).copyTo(to);
    }
}

// Under a reader's lock no writer can commit, so the file holds one committed state, apart
// from a transaction whose program died: its journal is hot when no writer holds the file.
void copyCommittedState(const OutsideFile& file, const QString& source, const QString& copy)
{
    // SQLite keeps the side files beside the file that a link leads to.
    const QString resolved = QFileInfo(source).canonicalFilePath();
    const QString sideBase = resolved.isEmpty() ? source : resolved;
    const SqliteFileLock lock(file.descriptor(), SqliteFileLock::Kind::Shared);
    file.copyTo(copy);
    if (!SqliteFileLock::writerActive(file.descriptor())) {
        copySideFile(sideBase + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
    }
    copySideFile(sideBase + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
}

// Opened read-write, the engine rolls a hot journal back and checkpoints a -wal into the
// copy; the copy is marked for a rollback journal, so that a backup of it says so too and a
// read-only connection needs no -shm.
void settle(const QString& path)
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
    const OutsideFile file(source);
    requireDatabaseHeader(file);
    m_path = m_folder.filePath(QStringLiteral("copy.sqlite"));
    copyCommittedState(file, source, m_path);
    settle(m_path);
}

} // namespace platform
