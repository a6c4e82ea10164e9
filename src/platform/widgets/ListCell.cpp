/*
 * Turns a QVariant into a typed cell that keeps integers and doubles as numbers, and writes a cell
 * out as text only when asked.
 */
#include "platform/widgets/ListCell.h"

namespace platform {

ListCell::ListCell(const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        m_value = value.toLongLong();
        break;
    case QMetaType::Double:
        m_value = value.toDouble();
        break;
    // Any other type, unsigned integers included, is stored as its QVariant text.
    default:
        m_value = value.toString();
    }
}

QString ListCell::text() const
{
    if (const auto* number = std::get_if<qint64>(&m_value)) {
        return QString::number(*number);
    }
    if (const auto* real = std::get_if<double>(&m_value)) {
        return QVariant(*real).toString();
    }
    if (const auto* text = std::get_if<QString>(&m_value)) {
        return *text;
    }
    return {};
}

} // namespace platform
