#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

// One value of a result row, read once from the engine. NULL reads as empty text and 0.
class DatabaseColumn {
public:
    DatabaseColumn() = default;
    DatabaseColumn(bool isNull, qint64 integer, double real, QString text)
        : m_null(isNull), m_integer(integer), m_real(real), m_text(std::move(text))
    {
    }

    bool IsNull() const { return m_null; }
    qint64 IntegerValue() const { return m_integer; }
    double DoubleValue() const { return m_real; }
    const QString& StringValue() const { return m_text; }

private:
    bool m_null = true;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_text;
};

class DatabaseRow {
public:
    DatabaseRow(std::shared_ptr<const QStringList> names, std::vector<DatabaseColumn> values);

    // Case-insensitive lookup; an unknown name throws InvalidArgumentException.
    const DatabaseColumn& Column(const QString& name) const;
    const DatabaseColumn& ColumnAt(int index) const;
    int ColumnCount() const { return int(m_values.size()); }

private:
    std::shared_ptr<const QStringList> m_names;
    std::vector<DatabaseColumn> m_values;
};

// All rows of a query, read completely before the query returns.
class RowSet {
public:
    RowSet() = default;
    RowSet(QStringList columnNames, std::vector<DatabaseRow> rows);

    int RowCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    const DatabaseRow& RowAt(int index) const { return m_rows.at(size_t(index)); }
    const QStringList& ColumnNames() const { return m_columnNames; }

    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

private:
    QStringList m_columnNames;
    std::vector<DatabaseRow> m_rows;
};

} // namespace platform
