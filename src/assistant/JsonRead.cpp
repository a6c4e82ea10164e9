#include "assistant/JsonRead.h"

#include "platform/Exceptions.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

using platform::JSONException;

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

JSONException wrongKind(const QString& key, const char* expected)
{
    return JSONException(QStringLiteral("The value of %1 is not %2").arg(key, QLatin1String(expected)));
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
    const QJsonValue value = member(parent, key);
    if (!value.isObject()) {
        throw wrongKind(key, "an object");
    }
    return value.toObject();
}

QJsonArray array(const QJsonObject& parent, const QString& key)
{
    const QJsonValue value = member(parent, key);
    if (!value.isArray()) {
        throw wrongKind(key, "an array");
    }
    return value.toArray();
}

QString string(const QJsonObject& parent, const QString& key)
{
    const QJsonValue value = member(parent, key);
    if (!value.isString()) {
        throw wrongKind(key, "a text");
    }
    return value.toString();
}

qint64 int64(const QJsonObject& parent, const QString& key)
{
    const QJsonValue value = member(parent, key);
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 9.0e18) {
        throw wrongKind(key, "a whole number");
    }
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
