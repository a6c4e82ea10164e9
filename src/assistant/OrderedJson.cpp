/*
 * Writes compact JSON by hand so that keys follow the order given instead of QJsonObject's sorted
 * order. writeCompact and writeCompactObject call each other to walk nested arrays and objects.
 * scalar passes strings, numbers, booleans and null to Qt's writer.
 */
#include "assistant/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace json {

namespace {
QByteArray scalar(const QJsonValue& value)
{
    // Qt's own writer escapes strings and formats numbers; strip the array around it.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the string a, Qt writes ["a"], and mid(1, size - 2) keeps "a" with its quotes.
    return text.mid(1, text.size() - 2);
}

OrderedMembers messageOrder(const QJsonObject& object)
{
    OrderedMembers members;
    for (const char* first : {"role", "content"}) {
        const QString key = QString::fromLatin1(first);
        if (object.contains(key)) {
            members.emplace_back(key, object.value(key));
        }
    }
    // Every other key follows in QJsonObject's own sorted order.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != u"role" && it.key() != u"content") {
            members.emplace_back(it.key(), it.value());
        }
    }
    return members;
}
} // namespace

QByteArray writeCompact(const QJsonValue& value)
{
    if (value.isObject()) {
        return writeCompactObject(messageOrder(value.toObject()));
    }
    if (value.isArray()) {
        QByteArray out = "[";
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += (i > 0 ? "," : "") + writeCompact(array.at(i));
        }
        return out + ']';
    }
    return scalar(value);
}

QByteArray writeCompactObject(const OrderedMembers& members)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        // Keys also go through scalar, so they are quoted and escaped the same way as string
        // values.
        out += (first ? "" : ",") + scalar(key) + ':' + writeCompact(value);
        first = false;
    }
    return out + '}';
}

} // namespace json
