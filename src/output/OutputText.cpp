#include "output/OutputText.h"

QString NormalizeLineEndings(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString GetValueOrDefault(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("Not specified") : value;
}

QString SanitizeFileName(const QString& name)
{
    QString result = name;
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) {
        result.replace(c, QLatin1Char('-'));
    }
    return result;
}
