/*
 * Exercises the SQLite wrapper through its public calls, each test working on files in a temporary
 * folder of its own. Tests connect to or create a database, run statements and read RowSets back,
 * then check results or thrown exception types and messages. Cases cover Connect refusing missing,
 * directory and garbage paths while accepting an empty file, CreateDatabase failing with
 * IOException, use before connecting, one statement per ExecuteSQL call, case-insensitive column
 * lookup and null reading, parameter binding, and the read-only untrusted connection.
 */
#include "platform/sqlite/SQLiteDatabase.h"
#include "base/Exceptions.h"
#include "platform/sqlite/PreparedStatement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace base;
using namespace platform;

namespace {
// Each test gets a fresh temporary folder, removed with the fixture, so tests can reuse the same
// file names.
class SQLiteDatabaseTest : public ::testing::Test {
protected:
    // Only joins the name onto the folder; nothing is created on disk.
    QString path(const QString& name) const { return QDir(temp.path()).filePath(name); }
    QTemporaryDir temp;
};

// ASSERT_TRUE in a void helper returns from this helper only, so a failed open leaves the calling
// test running without the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and its bytes written out, when `file` leaves scope.
    file.write(bytes);
}
} // namespace

TEST_F(SQLiteDatabaseTest, ConnectNeverCreatesAndRefusesWhatIsNoDatabase)
{
    // make turns the path into one kind of non-database, or leaves it missing; connects says
    // whether Connect must succeed there.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool connects;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, false},
        {"directory", [](const QString& p) { QDir().mkdir(p); }, false},
        {"garbage", [](const QString& p) { writeFile(p, QByteArray(4096, 'x')); }, false},
        {"empty", [](const QString& p) { writeFile(p, {}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + ".sqlite");
        c.make(file);
        SQLiteDatabase db;
        db.setDatabaseFile(file);
        if (c.connects) {
            EXPECT_NO_THROW(db.Connect());
            EXPECT_TRUE(db.IsConnected());
        } else {
            EXPECT_THROW(db.Connect(), DatabaseException);
            EXPECT_FALSE(db.IsConnected());
        }
        // Connect must not create a missing file, unlike CreateDatabase.
        if (QString::fromLatin1(c.name) == u"missing") {
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

TEST_F(SQLiteDatabaseTest, GarbageFileReportsTheEngineMessage)
{
    writeFile(path("g.sqlite"), QByteArray(4096, 'x'));
    SQLiteDatabase db;
    db.setDatabaseFile(path("g.sqlite"));
    try {
        db.Connect();
        FAIL();
    } catch (const DatabaseException& e) {
        // The exception carries SQLite's own message for a file without a database header.
        EXPECT_EQ(e.Message, "file is not a database");
    }
}

TEST_F(SQLiteDatabaseTest, CreateDatabaseMakesTheFileOrThrowsIOException)
{
    SQLiteDatabase db;
    db.setDatabaseFile(path("new.sqlite"));
    db.CreateDatabase();
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(QFile::exists(path("new.sqlite")));

    // A regular file stands where a folder is needed, so the database inside it cannot be made;
    // that surfaces as IOException, not DatabaseException.
    writeFile(path("afile"), "x");
    SQLiteDatabase bad;
    bad.setDatabaseFile(path("afile/inside.sqlite"));
    EXPECT_THROW(bad.CreateDatabase(), IOException);
}

TEST_F(SQLiteDatabaseTest, StatementsOnUnconnectedDatabaseThrow)
{
    SQLiteDatabase db;
    try {
        db.SelectSQL("SELECT 1");
        FAIL();
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.Message, "database is not connected");
    }
    EXPECT_THROW(db.ExecuteSQL("CREATE TABLE t (a)"), DatabaseException);
}

TEST_F(SQLiteDatabaseTest, ExecuteRunsExactlyOneStatement)
{
    SQLiteDatabase db;
    db.setDatabaseFile(path("one.sqlite"));
    db.CreateDatabase();
    // Trailing whitespace and one closing semicolon after a single statement are accepted.
    db.ExecuteSQL("CREATE TABLE t (a TEXT);  \n");
    db.ExecuteSQL("INSERT INTO t (a) VALUES ('x');");
    // A second statement makes the call throw, and the count of 1 below shows the 'y' row was not
    // kept either.
    EXPECT_THROW(db.ExecuteSQL("INSERT INTO t (a) VALUES ('y'); DROP TABLE t"), DatabaseException);
    // Column names match without regard to case: the alias n is read as "N".
    EXPECT_EQ(db.SelectSQL("SELECT count(*) AS n FROM t").RowAt(0).Column("N").IntegerValue(), 1);
}

TEST_F(SQLiteDatabaseTest, RowsReadNullAsEmptyAndUnknownColumnsThrow)
{
    SQLiteDatabase db;
    db.setDatabaseFile(path("rows.sqlite"));
    db.CreateDatabase();
    db.ExecuteSQL("CREATE TABLE t (name TEXT, servings INTEGER)");
    // Text with an accented letter and both kinds of quote goes in through binding unchanged; an
    // empty QVariant binds SQL NULL.
    db.ExecuteSQL("INSERT INTO t VALUES (?, ?)",
                  {QString::fromUtf8("Saut\xc3\xa9 ' \""), QVariant()});
    db.ExecuteSQL("INSERT INTO t VALUES (?, ?)", {"b", 4});
    const RowSet rows = db.SelectSQL("SELECT name, servings FROM t ORDER BY name");
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.RowAt(0).Column("NAME").StringValue(), QString::fromUtf8("Saut\xc3\xa9 ' \""));
    // A NULL reads as null, as an empty string and as 0.
    EXPECT_TRUE(rows.RowAt(0).Column("servings").IsNull());
    EXPECT_EQ(rows.RowAt(0).Column("servings").StringValue(), "");
    EXPECT_EQ(rows.RowAt(0).Column("servings").IntegerValue(), 0);
    EXPECT_EQ(rows.RowAt(1).Column("servings").StringValue(), "4");
    // A leading U+FEFF is part of a column's name.
    const RowSet marked = db.SelectSQL("SELECT 1 AS \"" + QString(QChar(0xFEFF)) + "n\", 2 AS n");
    EXPECT_EQ(marked.RowAt(0).Column("N").IntegerValue(), 2);
    try {
        rows.RowAt(0).Column("nope");
        FAIL();
    } catch (const InvalidArgumentException& e) {
        EXPECT_EQ(e.Message, "Column not found: nope");
    }
}

TEST_F(SQLiteDatabaseTest, PreparedStatementBindsKindsAndNull)
{
    SQLiteDatabase db;
    db.setDatabaseFile(path("bind.sqlite"));
    db.CreateDatabase();
    db.ExecuteSQL("CREATE TABLE t (a, b, c, d)");
    PreparedStatement insert = db.Prepare("INSERT INTO t VALUES (?, ?, ?, ?)");
    // Binds a null, 2^40 (1099511627776, beyond 32 bits), a double and SQL-shaped text, which is
    // stored as plain text and drops nothing.
    insert.bindAll({QVariant(), qint64(1) << 40, 2.5, "'); DROP TABLE t; --"});
    insert.ExecuteSQL();
    const RowSet rows = db.SelectSQL("SELECT typeof(a) AS ta, b, c, d FROM t");
    EXPECT_EQ(rows.RowAt(0).Column("ta").StringValue(), "null");
    EXPECT_EQ(rows.RowAt(0).Column("b").IntegerValue(), qint64(1) << 40);
    EXPECT_EQ(rows.RowAt(0).Column("c").StringValue(), "2.5");
    EXPECT_EQ(rows.RowAt(0).Column("d").StringValue(), "'); DROP TABLE t; --");
    // The first row inserted into a new table has rowid 1.
    EXPECT_EQ(db.LastRowID(), 1);
}

TEST_F(SQLiteDatabaseTest, UntrustedConnectionIsReadOnly)
{
    {
        SQLiteDatabase db;
        db.setDatabaseFile(path("in.sqlite"));
        db.CreateDatabase();
        db.ExecuteSQL("CREATE TABLE t (a)");
    }
    SQLiteDatabase db;
    db.setDatabaseFile(path("in.sqlite"));
    db.connectReadOnlyUntrusted();
    EXPECT_THROW(db.ExecuteSQL("INSERT INTO t VALUES (1)"), DatabaseException);
}
