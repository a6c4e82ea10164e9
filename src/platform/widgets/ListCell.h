#pragma once

#include <QString>
#include <QVariant>
#include <variant>

namespace platform {

// One cell of a ListBox: text, or a number kept as one until the cell is shown, or nothing.
// Lighter than a QVariant, so a list of a hundred thousand rows fills and empties quickly.
class ListCell {
public:
    ListCell() = default;
    ListCell(qint64 number) : m_value(number) {}
    ListCell(QString text) : m_value(std::move(text)) {}
    // A null value is an empty cell; a number stays one; anything else is its text.
    explicit ListCell(const QVariant& value);

    // The cell as the list shows it: a null value is empty, a number is written as QVariant
    // writes it.
    QString text() const;

private:
    std::variant<std::monostate, qint64, double, QString> m_value;
};

} // namespace platform
