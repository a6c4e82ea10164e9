/*
 * Reads the service's JSON so that every miss is an exception. parseObject rejects text that does
 * not parse or whose top level is not an object. Each accessor finds its key through member and
 * checks the kind through memberOfKind before converting. The messages thrown name the key or
 * index, so a log shows which part failed.
 */
#include "assistant/JsonRead.h"

#include "base/Exceptions.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

using base::JSONException;

namespace json {

namespace {
QJsonValue member(const QJsonObject& parent, const QString& key)
{
    const auto it = parent.constFind(key);
    if (it == parent.constEnd()) {
        throw JSONException(QStringLiteral("Key not found: ") + key);
    }
    return *it;
}

// The member, when it is of the kind asked for.
QJsonValue memberOfKind(const QJsonObject& parent, const QString& key,
                        bool (QJsonValue::*isKind)() const, const char* kindName)
{
    const QJsonValue value = member(parent, key);
    // isKind is a QJsonValue member such as isArray, called on the value found; kindName only
    // fills the message.
    if (!(value.*isKind)()) {
        throw JSONException(
            QStringLiteral("The value of %1 is not %2").arg(key, QLatin1String(kindName)));
    }
    return value;
}
} // namespace

QJsonObject parseObject(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw JSONException(error.errorString());
    }
    if (!document.isObject()) {
        throw JSONException(QStringLiteral("The text is not a JSON object"));
    }
    return document.object();
}

QJsonObject object(const QJsonObject& parent, const QString& key)
{
    return memberOfKind(parent, key, &QJsonValue::isObject, "an object").toObject();
}

QJsonArray array(const QJsonObject& parent, const QString& key)
{
    return memberOfKind(parent, key, &QJsonValue::isArray, "an array").toArray();
}

QString string(const QJsonObject& parent, const QString& key)
{
    return memberOfKind(parent, key, &QJsonValue::isString, "a text").toString();
}

qint64 int64(const QJsonObject& parent, const QString& key)
{
    const QJsonValue value = memberOfKind(parent, key, &QJsonValue::isDouble, "a whole number");
    const double number = value.toDouble();
    // JSON numbers arrive as doubles: 3.5 fails the first test, and a magnitude above 9e18 is
    // refused so that it stays within qint64, whose limit is about 9.22e18.
    if (std::trunc(number) != number || std::fabs(number) > 9.0e18) {
        throw JSONException(QStringLiteral("The value of %1 is not a whole number").arg(key));
    }
    // toInteger converts a double already known to be whole and in range.
    return value.toInteger();
}

QJsonObject objectAt(const QJsonArray& array, qsizetype index)
{
    if (index < 0 || index >= array.size()) {
        throw JSONException(QStringLiteral("No element at index %1").arg(index));
    }
    if (!array.at(index).isObject()) {
        throw JSONException(QStringLiteral("The element at index %1 is not an object").arg(index));
    }
    return array.at(index).toObject();
}

} // namespace json
