#include "base/ReplacementFile.h"
#include "support/ChildProcess.h"
#include "support/FileAcl.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using base::ReplacementFile;

TEST(ReplacementFileTest, TheTargetIsTheFileALinkFinallyLeadsTo)
{
    QTemporaryDir temp;
    const QDir folder(QDir(temp.path()).canonicalPath());
    folder.mkpath(QStringLiteral("sub/deeper"));
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    // A chain of links, the last one dangling, some relative.
    QFile::link(QStringLiteral("deeper/end.txt"), at(QStringLiteral("sub/middle")));
    QFile::link(at(QStringLiteral("sub/middle")), at(QStringLiteral("first")));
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
        EXPECT_EQ(aclText(target), before);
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
        const base::ReplacementFile file(target);
        lost += QFile::exists(file.path()) ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
}
