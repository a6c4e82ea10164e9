#include "store/SqlText.h"

#include "base/DebugLog.h"

#include <QRegularExpression>

QString EscapeSQL(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\'', QStringLiteral("''"));
    return escaped.replace(QChar(0), QStringLiteral("'||char(0)||'"));
}

QString sqlLiteral(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : u'\'' + EscapeSQL(value.toString()) + u'\'';
}

QString withoutNul(const QString& value, const QString& source)
{
    if (!value.contains(QChar(0))) {
        return value;
    }
    logDroppedNul(source);
    QString kept = value;
    return kept.remove(QChar(0));
}

void logDroppedNul(const QString& source)
{
    base::DebugLog(QStringLiteral("Dropped U+0000 from ") + source);
}

bool IsNumeric(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    return number.match(text).hasMatch();
}
