#include "platform/sqlite/EncodingCopy.h"

#include "base/Exceptions.h"
#include "platform/sqlite/StoredText.h"

#include <QStringList>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace platform {

namespace {
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

[[noreturn]] void fail(sqlite3* db)
{
    throw base::DatabaseException(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
}

Statement prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        fail(db);
    }
    return Statement(statement);
}

void execute(sqlite3* db, const QString& sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db);
    }
}

// The first column of every row.
QStringList texts(sqlite3* db, const QString& sql, const QString& value = {})
{
    const Statement statement = prepare(db, sql);
    if (!value.isNull()) {
        // In UTF-8: the engine drops a leading U+FEFF of UTF-16 text as a byte order mark.
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text64(statement.get(), 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    QStringList found;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        found << storedText(sqlite3_column_value(statement.get(), 0));
    }
    if (rc != SQLITE_DONE) {
        fail(db);
    }
    return found;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every stored column: a generated one is computed again from the others.
QStringList storedColumns(sqlite3* db, const QString& table)
{
    QStringList columns;
    for (const QString& column :
         texts(db, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0"),
               table)) {
        columns << quoted(column);
    }
    return columns;
}

// Binds the value of the read row's column. The engine drops a leading U+FEFF of UTF-16 text it
// is handed as a byte order mark: a UTF-16 source's text goes with a mark of its own in front.
void bindCopy(sqlite3_stmt* write, sqlite3_stmt* read, int column, bool utf16Source)
{
    if (!utf16Source || sqlite3_column_type(read, column) != SQLITE_TEXT) {
        sqlite3_bind_value(write, column + 1, sqlite3_column_value(read, column));
        return;
    }
    std::u16string text = u"\uFEFF";
    text.append(static_cast<const char16_t*>(sqlite3_column_text16(read, column)),
                size_t(sqlite3_column_bytes16(read, column)) / sizeof(char16_t));
    sqlite3_bind_text64(write, column + 1, reinterpret_cast<const char*>(text.data()),
                        sqlite3_uint64(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT,
                        SQLITE_UTF16);
}

// Bound values take the target's encoding as they are stored.
void copyRows(sqlite3* source, sqlite3* target, const QString& table, bool utf16Source)
{
    const QStringList columns = storedColumns(source, table);
    const QString list = columns.join(u',');
    const Statement read =
        prepare(source, QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(table)));
    const Statement write =
        prepare(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(table), list,
                                 QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int i = 0; i < columns.size(); ++i) {
            bindCopy(write.get(), read.get(), i, utf16Source);
        }
        if (sqlite3_step(write.get()) != SQLITE_DONE) {
            fail(target);
        }
        sqlite3_reset(write.get());
    }
    if (rc != SQLITE_DONE) {
        fail(source);
    }
}

const QString kSchemaOf = QStringLiteral(
    "SELECT sql FROM sqlite_schema WHERE type = ? AND sql IS NOT NULL AND name NOT LIKE "
    "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");

void copyContents(sqlite3* source, sqlite3* target)
{
    const bool utf16Source = textEncoding(source) != u"UTF-8";
    for (const QString& create : texts(source, kSchemaOf, QStringLiteral("table"))) {
        execute(target, create);
    }
    const QStringList tables =
        texts(source, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (const QString& table : tables) {
        copyRows(source, target, table, utf16Source);
    }
    // Inserting the rows moved the counters to the highest rowids; the source's may be higher.
    if (!texts(source, QStringLiteral("SELECT name FROM sqlite_schema WHERE name = "
                                      "'sqlite_sequence'"))
             .isEmpty()) {
        execute(target, QStringLiteral("DELETE FROM sqlite_sequence"));
        copyRows(source, target, QStringLiteral("sqlite_sequence"), utf16Source);
    }
    for (const QString& create : texts(source, kSchemaOf, QStringLiteral("index"))) {
        execute(target, create);
    }
    const QString version =
        texts(source, QStringLiteral("PRAGMA user_version")).value(0, QStringLiteral("0"));
    execute(target, QStringLiteral("PRAGMA user_version = %1").arg(version.toLongLong()));
}
} // namespace

QString textEncoding(sqlite3* db)
{
    return texts(db, QStringLiteral("PRAGMA encoding")).value(0);
}

SqliteConnection copyInEncoding(sqlite3* source, const QString& encoding)
{
    sqlite3* handle = nullptr;
    // An empty name is a temporary file of the engine's own, removed when it closes.
    const int rc =
        sqlite3_open_v2("", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteConnection copy(handle);
    if (rc != SQLITE_OK) {
        throw base::DatabaseException(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    }
    sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    execute(copy.get(), QStringLiteral("PRAGMA encoding = '%1'").arg(encoding));
    execute(copy.get(),
            QStringLiteral("PRAGMA page_size = %1")
                .arg(texts(source, QStringLiteral("PRAGMA page_size")).value(0).toInt()));
    // The rows are copied as they stand, also those an outside tool stored against a check.
    execute(copy.get(), QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    execute(copy.get(), QStringLiteral("BEGIN"));
    copyContents(source, copy.get());
    execute(copy.get(), QStringLiteral("COMMIT"));
    return copy;
}

} // namespace platform
