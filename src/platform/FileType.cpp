#include "platform/FileType.h"

namespace platform {

QStringList FileType::suffixes() const
{
    QStringList result;
    for (const QString& extension : Extensions.split(u';', Qt::SkipEmptyParts)) {
        result << (extension.startsWith(u'.') ? extension.mid(1) : extension);
    }
    return result;
}

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString& suffix : suffixes()) {
        patterns << QStringLiteral("*.") + suffix;
    }
    return Name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString FileType::defaultSuffix() const
{
    const QStringList all = suffixes();
    return all.isEmpty() ? QString() : all.last();
}

} // namespace platform
