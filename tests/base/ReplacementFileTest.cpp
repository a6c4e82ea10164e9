/*
 * Tests base::ReplacementFile, which is built for a target path, filled with write and put in
 * place by commit, together with its static helpers resolvedTarget, keptName and removeLeftovers.
 * The checks cover how chains of links are followed, the file's mode and ACL while it is written
 * and after commit, and keeping another user's owner whether root or nobody saves. They also cover
 * keeping the whole new content beside the target when writing into it fails, naming that kept
 * copy within 255 bytes, and that removeLeftovers running in another process never takes a file a
 * ReplacementFile has just made.
 */
#include "base/ReplacementFile.h"
#include "base/Exceptions.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileAcl.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using base::ReplacementFile;

TEST(ReplacementFileTest, TheTargetIsTheFileALinkFinallyLeadsTo)
{
    QTemporaryDir temp;
    // The canonical path makes the expected paths comparable with resolved ones even if the
    // temporary folder lies behind a link.
    const QDir folder(QDir(temp.path()).canonicalPath());
    folder.mkpath(QStringLiteral("sub/deeper"));
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    // A chain of links, the last one dangling, some relative.
    QFile::link(QStringLiteral("deeper/end.txt"), at(QStringLiteral("sub/middle")));
    // first leads to sub/middle, which leads to deeper/end.txt relative to sub. end.txt does not
    // exist, so resolution must go on past a dangling last link.
    QFile::link(at(QStringLiteral("sub/middle")), at(QStringLiteral("first")));
    // loop-a and loop-b point at each other.
    QFile::link(QStringLiteral("loop-b"), at(QStringLiteral("loop-a")));
    QFile::link(QStringLiteral("loop-a"), at(QStringLiteral("loop-b")));
    const struct {
        QString path;
        QString resolved;
    } cases[] = {
        {at(QStringLiteral("plain.txt")), at(QStringLiteral("plain.txt"))},
        {at(QStringLiteral("sub/deeper/../../plain.txt")), at(QStringLiteral("plain.txt"))},
        {at(QStringLiteral("first")), at(QStringLiteral("sub/deeper/end.txt"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplacementFile::resolvedTarget(c.path), c.resolved) << c.path.toStdString();
    }
    // A loop of links ends; the save then fails on it as the system says.
    EXPECT_FALSE(ReplacementFile::resolvedTarget(at(QStringLiteral("loop-a"))).isEmpty());
}

TEST(ReplacementFileTest, WhileWrittenTheNewFileIsAsPrivateAsTheTargetButOpenToItsWriter)
{
    QTemporaryDir temp;
    const QString target = QDir(temp.path()).filePath(QStringLiteral("target"));
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    };
    // With the target at 0200 the owner may only write, yet the file is 0600 while written so it
    // can be opened to read as well. After commit, the target's own mode holds again.
    const struct {
        mode_t target;
        mode_t whileWritten; // SQLite opens the copy by its name to read and write it
    } cases[] = {{0600, 0600}, {0640, 0640}, {0200, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        writeBytes(target, "old");
        ::chmod(QFile::encodeName(target).constData(), c.target);
        ReplacementFile file(target);
        EXPECT_EQ(modeOf(file.path()), c.whileWritten);
        file.write("new");
        file.commit();
        EXPECT_EQ(modeOf(target), c.target);
        ::chmod(QFile::encodeName(target).constData(), 0600);
    }
}

TEST(ReplacementFileTest, TheNewFileHasTheTargetsAclNotTheFoldersDefault)
{
    QTemporaryDir temp;
    const QString target = QDir(temp.path()).filePath(QStringLiteral("target"));
    // Every file made in the folder from now on would give daemon read and write.
    const QString refused = setfacl({"-d", "-m", "u:daemon:rw", temp.path()});
    if (!refused.isEmpty()) {
        GTEST_SKIP() << "the temporary folder keeps no ACLs: " << refused.toStdString();
    }
    // "-b" strips the target to its mode bits, and "u:daemon:r" gives it an entry unlike the
    // folder default, so each case shows whether the default crept in.
    const struct {
        const char* label;
        QStringList acl; // what setfacl does to the target
    } cases[] = {
        {"none", {"-b"}},
        {"its own", {"-m", "u:daemon:r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(target, "old");
        ASSERT_EQ(setfacl(c.acl + QStringList{target}), QString());
        const QString before = aclText(target);
        ReplacementFile file(target);
        file.write("new");
        file.commit();
        // An unchanged ACL text means the new file took the target's ACL and not the folder
        // default.
        EXPECT_EQ(aclText(target), before);
    }
}

namespace {
// A file of daemon's that every user may write, in a folder where every user may make files.
class ReplacementOfAnotherUsersFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Giving the file to daemon and acting as nobody both need root, so other users skip these
        // tests.
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to give a file to another user and to save as a third";
        }
        ::chmod(QFile::encodeName(temp.path()).constData(), 0777);
        writeBytes(target, "old");
        ::chown(QFile::encodeName(target).constData(), kDaemon, kDaemonGroup);
        ::chmod(QFile::encodeName(target).constData(), 0666);
    }
    struct stat status() const
    {
        struct stat status {};
        ::stat(QFile::encodeName(target).constData(), &status);
        return status;
    }

    QTemporaryDir temp;
    const QString target = temp.filePath("target");
};
} // namespace

TEST_F(ReplacementOfAnotherUsersFile, KeepsItsOwnerWhoeverSaves)
{
    const struct {
        const char* label;
        std::optional<uid_t> user; // none: root
    } savers[] = {{"root", std::nullopt}, {"nobody", kNobody}};
    // Whether root or nobody saves, the file must keep owner daemon and mode 0666, and no other
    // file may remain.
    for (const auto& saver : savers) {
        SCOPED_TRACE(saver.label);
        {
            // For root no ActingAs is made. The inner braces end the acting and the
            // ReplacementFile before the checks.
            std::optional<ActingAs> user;
            if (saver.user) {
                user.emplace(*saver.user, kNogroup);
            }
            ReplacementFile file(target);
            file.write("new");
            file.commit();
        }
        EXPECT_EQ(fileBytes(target), "new");
        EXPECT_EQ(status().st_uid, kDaemon);
        EXPECT_EQ(status().st_gid, kDaemonGroup);
        EXPECT_EQ(status().st_mode & 07777, 0666u);
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target"});
    }
}

// A user who cannot give the new file the target's owner writes into the target itself; a
// failure there must not lose the new content, which lies beside the target under a name that
// the user sees and a start leaves alone.
TEST_F(ReplacementOfAnotherUsersFile, AFailedWriteIntoItKeepsTheWholeNewContent)
{
    // 4096 bytes against a 512-byte limit make the write into the target stop partway.
    const QByteArray content(4096, 'n');
    // "target (new copy)" already belongs to the user, so the kept copy must take number 2 and
    // leave that file alone.
    const QString kept = temp.filePath("target (new copy 2)");
    writeBytes(temp.filePath("target (new copy)"), "the user's own file");
    QString message;
    {
        const ActingAs user(kNobody, kNogroup);
        ReplacementFile file(target);
        file.write(content);
        // The limit starts after write, so only the writing done by commit is cut short.
        const FileSizeLimit limit(512);
        try {
            file.commit();
        } catch (const base::IOException& e) {
            message = e.Message;
        }
    }
    // A start's cleanup must not remove the kept copy.
    ReplacementFile::removeLeftovers(temp.path());
    EXPECT_EQ(message.toStdString(),
              (FileSizeLimit::reason() +
               ". The file was written only in part; the whole new content is kept in " + kept)
                  .toStdString());
    EXPECT_EQ(fileBytes(kept), content);
    EXPECT_EQ(fileBytes(temp.filePath("target (new copy)")), "the user's own file");
    EXPECT_EQ(status().st_uid, kDaemon);
}

TEST(ReplacementFileTest, AKeptCopyIsNamedForTheUserWithinTheSystemsLimit)
{
    // 251 'l's plus ".pdf" fill 255 bytes, so adding " (new copy)" costs 11 'l's and keeps the
    // name at 255. Leading dots go, and only the last extension stays after the marker.
    const QString longest(255 - 4, u'l');
    const QString emoji = QStringLiteral("\U0001F35C");
    const struct {
        QString target;
        int number;
        QString kept;
    } cases[] = {
        {"Recipes.sqlite", 1, "Recipes (new copy).sqlite"},
        {"Recipes.sqlite", 3, "Recipes (new copy 3).sqlite"},
        {"soup.tar.gz", 1, "soup.tar (new copy).gz"},
        {"notes", 1, "notes (new copy)"},
        {".hidden.sqlite", 1, "hidden (new copy).sqlite"},
        {".profile", 1, "profile (new copy)"},
        {longest + ".pdf", 1, QString(255 - 4 - 11, u'l') + " (new copy).pdf"},
        {"a." + longest, 1, "a." + QString(255 - 2 - 11, u'l') + " (new copy)"},
        {".." + QString(250, u'a'), 1, QString(255 - 11, u'a') + " (new copy)"},
        // Four bytes too many: a character that takes two units goes whole.
        {"a" + QString(60, u' ').replace(u' ', emoji) + ".sqlite", 1,
         "a" + QString(59, u' ').replace(u' ', emoji) + " (new copy).sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(ReplacementFile::keptName(c.target, c.number), c.kept);
    }
}

TEST(ReplacementFileTest, AStartNeverTakesAFileBetweenItsMakingAndItsLock)
{
    QTemporaryDir temp;
    const QString target = temp.filePath("backup.sqlite");
    // Another copy of the program starting again and again.
    const ChildProcess starts([&] {
        for (;;) {
            base::ReplacementFile::removeLeftovers(temp.path());
        }
    });
    int lost = 0;
    for (int i = 0; i < 5000; ++i) {
        // A file already gone right after construction counts as lost; 5000 tries give the race
        // room to show.
        const base::ReplacementFile file(target);
        lost += QFile::exists(file.path()) ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
}
