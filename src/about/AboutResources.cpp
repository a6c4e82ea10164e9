/*
 * Loads the licence text and the donation picture from the program's embedded Qt resources.
 */
#include "about/AboutResources.h"

#include <QFile>

namespace AboutResources {

QString licenseText()
{
    QFile file(QStringLiteral(":/LICENSE"));
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable resource gives empty text, not an error.
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QPixmap donationPicture()
{
    return QPixmap(QStringLiteral(":/donate.png"));
}

} // namespace AboutResources
