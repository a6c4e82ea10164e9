/*
 * Tests PrivateFolder, a per-run folder under TMPDIR whose name starts pantrelle-copy-. It also
 * tests removeLeftovers, which a starting run calls to clear folders of killed runs. The fixture
 * points TMPDIR at a temporary folder, so entries lists only what the tests make.
 */
#include "platform/sqlite/PrivateFolder.h"

#include "base/Exceptions.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The system's temporary folder, for the test's own use.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }
    QStringList entries() const
    {
        return QDir(m_tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    }
    QString path(const QString& name) const { return m_tmp.filePath(name); }

private:
    QTemporaryDir m_tmp;
    QByteArray m_previous;
};
} // namespace

TEST_F(PrivateFolderTest, AStartRemovesOnlyTheFoldersThatKilledRunsLeft)
{
    // A run killed while it held its folder, with a private copy in it.
    const pid_t child = fork();
    if (child == 0) {
        // Never deleted, and the child leaves through _exit, so no destructor removes the folder,
        // as in a killed run.
        const auto* folder = new platform::PrivateFolder;
        QFile copy(folder->filePath("copy.sqlite"));
        (void)copy.open(QIODevice::WriteOnly);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    ASSERT_EQ(entries().size(), 1);
    const QString killed = entries().first();
    EXPECT_TRUE(killed.startsWith("pantrelle-copy-"));

    const platform::PrivateFolder running;
    // A differently cased prefix, a folder and a plain file starting pantrelle-copy-, and a link
    // below must all survive.
    const QStringList others{"Pantrelle-abc123", "pantrelle-copy-abc", "pantrelle-copy-file12"};
    ASSERT_TRUE(QDir().mkpath(path(others[0])));
    ASSERT_TRUE(QDir().mkpath(path(others[1])));
    QFile file(path(others[2]));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A link in the folder's pattern to a folder elsewhere.
    ASSERT_TRUE(QFile::link(path(others[0]), path("pantrelle-copy-link12")));
    QStringList kept = entries();
    kept.removeOne(killed);

    platform::PrivateFolder::removeLeftovers();
    EXPECT_EQ(entries(), kept);
    // The running folder, the three others and the link.
    EXPECT_EQ(kept.size(), 5);
}

TEST_F(PrivateFolderTest, AStartNeverTakesAFolderBetweenItsMakingAndItsLock)
{
    // Another copy of the program starting again and again.
    const ChildProcess starts([&] {
        for (;;) {
            platform::PrivateFolder::removeLeftovers();
        }
    });
    int lost = 0;
    // Each folder must be made, locked and take a file while another process keeps clearing
    // leftovers. A failed open or a constructor exception counts as lost.
    for (int i = 0; i < 5000; ++i) {
        try {
            const platform::PrivateFolder folder;
            QFile copy(folder.filePath("copy.sqlite"));
            lost += copy.open(QIODevice::WriteOnly) ? 0 : 1;
        } catch (const base::DatabaseException&) {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0);
}
