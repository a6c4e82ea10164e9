#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

// The date and time every output's footer shows.
QString footerDateText(const QDateTime& now, const QLocale& locale);

// Gives the footer date text at the moment it is called.
using FooterClock = std::function<QString()>;

// The local time now in the user's locale.
QString currentFooterDate();
