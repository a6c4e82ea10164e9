/*
 * Implements lookups on query results. Each row pairs a name list, which rows can share through
 * the shared pointer, with one value per column by position. Column scans the names
 * case-insensitively and returns the first match, so of "id" and "ID" the first wins. ColumnAt
 * checks the index. Both throw InvalidArgumentException on a miss.
 */
#include "platform/RowSet.h"

#include "platform/Exceptions.h"

namespace platform {

DatabaseRow::DatabaseRow(std::shared_ptr<const QStringList> names, std::vector<DatabaseColumn> values)
    : m_names(std::move(names)), m_values(std::move(values))
{
}

const DatabaseColumn& DatabaseRow::Column(const QString& name) const
{
    for (qsizetype i = 0; i < m_names->size(); ++i) {
        if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return m_values[size_t(i)];
        }
    }
    throw InvalidArgumentException(QStringLiteral("Column not found: ") + name);
}

const DatabaseColumn& DatabaseRow::ColumnAt(int index) const
{
    if (index < 0 || index >= ColumnCount()) {
        throw InvalidArgumentException(QStringLiteral("Column index out of range: ")
                                       + QString::number(index));
    }
    return m_values[size_t(index)];
}

RowSet::RowSet(QStringList columnNames, std::vector<DatabaseRow> rows)
    : m_columnNames(std::move(columnNames)), m_rows(std::move(rows))
{
}

} // namespace platform
