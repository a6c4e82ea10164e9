#include "platform/sqlite/PrivateCopy.h"

#include "base/Exceptions.h"
#include "platform/sqlite/OutsideFile.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "platform/sqlite/SqliteHandle.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

namespace platform {

namespace {
const QString kJournal = QStringLiteral("-journal");
const QString kWal = QStringLiteral("-wal");
const QString kShm = QStringLiteral("-shm");

// Refused before anything is copied: a file of gigabytes that is no database would only
// fill the temporary folder. To SQLite an empty file is an empty database.
void requireDatabaseHeader(const OutsideFile& file)
{
    if (file.size() > 0 && !file.hasSQLiteHeader()) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)),
                                      SQLITE_NOTADB);
    }
}

// SQLite keeps the side files beside the file that a link leads to.
QString sideFileBase(const QString& source)
{
    const QString resolved = QFileInfo(source).canonicalFilePath();
    return resolved.isEmpty() ? source : resolved;
}

// The engine would open a pipe there and wait on it for ever. Looked at once: a writer's
// journal may go between two looks.
void requireRegularSideFiles(const QString& base)
{
    for (const QString& suffix : {kJournal, kWal, kShm}) {
        const QString side = base + suffix;
        struct stat status {};
        if (::stat(QFile::encodeName(side).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            throw base::DatabaseException(u'"' + QFileInfo(side).fileName() +
                                          QStringLiteral("\" beside the chosen file is not a "
                                                         "regular file."));
        }
    }
}

void copySideFile(const QString& from, const QString& to)
{
    if (QFileInfo::exists(from)) {
        OutsideFile(from).copyTo(to);
    }
}

// As the engine decides it: a journal that no writer is using, beside a file that has pages,
// that does not begin with a zero byte (a journal kept by journal_mode=PERSIST or TRUNCATE
// after its commit does).
bool journalIsHot(const OutsideFile& file, const QString& journal)
{
    if (!QFileInfo::exists(journal) || file.size() == 0 ||
        SqliteFileLock::writerActive(file.descriptor())) {
        return false;
    }
    const QByteArray first = OutsideFile(journal).start(1);
    return !first.isEmpty() && first.at(0) != '\0';
}

// Every connection in WAL mode holds a lock on the -shm while it runs, and makes the -shm and
// the -wal where they are missing; none removes either while another holds a reader's lock on
// the file. So while that lock is held, no connection in WAL mode can run unseen where there
// is no -shm, or an unused -shm and no -wal (a program that has gone left it).
bool noConnectionInWalMode(const QString& side)
{
    return !QFileInfo::exists(side + kShm) ||
           (!QFileInfo::exists(side + kWal) && !SqliteFileLock::sharedMemoryInUse(side + kShm));
}

// Copies under a reader's lock, where no connection in WAL mode runs before and after: no
// writer in rollback mode can commit under the lock, so the copy holds one committed state,
// apart from a transaction whose program died. False where one may run: the copy is not to be
// used.
bool copyUnderFileLock(const OutsideFile& file, const QString& side, const QString& copy)
{
    const SqliteFileLock lock(file.descriptor(), SqliteFileLock::Kind::Shared);
    if (!noConnectionInWalMode(side)) {
        return false;
    }
    file.copyTo(copy);
    if (journalIsHot(file, side + kJournal)) {
        copySideFile(side + kJournal, copy + kJournal);
    }
    copySideFile(side + kWal, copy + kWal);
    return noConnectionInWalMode(side);
}

// Through the engine, which takes WAL's locks in the -shm: a reader's snapshot is one
// commit whatever the writers and checkpoints of other programs do meanwhile.
void copyThroughEngine(const QString& source, const QString& copy)
{
    const SqliteConnection from = openDefensively(source, SQLITE_OPEN_READONLY);
    const SqliteConnection to = openDefensively(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        throw base::DatabaseException(sqliteFailureReason(to.get(), sqlite3_errcode(to.get())),
                                      sqlite3_errcode(to.get()));
    }
    // One step: one read transaction of the source, so one snapshot.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    const int rc = step == SQLITE_DONE ? finish : step;
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(sqliteFailureReason(to.get(), rc), rc);
    }
}

void removeCopy(const QString& copy)
{
    for (const QString& suffix : {QString(), kJournal, kWal}) {
        QFile::remove(copy + suffix);
    }
}

// Opened read-write, the engine rolls a hot journal back and checkpoints a -wal into the
// copy; the copy is marked for a rollback journal, so that a backup of it says so too and a
// read-only connection needs no -shm.
void settle(const QString& path)
{
    const SqliteConnection copy = openDefensively(path, SQLITE_OPEN_READWRITE);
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
    const QString side = sideFileBase(source);
    requireRegularSideFiles(side);
    m_path = m_folder.filePath(QStringLiteral("copy.sqlite"));
    if (!copyUnderFileLock(file, side, m_path)) {
        removeCopy(m_path);
        copyThroughEngine(source, m_path);
    }
    settle(m_path);
}

} // namespace platform
