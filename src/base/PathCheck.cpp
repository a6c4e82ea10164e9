/*
 * Compares the device and inode numbers that stat gives for the path and fstat gives for the
 * descriptor. Either call failing gives false.
 */
#include "base/PathCheck.h"

#include <QFile>
#include <sys/stat.h>

namespace base {

bool pathLeadsTo(const QString& path, int descriptor)
{
    struct stat atPath {};
    struct stat open {};
    return ::stat(QFile::encodeName(path).constData(), &atPath) == 0 &&
           ::fstat(descriptor, &open) == 0 && atPath.st_dev == open.st_dev &&
           atPath.st_ino == open.st_ino;
}

} // namespace base
