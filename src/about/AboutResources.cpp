#include "about/AboutResources.h"

#include <QFile>

// The resources live in a static library: without an explicit reference the linker
// would leave them out of the program.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace AboutResources {

QString licenseText()
{
    initResources();
    QFile file(QStringLiteral(":/LICENSE"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QPixmap donationPicture()
{
    initResources();
    return QPixmap(QStringLiteral(":/donate.png"));
}

} // namespace AboutResources
