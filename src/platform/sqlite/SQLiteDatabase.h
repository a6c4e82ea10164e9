#pragma once

#include "platform/sqlite/RowSet.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreparedStatement;
class PrivateCopy;

// One connection to one SQLite file. Every failure is a DatabaseException carrying the
// engine's own message, except CreateDatabase, which throws IOException.
class SQLiteDatabase {
public:
    SQLiteDatabase();
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    QString DatabaseFile() const { return m_file; }
    void setDatabaseFile(const QString& path) { m_file = path; }

    // The longest text or blob, in bytes, that a connection to outside input reads.
    static constexpr int UntrustedValueLimit = 4 << 20;
    // How long a connection waits for another program's lock: long enough to outlast a short
    // read lock.
    static constexpr int BusyTimeoutMs = 5000;

    // Creates the file (or opens an existing one) read-write and connects. Read-write
    // connections keep a rollback journal, never WAL; every connection waits a few seconds
    // for another program's lock before it fails.
    void CreateDatabase();
    // Opens an existing database read-write; never creates a file. Connected: no-op.
    void Connect();
    // Opens outside input: read-only, defensive, no trust in the file's schema, and no value
    // longer than UntrustedValueLimit.
    void connectReadOnlyUntrusted();
    // As connectReadOnlyUntrusted, on a private copy of the file and its -wal (PrivateCopy),
    // so that nothing is written beside the file. The copy goes when the connection closes.
    void connectPrivateCopy();
    // Empty when the engine's integrity check finds the file sound, indexes agreeing with
    // their tables, else its first finding. A file too broken to be checked throws
    // DatabaseException.
    QString integrityProblem();
    bool IsConnected() const { return m_db != nullptr; }
    void Close();

    // Exactly one statement each (a trailing ";" is fine). Values bind to "?" in order.
    RowSet SelectSQL(const QString& sql, const QVariantList& values = {});
    void ExecuteSQL(const QString& sql, const QVariantList& values = {});
    PreparedStatement Prepare(const QString& sql);
    qint64 LastRowID() const;

    // The raw handle, for the backup API and for tests that inject failures.
    sqlite3* Handle() const { return m_db; }

private:
    void open(const QString& path, int flags);
    void openUntrusted(const QString& path);
    void useRollbackJournal();
    sqlite3_stmt* prepareOne(const QString& sql);
    [[noreturn]] void fail() const;

    QString m_file;
    sqlite3* m_db = nullptr;
    std::unique_ptr<PrivateCopy> m_copy;
};

} // namespace platform
