#include "platform/sqlite/ReplacedDatabaseFile.h"

#include "base/Exceptions.h"
#include "base/ReplacementFile.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// A database file whose one row holds the value.
QString databaseFile(const QString& path, const QString& value)
{
    platform::SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.CreateDatabase();
    file.ExecuteSQL(QStringLiteral("CREATE TABLE t (x)"));
    file.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (?)"), {value});
    return path;
}

// Another program's read of the file's row, without waiting for a lock: 0 when it reads the
// value, else non-zero, SQLite's result code where the engine failed.
int readByAnotherProgram(const QString& path, const char* value)
{
    ChildProcess reader([=] {
        sqlite3* db = nullptr;
        sqlite3_stmt* row = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, "SELECT x FROM t", -1, &row, nullptr) != SQLITE_OK ||
            sqlite3_step(row) != SQLITE_ROW) {
            _exit(sqlite3_errcode(db));
        }
        _exit(qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), value) == 0 ? 0
                                                                                              : 1);
    });
    return reader.wait();
}

// How many descriptors of this process have the file open.
int openedHere(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
        count += descriptor.symLinkTarget() == file ? 1 : 0;
    }
    return count;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}
} // namespace

// A connection that has the old file open but idle tells new content written into it by the
// change counter and the schema cookie alone, so the new file's header counts one past the old
// file's in both, and stays valid.
TEST(ReplacedDatabaseFileTest, TheNewFileCountsOnePastTheOldOne)
{
    const QTemporaryDir folder;
    const QString old = folder.filePath("old.sqlite");
    const QString made = folder.filePath("new.sqlite");
    struct Counters {
        quint32 change;
        quint32 cookie;
    };
    const struct {
        const char* label;
        std::optional<Counters> old; // none: no old file
        Counters expected;
    } cases[] = {
        {"counted", Counters{0x01020304, 7}, {0x01020305, 8}},
        {"at the largest counters", Counters{0xffffffff, 0xffffffff}, {0, 0}},
        {"no old file", std::nullopt, {1, 1}},
    };
    const auto withCounters = [](QByteArray bytes, Counters counters) {
        return bytes.replace(24, 4, bigEndian(counters.change))
            .replace(92, 4, bigEndian(counters.change))
            .replace(40, 4, bigEndian(counters.cookie));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(old);
        if (c.old) {
            writeBytes(old, withCounters(fileBytes(databaseFile(old, "old")), *c.old));
        }
        QFile::remove(made);
        const QByteArray content = fileBytes(databaseFile(made, "new"));
        platform::ReplacedDatabaseFile(old).passCountersTo(made);
        EXPECT_EQ(fileBytes(made), withCounters(content, c.expected));
        EXPECT_EQ(readByAnotherProgram(made, "new"), 0);
    }
    writeBytes(made, {});
    platform::ReplacedDatabaseFile(old).passCountersTo(made);
    EXPECT_EQ(fileBytes(made), QByteArray()) << "an empty database has no header to count in";
}

// A user who cannot give a new file the old one's owner writes into the old file, through a
// descriptor of its own: the lock must hold on until the object goes all the same.
TEST(ReplacedDatabaseFileTest, AFileWrittenIntoStaysLockedUntilTheObjectGoes)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user and to save as a third";
    }
    const QTemporaryDir folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    const QString target = databaseFile(folder.filePath("target.sqlite"), "old");
    const QByteArray content = fileBytes(databaseFile(folder.filePath("new.sqlite"), "new"));
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), kDaemon, kDaemonGroup), 0);
    ::chmod(QFile::encodeName(target).constData(), 0666);
    {
        const ActingAs user(kNobody, kNogroup);
        const platform::ReplacedDatabaseFile old(target);
        base::ReplacementFile file(target);
        file.write(content);
        file.commit();
        EXPECT_EQ(readByAnotherProgram(target, "new"), SQLITE_BUSY);
    }
    struct stat status {};
    ::stat(QFile::encodeName(target).constData(), &status);
    EXPECT_EQ(status.st_uid, kDaemon) << "the new content took the file's place";
    EXPECT_EQ(readByAnotherProgram(target, "new"), 0);
}

// A connection in WAL mode runs on the shared memory at the path, whichever file it opened: one
// that starts on a file another program's save put at the path while the lock was awaited is
// kept out by no lock of the file that was awaited, and is refused once that lock is had.
TEST(ReplacedDatabaseFileTest, AConnectionInWalModeThatStartsWhileTheLockIsAwaitedIsRefused)
{
    const QTemporaryDir folder;
    const QString path = databaseFile(folder.filePath("target.sqlite"), "old");
    const QByteArray file = QFile::encodeName(path);
    const QByteArray saved =
        QFile::encodeName(databaseFile(folder.filePath("saved.sqlite"), "new"));
    sqlite3* db = nullptr;
    sqlite3_open(saved.constData(), &db);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The other program's writer holds the file while it commits.
    const int descriptor = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    std::optional<platform::SqliteFileLock> writer(std::in_place, descriptor,
                                                   platform::SqliteFileLock::Kind::Exclusive);
    QString refusal;
    std::thread replacing([&] {
        try {
            const platform::ReplacedDatabaseFile replaced(path);
        } catch (const base::DatabaseException& e) {
            refusal = e.Message;
        }
    });
    // It opens the file once it found no shared memory in use, and then awaits the lock.
    const bool awaiting = QTest::qWaitFor([&] { return openedHere(path) == 2; }, 2000);
    EXPECT_EQ(::rename(saved.constData(), file.constData()), 0);
    const ChildProcess connection(
        [&] {
            sqlite3* other = nullptr;
            sqlite3_stmt* row = nullptr;
            sqlite3_open_v2(file.constData(), &other, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_prepare_v2(other, "SELECT x FROM t", -1, &row, nullptr);
            if (sqlite3_step(row) != SQLITE_ROW) {
                _exit(1);
            }
            sqlite3_finalize(row);
        },
        ChildProcess::Then::Stay);
    writer.reset();
    replacing.join();
    ::close(descriptor);
    ASSERT_TRUE(awaiting);
    EXPECT_EQ(refusal, QStringLiteral("database is locked"));
}
