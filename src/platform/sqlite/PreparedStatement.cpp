/*
 * Wraps one compiled SQLite statement, which it owns and finalizes. Bind converts QVariants to
 * SQLite values by kind. ExecuteSQL, SelectSQL and visitRows all run through stepAll, which steps
 * until done and resets the statement afterwards, so it can be run again. readColumn converts each
 * result value into a DatabaseColumn, and failures throw the connection's message and code through
 * throwLastError.
 */
#include "platform/sqlite/PreparedStatement.h"

#include "base/Exceptions.h"
#include "platform/sqlite/StoredText.h"

#include <sqlite3.h>

namespace platform {

void throwLastError(sqlite3* db)
{
    throw base::DatabaseException(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
}

PreparedStatement::PreparedStatement(sqlite3* db, sqlite3_stmt* statement)
    : m_db(db), m_statement(statement)
{
}

PreparedStatement::~PreparedStatement()
{
    // A moved-from object holds a null statement, and finalizing null does nothing.
    sqlite3_finalize(m_statement);
}

PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement)
{
    other.m_statement = nullptr;
}

void PreparedStatement::fail() const
{
    throwLastError(m_db);
}

void PreparedStatement::Bind(int index, const QVariant& value)
{
    // SQLite numbers parameters from 1, so Bind(0, v) fills the first "?".
    const int position = index + 1;
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            // A bool is stored as 0 or 1.
            rc = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_statement, position, bytes.constData(),
                                     sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other kind is stored as its toString() text, encoded as UTF-8.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_statement, position, text.constData(),
                                     sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK) {
        fail();
    }
}

void PreparedStatement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        Bind(i, values[i]);
    }
}

void PreparedStatement::stepAll(const std::function<void()>& onRow)
{
    int rc;
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
        try {
            onRow();
        } catch (...) {
            // Resetting before rethrowing means a throwing callback never leaves the statement
            // partway through its rows.
            sqlite3_reset(m_statement);
            throw;
        }
    }
    if (rc != SQLITE_DONE) {
        // The statement is reset before throwing, on this path as on the others.
        sqlite3_reset(m_statement);
        fail();
    }
    sqlite3_reset(m_statement);
}

void PreparedStatement::ExecuteSQL()
{
    stepAll([] {});
}

RowSet PreparedStatement::SelectSQL()
{
    const int count = sqlite3_column_count(m_statement);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << storedText(QByteArrayView(sqlite3_column_name(m_statement, i)));
    }
    std::vector<DatabaseColumn> values;
    // `values` is flat and row-major. With 3 columns and 2 rows it holds 6 values, and row 1,
    // column 2 sits at 1*3+2 = 5. The reserve makes room for 256 rows before the vector has to
    // grow.
    values.reserve(size_t(count) * 256);
    stepAll([&] {
        for (int i = 0; i < count; ++i) {
            values.push_back(readColumn(i));
        }
    });
    return RowSet(names, std::move(values));
}

void PreparedStatement::visitRows(
    const std::function<void(std::span<const DatabaseColumn> row)>& visit)
{
    // One buffer is reused for every row, so each span is overwritten by the next row and is valid
    // only during its call to `visit`.
    std::vector<DatabaseColumn> row(size_t(sqlite3_column_count(m_statement)));
    stepAll([&] {
        for (size_t i = 0; i < row.size(); ++i) {
            row[i] = readColumn(int(i));
        }
        visit(row);
    });
}

DatabaseColumn PreparedStatement::readColumn(int index) const
{
    // One call into the statement per value; the value's own accessors are cheaper.
    sqlite3_value* value = sqlite3_column_value(m_statement, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return DatabaseColumn::integer(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return DatabaseColumn::real(sqlite3_value_double(value));
    // Every kind other than NULL, integer and real, blobs included, becomes text through
    // storedText.
    default:
        return DatabaseColumn::text(storedText(value));
    }
}

} // namespace platform
