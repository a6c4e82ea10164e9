/*
 * Formats a moment as the locale's short date and time; currentFooterDate uses now and the default
 * locale.
 */
#include "output/FooterDate.h"

QString footerDateText(const QDateTime& now, const QLocale& locale)
{
    return locale.toString(now, QLocale::ShortFormat);
}

QString currentFooterDate()
{
    return footerDateText(QDateTime::currentDateTime(), QLocale());
}
