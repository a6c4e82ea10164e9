#include "platform/sqlite/DatabaseSnapshot.h"
#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace base;
using namespace platform;

namespace {
class DatabaseSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.setDatabaseFile(QDir(folder.path()).filePath(QStringLiteral("source.sqlite")));
        source.CreateDatabase();
        source.Connect();
        source.ExecuteSQL(QStringLiteral("CREATE TABLE t (x)"));
        source.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(64 * 1024, u'x')});
        writeBytes(target(), "earlier");
    }
    QString target() const { return QDir(folder.path()).filePath(QStringLiteral("copy.sqlite")); }
    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder;
    SQLiteDatabase source;
};
} // namespace

TEST_F(DatabaseSnapshotTest, OnlyACommittedCompleteCopyReplacesTheTarget)
{
    const QString link = QDir(folder.path()).filePath(QStringLiteral("link.sqlite"));
    ASSERT_TRUE(QFile::link(target(), link));
    const QStringList before = entries();
    {
        DatabaseSnapshot dropped(source, link);
        EXPECT_EQ(entries().size(), before.size() + 1);
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(fileBytes(target()), "earlier");

    DatabaseSnapshot(source, link).commit();
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    SQLiteDatabase copy;
    copy.setDatabaseFile(target());
    copy.Connect();
    EXPECT_EQ(copy.SelectSQL(QStringLiteral("SELECT length(x) FROM t"))
                  .RowAt(0)
                  .ColumnAt(0)
                  .IntegerValue(),
              64 * 1024);
}

TEST_F(DatabaseSnapshotTest, AFailedCopyTellsWhyAndLeavesNothing)
{
    const QStringList before = entries();
    try {
        const FileSizeLimit limit(16 * 1024);
        DatabaseSnapshot(source, target()).commit();
        ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message, FileSizeLimit::reason());
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(fileBytes(target()), "earlier");

    source.Close();
    EXPECT_THROW(DatabaseSnapshot(source, target()), DatabaseException);
    EXPECT_EQ(entries(), before);
}
