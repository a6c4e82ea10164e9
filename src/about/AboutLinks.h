#pragma once

#include <QUrl>

// The maker's pages that the About window opens in the browser.
namespace AboutLinks {

inline QUrl webSite()
{
    return QUrl(QStringLiteral("https://example.org/pantrelle"));
}

inline QUrl donation()
{
    return QUrl(QStringLiteral("https://example.org/pantrelle/donate"));
}

} // namespace AboutLinks
