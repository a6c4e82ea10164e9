#include "platform/sqlite/PrivateFolder.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Apart from the folders that QTemporaryDir names after the program.
const QString kPrefix = QStringLiteral("pantrelle-copy-");

int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Only a real folder of this user that no living program holds locked is a leftover.
void removeIfUnused(const QString& path)
{
    const int descriptor = openFolder(path);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_uid == ::geteuid() &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively()) {
        base::DebugLog(QStringLiteral("Removed stale temporary folder: ") + path);
    }
    ::close(descriptor);
}
} // namespace

PrivateFolder::PrivateFolder()
{
    QByteArray name =
        QFile::encodeName(QDir(QDir::tempPath()).filePath(kPrefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(name.data())) {
        throw base::DatabaseException(base::systemReason(errno));
    }
    m_path = QFile::decodeName(name);
    m_descriptor = openFolder(m_path);
    if (m_descriptor < 0 || ::flock(m_descriptor, LOCK_SH) != 0) {
        const int error = errno;
        QDir(m_path).removeRecursively();
        throw base::DatabaseException(base::systemReason(error));
    }
}

PrivateFolder::~PrivateFolder()
{
    QDir(m_path).removeRecursively();
    ::close(m_descriptor);
}

QString PrivateFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

void PrivateFolder::removeLeftovers()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kPrefix) + QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir folder(QDir::tempPath());
    for (const QString& name :
         folder.entryList({kPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (pattern.match(name).hasMatch()) {
            removeIfUnused(folder.filePath(name));
        }
    }
}

} // namespace platform
