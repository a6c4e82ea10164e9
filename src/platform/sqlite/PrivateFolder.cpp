#include "platform/sqlite/PrivateFolder.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "base/PathCheck.h"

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

QString makeFolder()
{
    QByteArray name =
        QFile::encodeName(QDir(QDir::tempPath()).filePath(kPrefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(name.data())) {
        throw base::DatabaseException(base::systemReason(errno));
    }
    return QFile::decodeName(name);
}

// The new folder at the path, open and locked; -1 when it went before it was locked.
int lockFolder(const QString& path)
{
    const int descriptor = openFolder(path);
    if (descriptor < 0 && errno == ENOENT) {
        return -1;
    }
    if (descriptor < 0 || ::flock(descriptor, LOCK_SH) != 0) {
        const int error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        QDir(path).removeRecursively();
        throw base::DatabaseException(base::systemReason(error));
    }
    if (!base::pathLeadsTo(path, descriptor)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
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
    // A start of the program that sees a new folder before it is locked removes it; then
    // another is made.
    do {
        m_path = makeFolder();
        m_descriptor = lockFolder(m_path);
    } while (m_descriptor < 0);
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
