/*
 * Copies one database into another with SQLite's backup API, converting the text encoding first
 * when the two differ. Only a primary result of not-a-database or corrupt sends
 * replaceDatabaseContents to the fallback. The fallback closes the target, replaces its file from
 * a snapshot of the source, and connects it again. Every other failure is rethrown as it is.
 */
#include "platform/sqlite/DatabaseContents.h"

#include "base/Exceptions.h"
#include "platform/sqlite/DatabaseSnapshot.h"
#include "platform/sqlite/EncodingCopy.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/sqlite/SqliteHandle.h"

#include <sqlite3.h>

namespace platform {

namespace {
void backUp(sqlite3* target, sqlite3* source)
{
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errmsg(target)),
                                      sqlite3_errcode(target));
    }
    // A step of -1 copies every page at once. finish runs even after a failed step, and the step's
    // error is reported in preference to finish's.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    const int rc = step == SQLITE_DONE ? finish : step;
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(sqliteFailureReason(target, rc), rc);
    }
}

void copyContents(SQLiteDatabase& target, SQLiteDatabase& source)
{
    target.Connect();
    const QString encoding = textEncoding(target.Handle());
    if (textEncoding(source.Handle()) == encoding) {
        backUp(target.Handle(), source.Handle());
        return;
    }
    const SqliteConnection converted = copyInEncoding(source.Handle(), encoding);
    backUp(target.Handle(), converted.get());
}

bool unreadable(const base::DatabaseException& e)
{
    // Extended result codes keep the primary code in the low byte, so a corrupt-vtab code still
    // counts as corrupt.
    const int rc = e.ErrorNumber & 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// The engine had its chance to roll a hot journal back when it tried to read the file; the
// snapshot removes what is left beside it, which belongs to the old file.
void replaceFile(SQLiteDatabase& target, SQLiteDatabase& source)
{
    target.Close();
    DatabaseSnapshot(source, target.DatabaseFile()).commit();
}
} // namespace

void replaceDatabaseContents(SQLiteDatabase& target, SQLiteDatabase& source)
{
    if (!source.IsConnected()) {
        throw base::DatabaseException(QStringLiteral("database is not connected"));
    }
    try {
        copyContents(target, source);
    } catch (const base::DatabaseException& e) {
        if (!unreadable(e)) {
            throw;
        }
        replaceFile(target, source);
        target.Connect();
    }
}

} // namespace platform
