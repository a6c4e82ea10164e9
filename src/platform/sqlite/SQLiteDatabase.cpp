#include "platform/sqlite/SQLiteDatabase.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/sqlite/PreparedStatement.h"
#include "platform/sqlite/PrivateCopy.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace platform {

namespace {
bool onlySeparatorsLeft(const char* tail)
{
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}
} // namespace

// Here, where PrivateCopy is complete.
SQLiteDatabase::SQLiteDatabase() = default;

SQLiteDatabase::~SQLiteDatabase()
{
    Close();
}

void SQLiteDatabase::fail() const
{
    throwLastError(m_db);
}

void SQLiteDatabase::open(const QString& path, int flags)
{
    if (path.isEmpty()) {
        throw base::DatabaseException(QStringLiteral("no database file"));
    }
    if (QFileInfo(path).isDir()) {
        // SQLite would read a directory as an empty database.
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    }
    sqlite3* db = nullptr;
    // Each connection is used only on the thread that opened it, so it needs no lock of its
    // own: no thread but the main one touches the database, and the lock cost about a tenth
    // of reading a long list.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw base::DatabaseException(message, rc);
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

void SQLiteDatabase::useRollbackJournal()
{
    // A database in WAL mode keeps recent rows in a side file that a copy of the main file
    // would miss. Another program may hold the file in WAL mode; then it stays so for now.
    try {
        const QString mode = SelectSQL(QStringLiteral("PRAGMA journal_mode=DELETE"))
                                 .RowAt(0)
                                 .ColumnAt(0)
                                 .StringValue();
        if (mode == QLatin1String("wal")) {
            base::DebugLog(QStringLiteral("The database stays in WAL mode: ") + m_file);
        }
    } catch (const base::DatabaseException& e) {
        base::DebugLog(QStringLiteral("Could not set the journal mode: ") + e.Message);
    }
}

void SQLiteDatabase::CreateDatabase()
{
    Close();
    try {
        open(m_file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // SQLite creates the file lazily; make it exist now, as the caller expects.
        ExecuteSQL(QStringLiteral("PRAGMA schema_version"));
    } catch (const base::DatabaseException& e) {
        Close();
        throw base::IOException(e.Message);
    }
    useRollbackJournal();
}

void SQLiteDatabase::Connect()
{
    if (IsConnected()) {
        return;
    }
    open(m_file, SQLITE_OPEN_READWRITE);
    try {
        // Opening is lazy too: probe, so a file that is no database fails here.
        SelectSQL(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const base::DatabaseException&) {
        Close();
        throw;
    }
    useRollbackJournal();
}

void SQLiteDatabase::connectReadOnlyUntrusted()
{
    Close();
    openUntrusted(m_file);
}

void SQLiteDatabase::connectPrivateCopy()
{
    Close();
    auto copy = std::make_unique<PrivateCopy>(m_file);
    openUntrusted(copy->path());
    m_copy = std::move(copy);
}

void SQLiteDatabase::openUntrusted(const QString& path)
{
    open(path, SQLITE_OPEN_READONLY);
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, UntrustedValueLimit);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A quoted name the file lacks must fail, not turn into a string literal.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    try {
        SelectSQL(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const base::DatabaseException&) {
        Close();
        throw;
    }
}

QString SQLiteDatabase::integrityProblem()
{
    const RowSet rows = SelectSQL(QStringLiteral("PRAGMA integrity_check(1)"));
    const QString finding = rows.IsEmpty() ? QString() : rows.RowAt(0).ColumnAt(0).StringValue();
    return finding == QLatin1String("ok") ? QString() : finding;
}

void SQLiteDatabase::Close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_copy.reset();
}

sqlite3_stmt* SQLiteDatabase::prepareOne(const QString& sql)
{
    if (!m_db) {
        throw base::DatabaseException(QStringLiteral("database is not connected"));
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, &tail) !=
        SQLITE_OK) {
        fail();
    }
    if (!statement) {
        throw base::DatabaseException(QStringLiteral("not an SQL statement"));
    }
    if (!onlySeparatorsLeft(tail)) {
        sqlite3_finalize(statement);
        throw base::DatabaseException(QStringLiteral("only one SQL statement is allowed"));
    }
    return statement;
}

PreparedStatement SQLiteDatabase::Prepare(const QString& sql)
{
    return PreparedStatement(m_db, prepareOne(sql));
}

RowSet SQLiteDatabase::SelectSQL(const QString& sql, const QVariantList& values)
{
    PreparedStatement statement = Prepare(sql);
    statement.bindAll(values);
    return statement.SelectSQL();
}

void SQLiteDatabase::ExecuteSQL(const QString& sql, const QVariantList& values)
{
    PreparedStatement statement = Prepare(sql);
    statement.bindAll(values);
    statement.ExecuteSQL();
}

qint64 SQLiteDatabase::LastRowID() const
{
    if (!m_db) {
        throw base::DatabaseException(QStringLiteral("database is not connected"));
    }
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace platform
