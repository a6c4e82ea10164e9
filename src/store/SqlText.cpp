#include "store/SqlText.h"

#include "base/DebugLog.h"

#include <QRegularExpression>

QString EscapeSQL(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\'', QStringLiteral("''"));
    if (!escaped.contains(QChar(0))) {
        return escaped;
    }
    // No SQL literal holds a U+0000: it is written as \0 and a backslash as \1, so every
    // backslash starts one of these pairs, and replacing the \0 pairs before the \1 pairs gives
    // the value back exactly. The expression is as deep for one U+0000 as for a million.
    escaped.replace(u'\\', QStringLiteral("\\1")).replace(QChar(0), QStringLiteral("\\0"));
    return QStringLiteral("'||replace(replace('") + escaped +
           QStringLiteral("','\\0',char(0)),'\\1','\\')||'");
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
