#include "platform/sqlite/DatabaseSnapshot.h"
#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// The header's change counter and the fields after it, which a connection compares at its
// next read to tell whether its cached pages still hold, and the counter they are valid for.
QByteArray counterFields(const QByteArray& file)
{
    return file.mid(24, 16) + file.mid(92, 4);
}

// The file's one row as a connection reads it; empty when it cannot.
QByteArray rowOf(sqlite3* db)
{
    sqlite3_stmt* row = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, "SELECT x FROM t", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW) {
        value = QByteArray(static_cast<const char*>(sqlite3_column_blob(row, 0)),
                           sqlite3_column_bytes(row, 0));
    }
    // The read ends with the statement: the connection then holds no lock.
    sqlite3_finalize(row);
    return value;
}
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

// Another program's connection in rollback mode holds no lock between its reads, and keeps the
// pages it cached while the header's change counter and the fields after it stay the same:
// a copy written into the file must not pass for the old content, even where a copy of the
// same source gave the old file its header.
TEST_F(DatabaseSnapshotTest, AnIdleConnectionReadsTheCopyWrittenIntoItsFile)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file to another user and to save as a third";
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    const QByteArray path = QFile::encodeName(target());
    // An earlier copy of the same source, whose row changed since on the same pages, with the
    // header back as the copy wrote it: a copy of the unchanged source writes the same one.
    QFile::remove(target());
    DatabaseSnapshot(source, target()).commit();
    const QByteArray copied = counterFields(fileBytes(target()));
    {
        SQLiteDatabase earlier;
        earlier.setDatabaseFile(target());
        earlier.Connect();
        earlier.ExecuteSQL(QStringLiteral("UPDATE t SET x = replace(x, 'x', 'y')"));
    }
    QByteArray bytes = fileBytes(target());
    ASSERT_EQ(bytes.mid(28, 12), copied.mid(4, 12)) << "the row moved to other pages";
    bytes.replace(24, 16, copied.first(16)).replace(92, 4, copied.last(4));
    writeBytes(target(), bytes);
    ASSERT_EQ(::chown(path.constData(), kDaemon, kDaemonGroup), 0);
    ::chmod(path.constData(), 0666);

    const QByteArray earlierRow(64 * 1024, 'y');
    const QByteArray copiedRow(64 * 1024, 'x');
    int again[2];
    ASSERT_EQ(::pipe2(again, O_CLOEXEC), 0);
    // Reads the row once, then idles until it is told to read again, and says whether it read
    // the earlier row and then the copy's.
    ChildProcess reader(
        [&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            if (rowOf(db) != earlierRow) {
                _exit(2);
            }
            std::thread([&, db] {
                char byte = 0;
                (void)!::read(again[0], &byte, 1);
                _exit(rowOf(db) == copiedRow ? 0 : 1);
            }).detach();
        },
        ChildProcess::Then::Stay);
    {
        const ActingAs user(kNobody, kNogroup);
        DatabaseSnapshot(source, target()).commit();
    }
    const char byte = 1;
    EXPECT_EQ(::write(again[1], &byte, 1), 1);
    EXPECT_EQ(reader.wait(), 0) << "1: the connection read the earlier content's pages";
    ::close(again[0]);
    ::close(again[1]);
}
