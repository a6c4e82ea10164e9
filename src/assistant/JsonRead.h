#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Strict reading of the service's JSON: a missing key or a value of the wrong kind
// throws base::JSONException instead of reading as an empty value.
namespace json {

QJsonObject parseObject(const QString& text);
QJsonObject object(const QJsonObject& parent, const QString& key);
QJsonArray array(const QJsonObject& parent, const QString& key);
QString string(const QJsonObject& parent, const QString& key);
qint64 int64(const QJsonObject& parent, const QString& key);
QJsonObject objectAt(const QJsonArray& array, qsizetype index);

} // namespace json
