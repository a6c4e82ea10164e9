/*
 * Swaps each of nine path and wildcard characters for "-", so "Soup: A/B?" becomes "Soup- A-B-".
 */
#include "exchange/FileNames.h"

QString SanitizeFileName(const QString& name)
{
    QString cleaned = name;
    for (const QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) {
        cleaned.replace(c, u'-');
    }
    return cleaned;
}
