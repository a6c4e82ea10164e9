/*
 * Text helpers for SQL that is built as strings.
 */
#include "app/SqlText.h"

#include <QRegularExpression>

QString EscapeSQL(const QString& value)
{
    QString escaped = value;
    return escaped.replace(u'\'', QStringLiteral("''"));
}

bool IsNumeric(const QString& text)
{
    // \A and \z anchor the whole string: "-3.5" matches, but "1e3" and ".5" do not.
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    return number.match(text).hasMatch();
}
