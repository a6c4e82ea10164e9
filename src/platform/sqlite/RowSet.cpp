/*
 * Holds query results as typed column values and converts each value to another kind on request.
 * RowSet keeps every row in one immutable storage shared as const; each DatabaseRow it hands out
 * keeps its own reference to that storage and a row number. Values sit row after row, so a row's
 * cell is found by arithmetic on the column count. Column names resolve to an index on every
 * lookup, and indexes out of range or unknown names throw InvalidArgumentException.
 */
#include "platform/sqlite/RowSet.h"

#include "base/Exceptions.h"

namespace platform {

namespace {
// The leading whole number of a text, read the way SQLite converts text to an integer.
qint64 leadingInteger(const QString& text)
{
    // Takes optional spaces, one optional sign, then digits, and stops at the first other
    // character: " 42abc" reads 42, "-7.9" reads -7, while "abc", a lone "-" or a number too long
    // for qint64 all fail toLongLong and give 0.
    const QByteArray bytes = text.trimmed().toLatin1();
    qsizetype end = 0;
    if (end < bytes.size() && (bytes[end] == '-' || bytes[end] == '+')) {
        ++end;
    }
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        ++end;
    }
    bool ok = false;
    const qint64 value = bytes.left(end).toLongLong(&ok);
    return ok ? value : 0;
}
} // namespace

DatabaseColumn DatabaseColumn::integer(qint64 value)
{
    DatabaseColumn column;
    column.m_kind = Kind::Integer;
    column.m_integer = value;
    return column;
}

DatabaseColumn DatabaseColumn::real(double value)
{
    DatabaseColumn column;
    column.m_kind = Kind::Real;
    column.m_real = value;
    return column;
}

DatabaseColumn DatabaseColumn::text(QString value)
{
    DatabaseColumn column;
    column.m_kind = Kind::Text;
    column.m_text = std::move(value);
    return column;
}

qint64 DatabaseColumn::IntegerValue() const
{
    switch (m_kind) {
    case Kind::Integer:
        return m_integer;
    case Kind::Real:
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(m_real);
    case Kind::Text: {
        return leadingInteger(m_text);
    }
    case Kind::Null:
        break;
    }
    return 0;
}

QString DatabaseColumn::StringValue() const
{
    switch (m_kind) {
    case Kind::Integer:
        return QString::number(m_integer);
    case Kind::Real:
        // Fifteen significant digits, so 0.1 prints as "0.1" rather than showing binary noise.
        return QString::number(m_real, 'g', 15);
    case Kind::Text:
        return m_text;
    case Kind::Null:
        break;
    }
    return {};
}

QVariant DatabaseColumn::Value() const
{
    switch (m_kind) {
    case Kind::Integer:
        return m_integer;
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return m_text;
    case Kind::Null:
        break;
    }
    return {};
}

const DatabaseColumn& DatabaseRow::Column(const QString& name) const
{
    return at(m_storage->columnIndex(name));
}

const DatabaseColumn& DatabaseRow::ColumnAt(int index) const
{
    if (index < 0 || index >= ColumnCount()) {
        throw base::InvalidArgumentException(QStringLiteral("Column index out of range: ") +
                                             QString::number(index));
    }
    return at(index);
}

// The exact spelling is tried first; otherwise the first name equal ignoring case wins, so of two
// names differing only in case, an inexact lookup always finds the earlier one.
int DatabaseRow::Storage::columnIndex(const QString& name) const
{
    // Callers nearly always spell the name as the query did: try that first.
    if (const qsizetype exact = names.indexOf(name); exact >= 0) {
        return int(exact);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    throw base::InvalidArgumentException(QStringLiteral("Column not found: ") + name);
}

// RowCount divides the value count by the column count, so values are expected to hold whole rows
// in column order.
RowSet::RowSet(QStringList columnNames, std::vector<DatabaseColumn> values)
    : m_storage(std::make_shared<const DatabaseRow::Storage>(
          DatabaseRow::Storage{std::move(columnNames), std::move(values)}))
{
}

DatabaseRow RowSet::RowAt(int index) const
{
    if (index < 0 || index >= RowCount()) {
        throw base::InvalidArgumentException(QStringLiteral("Row index out of range: ") +
                                             QString::number(index));
    }
    // The row shares the storage, so it stays valid after this RowSet is gone.
    return {m_storage, index};
}

} // namespace platform
