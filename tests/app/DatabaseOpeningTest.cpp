/*
 * Tests first and later openings of the recipe database in the data folder. The cases cover schema
 * and defaults on a first run, nothing added on a later start, each state the folder may already
 * be in, and failures while creating tables or inserting defaults. They also cover waiting out
 * another program's lock and removing stale temporary files. Failures are injected by an SQLite
 * authorizer that an auto extension installs on every connection opened during openDatabase.
 * Expected log lines are derived from RecipeSchema's lookup tables.
 */
#include "AppTest.h"

#include "app/App.h"
#include "base/ReplacementFile.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::RowSet;

namespace {
// What the authorizer refuses while the opening runs.
struct Refusal {
    int action;
    QByteArray table;
};
// A global, because refuse is a plain C callback given no user data; openDatabaseRefusing sets it
// before any connection opens.
Refusal refusal;

int refuse(void*, int action, const char* table, const char*, const char*, const char*)
{
    // Denies only the one action on the one named table. An action that names no table passes.
    return action == refusal.action && table && refusal.table == table ? SQLITE_DENY : SQLITE_OK;
}

class DatabaseOpeningTest : public AppTest {
protected:
    // The first level's name holds U+2011, not an ASCII hyphen, so a folder spelled with the ASCII
    // hyphen is a different folder.
    QString level1() const { return dataPath(QStringLiteral("Orvane\u2011Software")); }
    QString level2() const { return level1() + QStringLiteral("/Pantrelle"); }
    QString dbFile() const { return level2() + QStringLiteral("/Pantrelle.sqlite"); }

    QStringList column(const QString& sql)
    {
        QStringList values;
        for (const auto& row : db().SelectSQL(sql)) {
            values << row.ColumnAt(0).StringValue();
        }
        return values;
    }

    // The opening makes its own connection: refuse on every connection opened meanwhile.
    void openDatabaseRefusing(const Refusal& rule)
    {
        refusal = rule;
        // The unary plus turns the captureless lambda into a function pointer, which
        // sqlite3_auto_extension takes cast to void (*)().
        sqlite3_auto_extension(
            reinterpret_cast<void (*)()>(+[](sqlite3* handle, char**, const void*) -> int {
                sqlite3_set_authorizer(handle, refuse, nullptr);
                return SQLITE_OK;
            }));
        openDatabase();
        // Removing the extension, and the authorizer on the opened handle, lets the test's own
        // later statements run unrefused.
        sqlite3_reset_auto_extension();
        sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
    }

    // One block per lookup table: its created line, one stored line per default, then a count such
    // as "Added 17 of 17 categories".
    static QStringList expectedFirstRunLog()
    {
        QStringList lines;
        for (const RecipeSchema::LookupTable& table : RecipeSchema::lookupTables()) {
            lines << table.createdLine();
            for (const QString& value : table.defaults) {
                lines << table.storedPrefix() + value;
            }
            lines << QStringLiteral("Added %1 of %1%2")
                         .arg(table.defaults.size())
                         .arg(table.summaryWord());
        }
        return lines;
    }
};

} // namespace

TEST_F(DatabaseOpeningTest, FirstRunCreatesSchemaDefaultsAndLogsEveryValue)
{
    openDatabase();

    EXPECT_TRUE(db().IsConnected());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(db().DatabaseFile(), dbFile());
    EXPECT_EQ(log, expectedFirstRunLog());

    QStringList expectedSql;
    for (QString statement : RecipeSchema::createStatements()) {
        // The expected sql column is each create statement without IF NOT EXISTS, which is how the
        // test expects sqlite_master to hold it.
        expectedSql << statement.remove(QStringLiteral(" IF NOT EXISTS"));
    }
    // ORDER BY rowid keeps creation order; sqlite_sequence is left out because SQLite makes it
    // itself.
    EXPECT_EQ(column("SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> "
                     "'sqlite_sequence' ORDER BY rowid"),
              expectedSql);
    EXPECT_EQ(column("SELECT count(*) FROM Recipes"), QStringList{"0"});
    const auto& tables = RecipeSchema::lookupTables();
    EXPECT_EQ(column("SELECT Category FROM Categories ORDER BY id"), tables[0].defaults);
    EXPECT_EQ(column("SELECT \"Cuisine Type\" FROM Cuisine ORDER BY id"), tables[1].defaults);
    EXPECT_EQ(column("SELECT \"Cooking Method\" FROM Method ORDER BY id"), tables[2].defaults);
    EXPECT_EQ(column("SELECT hex(\"Cooking Method\") FROM Method WHERE id = 6"),
              QStringList{"53617574C3A9"});
}

TEST_F(DatabaseOpeningTest, LaterStartKeepsUserRowsAndAddsNothing)
{
    openDatabase();
    // A default is swapped for a differently cased value; a later start must neither restore
    // 'Brunch' nor add rows.
    db().ExecuteSQL("DELETE FROM Categories WHERE Category = 'Brunch'");
    db().ExecuteSQL("INSERT INTO Categories (Category) VALUES ('brunch')");
    // Dropping the database object makes the next openDatabase a fresh start on the existing file.
    App::instance()->db.reset();
    clearLog();

    openDatabase();

    EXPECT_TRUE(db().IsConnected());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    // 17 rows, the same count as after the first run, shows the swap was kept and nothing was
    // added again.
    EXPECT_EQ(column("SELECT count(*) FROM Categories"), QStringList{"17"});
    EXPECT_EQ(column("SELECT count(*) FROM Categories WHERE Category = 'Brunch'"),
              QStringList{"0"});
}

TEST_F(DatabaseOpeningTest, ExistingStatesOfTheDataFolder)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        QString messagePrefix; // empty: no message box
        bool connected;
        bool created;
    };
    // connected says whether the database ends up connected, and created says whether the Recipes
    // table then exists. An empty file, for example, is opened as it is and gets no tables.
    const Case cases[] = {
        {"empty file is used as found",
         [this] {
             QDir().mkpath(level2());
             QFile f(dbFile());
             f.open(QIODevice::WriteOnly);
         },
         {},
         true,
         false},
        {"database file is a directory", [this] { QDir().mkpath(dbFile()); },
         "Database connection error: ", false, false},
        {"second level is a file",
         [this] {
             QDir().mkpath(level1());
             QFile f(level2());
             f.open(QIODevice::WriteOnly);
         },
         "Could not create database: ", false, false},
        {"only the first level exists", [this] { QDir().mkpath(level1()); }, {}, true, true},
        {"ascii hyphen folder is another folder",
         [this] { QDir().mkpath(dataPath("Orvane-Software/Pantrelle/Pantrelle.sqlite")); },
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a fresh fixture and an emptied temporary folder, so no case sees
        // another case's files.
        TearDown();
        SetUp();
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        c.make();
        openDatabase();
        ASSERT_TRUE(App::instance()->db);
        EXPECT_EQ(db().IsConnected(), c.connected);
        if (c.messagePrefix.isEmpty()) {
            EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();
        } else {
            ASSERT_EQ(dialogs->messages.size(), 1);
            EXPECT_TRUE(dialogs->messages[0].startsWith(c.messagePrefix));
        }
        // Tables are checked only on a connected database, since column queries it.
        if (c.connected) {
            const bool hasTables =
                !column("SELECT name FROM sqlite_master WHERE name = 'Recipes'").isEmpty();
            EXPECT_EQ(hasTables, c.created);
        }
    }
}

TEST_F(DatabaseOpeningTest, FolderThatCannotBeMadeLeavesDatabaseUnconnected)
{
    // A plain file where the first folder level belongs keeps the folders from being made.
    QFile blocker(level1());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The failure is thrown out of openDatabase, yet the database object exists, unconnected and
    // with no file.
    EXPECT_ANY_THROW(openDatabase());
    ASSERT_TRUE(App::instance()->db);
    EXPECT_FALSE(db().IsConnected());
    EXPECT_TRUE(db().DatabaseFile().isEmpty());
}

TEST_F(DatabaseOpeningTest, FailedCategoriesTableSkipsItsRowsOnly)
{
    openDatabaseRefusing({SQLITE_CREATE_TABLE, "Categories"});

    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0], "Failed to create Categories table: not authorized");
    EXPECT_EQ(log[0], "Database Error: not authorized");
    // With Categories not created, its default rows are never tried, so no categories line is
    // logged; the other tables are still filled.
    EXPECT_FALSE(log.join('\n').contains("categor"));
    EXPECT_TRUE(log.contains("Added 18 of 18 cuisine types"));
    EXPECT_TRUE(log.contains("Added 23 of 23 cooking methods"));
    EXPECT_TRUE(db().IsConnected());
}

TEST_F(DatabaseOpeningTest, RefusedDefaultValuesAreLoggedAndLeftOut)
{
    // Refusing inserts into Cuisine fails every default there. Each failure is only logged, the
    // count reads 0 of 18, and the other tables are untouched.
    openDatabaseRefusing({SQLITE_INSERT, "Cuisine"});

    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_TRUE(log.contains("Error adding cuisine type 'Italian': not authorized"));
    EXPECT_TRUE(log.contains("Added 0 of 18 cuisine types"));
    EXPECT_TRUE(log.contains("Added 17 of 17 categories"));
    EXPECT_EQ(column("SELECT count(*) FROM Cuisine"), QStringList{"0"});
    EXPECT_TRUE(db().IsConnected());
}

TEST_F(DatabaseOpeningTest, ASaveWaitsOutAnotherProgramsShortReadLock)
{
    openDatabase();
    const QByteArray path = QFile::encodeName(dbFile());
    // Another program reads inside a transaction, so it holds a shared lock until it ends.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Recipes;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::atomic<bool> saved{false};
    std::thread other([&] {
        // It ends its read once the save waits for the lock: a connection without a busy
        // timeout then finds the database reserved.
        sqlite3* probe = nullptr;
        sqlite3_open_v2(path.constData(), &probe, SQLITE_OPEN_READWRITE, nullptr);
        // saved ends the loop if the save finishes without ever making the probe busy.
        while (!saved) {
            if (sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY) {
                break;
            }
            // Undoes a BEGIN IMMEDIATE that took the lock, so the probe itself never holds it
            // against the save.
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
            std::this_thread::yield();
        }
        sqlite3_close(probe);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });

    // Passes only if the save waits for the reader to commit instead of failing at once.
    EXPECT_NO_THROW(db().ExecuteSQL(
        QStringLiteral("INSERT INTO Recipes (Name, Description) VALUES ('Saved', '')")));
    saved = true;
    // The thread commits on reader, so it is joined before reader is closed.
    other.join();
    sqlite3_close(reader);
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM Recipes")), QStringList{"Saved"});
}

TEST_F(DatabaseOpeningTest, AStartRemovesOnlyItsOwnStaleTemporaryFiles)
{
    QDir().mkpath(level2());
    const QDir folder(level2());
    const auto write = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left over");
    };
    // Left by killed runs.
    const QStringList stale{".pantrelle-a1B2c3.tmp", ".pantrelle-zzzzzz.tmp"};
    // The user's, another program's, or not a plain file.
    const QStringList kept{".pantrelle-abc.tmp", ".pantrelle-a1B2c3.tmp.bak",
                           "x.pantrelle-a1B2c3.tmp", "notes.tmp"};
    // Only plain files in the database's own folder named ".pantrelle-", then exactly six letters
    // or digits, then ".tmp" count as stale.
    for (const QString& name : stale + kept) {
        write(folder.filePath(name));
    }
    // The same name one folder up lies outside the database's folder and must stay.
    write(dataPath(".pantrelle-a1B2c3.tmp"));
    ASSERT_TRUE(folder.mkdir(".pantrelle-folder.tmp"));
    ASSERT_TRUE(
        QFile::link(dataPath(".pantrelle-a1B2c3.tmp"), folder.filePath(".pantrelle-link12.tmp")));
    // Still being written by a running program.
    const base::ReplacementFile running(folder.filePath("backup.sqlite"));

    openDatabase();
    EXPECT_TRUE(db().IsConnected());
    // The file of the ReplacementFile still alive is kept, whatever its name.
    QStringList expected =
        kept + QStringList{".pantrelle-folder.tmp", ".pantrelle-link12.tmp",
                           QFileInfo(running.path()).fileName(), "Pantrelle.sqlite"};
    expected.sort();
    EXPECT_EQ(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name),
        expected);
    EXPECT_TRUE(QFile::exists(dataPath(".pantrelle-a1B2c3.tmp")));
    for (const QString& name : stale) {
        EXPECT_TRUE(log.contains("Removed stale temporary file: " + folder.filePath(name)));
    }
}

TEST_F(DatabaseOpeningTest, AStartAlsoCleansBesideTheFileTheDatabaseLinksTo)
{
    const QDir elsewhere(dataPath("elsewhere"));
    QDir().mkpath(elsewhere.path());
    QDir().mkpath(level2());
    const QString target = elsewhere.filePath("Pantrelle.sqlite");
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    // The database path is a link, so a killed run's leftover lies beside the link's target, not
    // beside the link.
    ASSERT_TRUE(QFile::link(target, dbFile()));
    // A restore over a damaged database, killed while its copy was being written.
    const pid_t child = fork();
    // The child creates a ReplacementFile and exits without destroying it, leaving its temporary
    // file behind as a killed run would.
    if (child == 0) {
        new base::ReplacementFile(dbFile());
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    // Exactly one leftover must exist beside the target before the start runs.
    const QStringList killed = elsewhere.entryList({".pantrelle-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(killed.size(), 1);
    const base::ReplacementFile running(dbFile());

    openDatabase();
    // Afterwards only the live replacement's file and the target remain beside it.
    EXPECT_EQ(elsewhere.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QFileInfo(running.path()).fileName(), "Pantrelle.sqlite"}));
    EXPECT_TRUE(log.contains("Removed stale temporary file: " + elsewhere.filePath(killed[0])));
}
