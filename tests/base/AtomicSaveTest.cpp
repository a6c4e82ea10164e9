/*
 * Tests base::saveAtomically on a new file, an existing file, links within and across folders, a
 * dangling link, a 250-byte name, a link onto another file system, and failures. Each case checks
 * the bytes where they must land and whether the chosen path is still a link. It also compares
 * folder listings, so a leftover temporary file shows up as an extra entry. Two temporary folders,
 * a and b, let links point from one folder into another.
 */
#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Hidden and system entries are listed too, sorted by name, so a leftover of any name is caught.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder on another file system than the temporary folder, when the machine has one.
QString otherFileSystemFolder(const QString& near)
{
    // /dev/shm is returned only when it exists and its st_dev differs from the one `near` is on;
    // otherwise the result is empty and the caller skips.
    struct stat here {};
    struct stat there {};
    if (::stat(QFile::encodeName(near).constData(), &here) != 0 ||
        ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        return {};
    }
    return QStringLiteral("/dev/shm");
}

class AtomicSaveTest : public ::testing::Test {
protected:
    QString inA(const QString& name) const { return QDir(a.path()).filePath(name); }
    QString inB(const QString& name) const { return QDir(b.path()).filePath(name); }
    QTemporaryDir a;
    QTemporaryDir b;
};
} // namespace

TEST_F(AtomicSaveTest, EveryTargetGetsTheBytesAndNoTemporaryFileStays)
{
    // 245 'n's plus ".html" make a 250-byte name, close to the usual 255-byte limit, so any longer
    // name built from it would not fit.
    const QString longName = QString(245, u'n') + QStringLiteral(".html");
    const struct {
        const char* label;
        QString path; // what the user chose
        QString file; // where the bytes must land
        std::function<void()> make;
    } cases[] = {
        {"new file", inA("new.txt"), inA("new.txt"), [] {}},
        {"earlier file", inA("old.txt"), inA("old.txt"),
         [&] { writeBytes(inA("old.txt"), "old"); }},
        {"link to a file", inA("link.txt"), inA("old.txt"),
         [&] { QFile::link(inA("old.txt"), inA("link.txt")); }},
        {"link into another folder", inA("away.txt"), inB("there.txt"),
         [&] {
             writeBytes(inB("there.txt"), "old");
             QFile::link(inB("there.txt"), inA("away.txt"));
         }},
        {"dangling link into another folder", inA("dangling.txt"), inB("later.txt"),
         [&] { QFile::link(inB("later.txt"), inA("dangling.txt")); }},
        {"250-byte name", inA(longName), inA(longName), [] {}},
    };
    // The cases share folders a and b and run in order; "link to a file" points at the old.txt
    // that "earlier file" made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        // The expected listing of a is what was there before plus the chosen name.
        // removeDuplicates covers a name that already existed.
        const QStringList inFolderA = entries(a.path()) + QStringList{QFileInfo(c.path).fileName()};
        base::saveAtomically(c.path, c.label);
        EXPECT_EQ(fileBytes(c.file), c.label);
        // The path is a link exactly when the bytes belong elsewhere, so a save must write through
        // a link and not replace it.
        EXPECT_EQ(QFileInfo(c.path).isSymLink(), c.path != c.file);
        QStringList expectedA = inFolderA;
        expectedA.removeDuplicates();
        expectedA.sort();
        EXPECT_EQ(entries(a.path()), expectedA);
        // Folder b may hold a link's target, so only the absence of a ".tmp" leftover is checked
        // there.
        for (const QString& name : entries(b.path())) {
            EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
        }
    }
    // Confirms the name really took 250 UTF-8 bytes.
    EXPECT_EQ(QFileInfo(inA(longName)).fileName().toUtf8().size(), 250);
}

TEST_F(AtomicSaveTest, ALinkToAnotherFileSystemStaysALink)
{
    const QString other = otherFileSystemFolder(a.path());
    if (other.isEmpty()) {
        GTEST_SKIP() << "no second file system";
    }
    // The link's target lies on the other file system, where a file made in folder a cannot be
    // renamed over it.
    QTemporaryDir far(other + QStringLiteral("/pantrelle-test-XXXXXX"));
    const QString target = QDir(far.path()).filePath(QStringLiteral("far.txt"));
    writeBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, inA("near.txt")));
    base::saveAtomically(inA("near.txt"), "new");
    EXPECT_EQ(fileBytes(target), "new");
    EXPECT_TRUE(QFileInfo(inA("near.txt")).isSymLink());
    // Nothing but far.txt remains beside the target.
    EXPECT_EQ(entries(far.path()), QStringList{"far.txt"});
}

TEST_F(AtomicSaveTest, AFailureKeepsTheEarlierFileAndTellsWhy)
{
    const QString path = inA("kept.txt");
    writeBytes(path, "earlier");
    // The mode 0600 set here is checked again after a later successful save.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    try {
        // The limit lasts for this scope, and the 12-byte content must fail with its reason as the
        // message.
        const FileSizeLimit limit(4);
        base::saveAtomically(path, "far too long");
        ADD_FAILURE() << "no exception";
    } catch (const base::IOException& e) {
        EXPECT_EQ(e.Message, FileSizeLimit::reason());
    }
    // The failed save leaves the earlier bytes and no temporary file.
    EXPECT_EQ(fileBytes(path), "earlier");
    EXPECT_EQ(entries(a.path()), QStringList{"kept.txt"});

    // A successful save after the failure keeps the earlier file's mode.
    base::saveAtomically(path, "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    try {
        // A missing folder yields the system's own error text as the message.
        base::saveAtomically(inA("no folder/x.txt"), "x");
        ADD_FAILURE() << "no exception";
    } catch (const base::IOException& e) {
        EXPECT_EQ(e.Message, "No such file or directory");
    }
}
