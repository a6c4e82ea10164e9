#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform {

// One value of a result row, kept in the kind the engine gave it; the other kinds are
// converted on request. NULL reads as empty text and 0.
class DatabaseColumn {
public:
    enum class Kind : quint8 { Null, Integer, Real, Text };

    DatabaseColumn() = default;
    static DatabaseColumn integer(qint64 value);
    static DatabaseColumn real(double value);
    static DatabaseColumn text(QString value);

    bool IsNull() const { return m_kind == Kind::Null; }
    qint64 IntegerValue() const;
    QString StringValue() const;
    // The value in its own kind: null, qint64, double or QString.
    QVariant Value() const;

private:
    Kind m_kind = Kind::Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_text;
};

// One row of a RowSet; it shares the rows' storage, so it stays valid on its own.
class DatabaseRow {
public:
    struct Storage {
        QStringList names;
        std::vector<DatabaseColumn> values; // row after row
        int columnIndex(const QString& name) const;
    };

    DatabaseRow(std::shared_ptr<const Storage> storage, int row)
        : m_storage(std::move(storage)), m_row(row)
    {
    }

    // Case-insensitive lookup; an unknown name throws InvalidArgumentException.
    const DatabaseColumn& Column(const QString& name) const;
    const DatabaseColumn& ColumnAt(int index) const;
    int ColumnCount() const { return int(m_storage->names.size()); }

private:
    const DatabaseColumn& at(int column) const
    {
        return m_storage->values[size_t(m_row) * size_t(ColumnCount()) + size_t(column)];
    }

    std::shared_ptr<const Storage> m_storage;
    int m_row;
};

// All rows of a query, read completely before the query returns.
class RowSet {
public:
    class Iterator {
    public:
        Iterator(const RowSet* set, int row) : m_set(set), m_row(row) {}
        DatabaseRow operator*() const { return m_set->RowAt(m_row); }
        Iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_row != other.m_row; }

    private:
        const RowSet* m_set;
        int m_row;
    };

    RowSet() : RowSet({}, {}) {}
    RowSet(QStringList columnNames, std::vector<DatabaseColumn> values);

    int RowCount() const
    {
        return ColumnCount() ? int(m_storage->values.size()) / ColumnCount() : 0;
    }
    int ColumnCount() const { return int(m_storage->names.size()); }
    bool IsEmpty() const { return m_storage->values.empty(); }
    DatabaseRow RowAt(int index) const;

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, RowCount()}; }

private:
    std::shared_ptr<const DatabaseRow::Storage> m_storage;
};

} // namespace platform
