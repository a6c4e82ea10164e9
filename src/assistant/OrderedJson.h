#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

// Compact JSON text with keys in a fixed order (QJsonObject sorts its keys). Objects
// nested in values put "role" and "content" first, then their other keys.
namespace json {

using OrderedMembers = std::vector<std::pair<QString, QJsonValue>>;

QByteArray writeCompact(const QJsonValue& value);
QByteArray writeCompactObject(const OrderedMembers& members);

} // namespace json
