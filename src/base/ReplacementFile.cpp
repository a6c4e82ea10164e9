#include "base/ReplacementFile.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "base/PathCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace base {

namespace {
// Short, so that the longest legal target name still leaves room for it; the program's own,
// so that a start removes only what it left itself.
const QString kPrefix = QStringLiteral(".pantrelle-");
const QString kSuffix = QStringLiteral(".tmp");
constexpr int kRandomLength = 6;
// The system gives up on a chain of links after as many hops.
constexpr int kMostLinkHops = 40;
// Where the system keeps a file's POSIX ACL, in a form that copies as it stands.
const char* const kAccessAcl = "system.posix_acl_access";
// How much of the new content a write into the target copies at a time.
constexpr qsizetype kCopyBlock = 64 * 1024;
// What marks the complete copy kept beside a target while the new content is written into it.
const QString kKeptMark = QStringLiteral(" (new copy");
// The longest file name the system takes, in bytes.
constexpr qsizetype kLongestName = NAME_MAX;
// Gives up on numbering kept copies after as many taken names.
constexpr int kMostKeptNumbers = 1000;

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString randomName()
{
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString name = kPrefix;
    for (int i = 0; i < kRandomLength; ++i) {
        name += letters.at(int(QRandomGenerator::global()->bounded(quint32(letters.size()))));
    }
    return name + kSuffix;
}

bool isLeftoverName(const QString& name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kPrefix) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLength) +
        QRegularExpression::escape(kSuffix)));
    return pattern.match(name).hasMatch();
}

// Only a regular file that no living program holds locked is a leftover.
void removeIfUnused(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(QFile::encodeName(path).constData()) == 0) {
        DebugLog(QStringLiteral("Removed stale temporary file: ") + path);
    }
    ::close(descriptor);
}

// The file's status, none when there is no file yet.
std::optional<struct stat> statusOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return status;
    }
    if (errno != ENOENT) {
        throw IOException(systemReason(errno));
    }
    return std::nullopt;
}

// Empty when the file has no ACL or its file system keeps none.
QByteArray accessAclOf(const QString& path)
{
    QByteArray acl(XATTR_SIZE_MAX, Qt::Uninitialized);
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), kAccessAcl, acl.data(), size_t(acl.size()));
    if (size < 0 && errno != ENODATA && errno != ENOTSUP) {
        throw IOException(systemReason(errno));
    }
    acl.truncate(qMax(size, ssize_t(0)));
    return acl;
}

// Writes every byte, asking the system again after a short write so that it names the reason
// of a failure ("No space left on device"). Zero, or the system's error number.
int writeAll(int descriptor, const char* bytes, qsizetype size)
{
    for (qsizetype written = 0; written < size;) {
        const ssize_t count = ::write(descriptor, bytes + written, size_t(size - written));
        if (count < 0 && errno != EINTR) {
            return errno;
        }
        written += qMax(count, ssize_t(0));
    }
    return 0;
}

// Puts the whole content of one file over another from its start, cuts off the rest of the
// other and puts it on the disk. Zero, or the system's error number.
int copyOver(int from, int to)
{
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(from, block.data(), size_t(block.size()), offset);
        if (count < 0 && errno != EINTR) {
            return errno;
        }
        if (count == 0) {
            return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0 ? 0 : errno;
        }
        if (count > 0) {
            if (const int error = writeAll(to, block.constData(), count)) {
                return error;
            }
            offset += count;
        }
    }
}

// Puts the file's name on the disk, so that it outlives a failing system as its content does.
void syncFolder(const QString& folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Gives the file a second name, which must not be taken yet. Zero, or the system's error number.
int renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(),
                    RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Some file systems cannot refuse to replace within a rename; a link never replaces.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(source.constData(), destination.constData()) != 0) {
        return errno;
    }
    ::unlink(source.constData());
    return 0;
}

// Refuses a target that an output may not replace; the check stats only and never opens it.
void refuseToReplace(const QString& target, const struct stat& status)
{
    // A pipe, socket or device belongs to the programs that use it: a rename would put a plain
    // file in its place.
    if (!S_ISREG(status.st_mode)) {
        throw IOException(notRegularFileReason());
    }
    // The rename needs only the folder's permission: a file the user may not write must not be
    // replaced behind the system's back.
    if (::faccessat(AT_FDCWD, QFile::encodeName(target).constData(), W_OK, AT_EACCESS) != 0) {
        throw IOException(systemReason(errno));
    }
}
} // namespace

ReplacementFile::ReplacementFile(const QString& target) : m_target(resolvedTarget(target))
{
    const std::optional<struct stat> status = statusOf(m_target);
    if (status) {
        refuseToReplace(m_target, *status);
    }
    const QDir folder = QFileInfo(m_target).dir();
    for (;;) {
        m_path = folder.filePath(randomName());
        m_descriptor = ::open(QFile::encodeName(m_path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && errno == EEXIST) {
            continue;
        }
        if (m_descriptor < 0) {
            const int error = errno;
            m_path.clear();
            throw IOException(systemReason(error));
        }
        ::flock(m_descriptor, LOCK_EX);
        if (pathLeadsTo(m_path, m_descriptor)) {
            break;
        }
        // A start of the program saw the new file before its lock, and removed it.
        ::close(m_descriptor);
    }
    if (status) {
        try {
            takeOverTargetPermissions(*status);
        } catch (const IOException&) {
            removeTemporaryFile();
            throw;
        }
    }
}

ReplacementFile::~ReplacementFile()
{
    removeTemporaryFile();
}

void ReplacementFile::removeTemporaryFile()
{
    if (!m_path.isEmpty() && ::unlink(QFile::encodeName(m_path).constData()) != 0 &&
        errno != ENOENT) {
        DebugLog(QStringLiteral("Could not remove ") + m_path + QStringLiteral(": ") +
                 systemReason(errno));
    }
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
    m_path.clear();
    m_descriptor = -1;
}

void ReplacementFile::write(const QByteArray& bytes)
{
    if (const int error = writeAll(m_descriptor, bytes.constData(), bytes.size())) {
        throw IOException(systemReason(error));
    }
}

void ReplacementFile::commit(const std::function<void()>& afterReplace)
{
    if (m_targetMode) {
        ::fchmod(m_descriptor, *m_targetMode);
    }
    if (::fsync(m_descriptor) != 0) {
        throw IOException(systemReason(errno));
    }
    if (m_writeIntoTarget) {
        writeIntoTarget();
    } else if (std::rename(QFile::encodeName(m_path).constData(),
                           QFile::encodeName(m_target).constData()) == 0) {
        m_path.clear();
    } else {
        throw IOException(systemReason(errno));
    }
    if (afterReplace) {
        afterReplace();
    }
    removeTemporaryFile();
}

void ReplacementFile::writeIntoTarget()
{
    // Not blocking: a pipe put in the target's place since the check has no reader.
    const int target = ::open(QFile::encodeName(m_target).constData(),
                              O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (target < 0) {
        throw IOException(systemReason(errno));
    }
    // From the first byte on, the target may be torn: the whole new content must outlive
    // this run, under a name that the user sees and a start never removes.
    try {
        keepBesideTarget();
    } catch (const IOException&) {
        ::close(target);
        throw;
    }
    const int error = copyOver(m_descriptor, target);
    ::close(target);
    if (error != 0) {
        // The target may hold part of the new content: the whole of it stays for the user.
        const QString kept = m_path;
        m_path.clear();
        throw IOException(
            QStringLiteral("%1. The file was written only in part; the whole new content is "
                           "kept in %2")
                .arg(systemReason(error), kept));
    }
}

void ReplacementFile::keepBesideTarget()
{
    const QString folder = QFileInfo(m_target).path();
    int error = EEXIST;
    for (int number = 1; error == EEXIST && number <= kMostKeptNumbers; ++number) {
        const QString kept = QDir(folder).filePath(keptName(m_target, number));
        error = renameWithoutReplacing(m_path, kept);
        if (error == 0) {
            m_path = kept;
            syncFolder(folder);
            return;
        }
    }
    throw IOException(systemReason(error));
}

void ReplacementFile::takeOverTargetPermissions(const struct stat& status)
{
    // The owner and the group's members would lose the file otherwise. Only root may give a
    // file away, and only a member of a group may give a file to it; where the new file cannot
    // have both, the commit writes into the target itself. A file system that keeps no owners
    // gives the new file the old one's already.
    struct stat made {};
    ::fstat(m_descriptor, &made);
    if ((made.st_uid != status.st_uid || made.st_gid != status.st_gid) &&
        ::fchown(m_descriptor, status.st_uid, status.st_gid) != 0) {
        DebugLog(QStringLiteral("Writing into ") + m_target +
                 QStringLiteral(" itself: a new file cannot have its owner and group: ") +
                 systemReason(errno));
        m_writeIntoTarget = true;
    }
    // The target's ACL, or none where the folder's default gave the new file one. It comes
    // before the mode: a file with an ACL shows its mask as the group bits, so a mode set after
    // it keeps the mask, and the group never holds the mask's rights without the ACL.
    const QByteArray acl = accessAclOf(m_target);
    const int result = acl.isEmpty() ? ::fremovexattr(m_descriptor, kAccessAcl)
                                     : ::fsetxattr(m_descriptor, kAccessAcl, acl.constData(),
                                                   size_t(acl.size()), 0);
    if (result != 0 && errno != ENODATA && errno != ENOTSUP) {
        throw IOException(systemReason(errno));
    }
    m_targetMode = status.st_mode & 07777;
    // Private to the user while it is written (as private as the target, but writable, so
    // a read-only target's copy can be filled); the target's own mode comes with the commit.
    ::fchmod(m_descriptor, (*m_targetMode & 0777) | S_IRUSR | S_IWUSR);
}

QString ReplacementFile::resolvedTarget(const QString& path)
{
    std::error_code error;
    fs::path current = fs::absolute(toPath(path), error);
    for (int hop = 0; hop < kMostLinkHops; ++hop) {
        // Resolves every link of the part that exists; a dangling link stays to follow here.
        const fs::path canonical = fs::weakly_canonical(current, error);
        current = error ? current.lexically_normal() : canonical;
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            break;
        }
        const fs::path link = fs::read_symlink(current, error);
        if (error) {
            break;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return fromPath(current);
}

QString ReplacementFile::keptName(const QString& target, int number)
{
    const QFileInfo info(target);
    QString base = info.completeBaseName();
    QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    if (base.isEmpty()) {
        std::swap(base, suffix); // ".profile" has a suffix only
    }
    const QString mark =
        kKeptMark + (number > 1 ? u' ' + QString::number(number) : QString()) + u')';
    // A suffix that leaves no room for the mark is no type a program knows.
    if (QFile::encodeName(mark + suffix).size() >= kLongestName) {
        base += suffix;
        suffix.clear();
    }
    // Never hidden, also where the suffix moved into the name.
    while (base.startsWith(u'.')) {
        base.remove(0, 1);
    }
    while (!base.isEmpty() && QFile::encodeName(base + mark + suffix).size() > kLongestName) {
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + mark + suffix;
}

void ReplacementFile::removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (isLeftoverName(name)) {
            removeIfUnused(dir.filePath(name));
        }
    }
}

} // namespace base
