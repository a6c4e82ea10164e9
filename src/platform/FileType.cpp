/*
 * Derives dialog text from a type's Extensions list. suffixes splits that list, and filter,
 * defaultSuffix and withOwnSuffix all build on it. A type with no extensions therefore gets the
 * filter "Name ()" and never has a suffix appended.
 */
#include "platform/FileType.h"

#include <QFileInfo>

namespace platform {

QStringList FileType::suffixes() const
{
    QStringList result;
    for (const QString& extension : Extensions.split(u';', Qt::SkipEmptyParts)) {
        // Entries without a leading point are kept whole, so ".htm;html" gives htm and html.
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

QString FileType::defaultSuffix(const QString& defaultName) const
{
    const QStringList all = suffixes();
    const QString named = QFileInfo(defaultName).suffix();
    for (const QString& suffix : all) {
        if (suffix.compare(named, Qt::CaseInsensitive) == 0) {
            return suffix;
        }
    }
    return all.isEmpty() ? QString() : all.first();
}

QString FileType::withOwnSuffix(const QString& chosen, const QString& defaultName) const
{
    const QString suffix = QFileInfo(chosen).suffix();
    const QString added = defaultSuffix(defaultName);
    // With ".htm;.html" and default name "index.html", "page" has no suffix and becomes
    // "page.html", while "page.HTM" matches case-insensitively and stays as it is.
    if (added.isEmpty() || suffixes().contains(suffix, Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + u'.' + added;
}

} // namespace platform
