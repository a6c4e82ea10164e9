#include "output/FooterDate.h"

QString FooterDateText(const QDateTime& now, const QLocale& locale)
{
    return locale.toString(now, QLocale::ShortFormat);
}

QString CurrentFooterDate()
{
    return FooterDateText(QDateTime::currentDateTime(), QLocale());
}
