#include "platform/sqlite/ReplacedDatabaseFile.h"

#include "base/ReplacementFile.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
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
