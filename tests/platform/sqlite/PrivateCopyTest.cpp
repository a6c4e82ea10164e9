/*
 * Tests SQLiteDatabase::connectPrivateCopy on a WAL file left with the -shm of a gone program, in
 * a folder only its owner may write. A child process reads the row through a private copy, as the
 * owner and, under root, as nobody. The folder's files and bytes must then be unchanged. The
 * fixture points TMPDIR at a sticky, world-writable folder, so a child acting as nobody can place
 * its copy.
 */
#include "platform/sqlite/PrivateCopy.h"

#include "base/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::SQLiteDatabase;

namespace {
// Private copies go to a temporary folder of the test's own, which every user may write.
class PrivateCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = qgetenv("TMPDIR");
        ::chmod(QFile::encodeName(m_tmp.path()).constData(), 01777);
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }

private:
    QTemporaryDir m_tmp;
    QByteArray m_previous;
};

// Each file of the folder with its bytes.
QStringList folderState(const QString& folder)
{
    QStringList state;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // Bytes are listed in hex, so a changed byte shows as well as an added or removed file.
        state << name + u' ' + QString::fromLatin1(fileBytes(folder + u'/' + name).toHex());
    }
    return state;
}

void becomeNobody()
{
    // Groups change before the user id, since once the process is nobody it may no longer change
    // them. Exit code 3 keeps this failure apart from the reader's 1 and 2.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
        _exit(3);
    }
}

// A file in WAL mode that its last connection closed, with the -shm of a program that has
// gone, in a folder that only its owner may write.
QString staleSharedMemoryFile(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString path = folder + QStringLiteral("/wal.sqlite");
    QByteArray shm;
    {
        SQLiteDatabase writer;
        writer.setDatabaseFile(path);
        writer.CreateDatabase();
        writer.SelectSQL(QStringLiteral("PRAGMA journal_mode=WAL"));
        writer.ExecuteSQL(QStringLiteral("CREATE TABLE t (x)"));
        writer.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES ('kept')"));
        // Captured while the writer is open and written back after it closes, so the -shm belongs
        // to no live connection.
        shm = fileBytes(path + QStringLiteral("-shm"));
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    writeBytes(path + QStringLiteral("-shm"), shm);
    return path;
}

// The value of the file's one row, read from a private copy.
QString readThroughCopy(const QString& path)
{
    SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.connectPrivateCopy();
    return file.SelectSQL(QStringLiteral("SELECT x FROM t")).RowAt(0).ColumnAt(0).StringValue();
}
} // namespace

TEST_F(PrivateCopyTest, AStaleSharedMemoryFileIsReadWithoutWritingBesideIt)
{
    const bool root = ::geteuid() == 0;
    // The owner case always runs; the nobody case needs root.
    for (const bool asNobody : {false, true}) {
        SCOPED_TRACE(asNobody ? "by a user who may not write the folder" : "by its owner");
        if (asNobody && !root) {
            continue;
        }
        const QTemporaryDir folder;
        const QString path = staleSharedMemoryFile(folder.path());
        const QStringList before = folderState(folder.path());
        ChildProcess reader([&] {
            if (asNobody) {
                becomeNobody();
            }
            try {
                _exit(readThroughCopy(path) == QLatin1String("kept") ? 0 : 1);
            } catch (const base::RuntimeException& e) {
                std::fprintf(stderr, "%s\n", e.what());
                _exit(2);
            }
        });
        EXPECT_EQ(reader.wait(), 0);
        // Reading left the folder as it was: no -wal, no rewritten -shm, no new file.
        EXPECT_EQ(folderState(folder.path()), before);
    }
    if (!root) {
        GTEST_SKIP() << "read as the file's owner only: acting as another user needs root";
    }
}
