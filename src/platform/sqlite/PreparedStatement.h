#pragma once

#include "platform/sqlite/RowSet.h"

#include <QVariant>
#include <functional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Throws the connection's last failure as a DatabaseException: the engine's message, and its
// result code as the error number.
[[noreturn]] void throwLastError(sqlite3* db);

// A compiled statement with positional values; Bind indexes count from 0.
class PreparedStatement {
public:
    PreparedStatement(sqlite3* db, sqlite3_stmt* statement);
    ~PreparedStatement();
    PreparedStatement(PreparedStatement&& other) noexcept;
    PreparedStatement& operator=(PreparedStatement&&) = delete;
    PreparedStatement(const PreparedStatement&) = delete;

    // A null QVariant binds SQL NULL; integers, reals, byte arrays and text keep their kind.
    void Bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);
    void ExecuteSQL();
    RowSet SelectSQL();
    // Steps the statement and hands each row to `visit` as it comes, its values in the
    // order of the SELECT; no row is kept. A failure throws after the rows before it.
    void visitRows(const std::function<void(std::span<const DatabaseColumn> row)>& visit);

private:
    [[noreturn]] void fail() const;
    // Steps to the end, calling `onRow` at each row; resets the statement on every way out.
    void stepAll(const std::function<void()>& onRow);
    DatabaseColumn readColumn(int index) const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
};

} // namespace platform
