#include "store/SqlText.h"

#include "base/DebugLog.h"

#include <QRegularExpression>

QString EscapeSQL(const QString& value)
{
    QString escaped = value;
    return escaped.replace(u'\'', QStringLiteral("''"));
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
    base::DebugLog(QStringLiteral("Dropped U+0000 from ") + source);
    QString kept = value;
    return kept.remove(QChar(0));
}

bool IsNumeric(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    return number.match(text).hasMatch();
}
