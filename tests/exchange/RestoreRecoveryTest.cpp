/*
 * Checks that restoring from an exchange file recovers the recipe database in place. A forked
 * child can hold a read transaction on the database file, so a restore meets another process's
 * lock. A fixture damages the file's bytes and asks a fresh connection whether the file can still
 * be read. Each damage case is restored from the same sound file, after which the app's
 * connection, the file's rows, its integrity and the data folder's listing are compared. A second
 * test restores UTF-16 files while a second connection stays open and must see the new contents.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "base/Exceptions.h"
#include "browser/MainWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"
#include "store/RecipeSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kRestored = QStringLiteral("Restore is complete. Please restart program.");

// Another program reading the database in a transaction, until it is killed. Its lock is
// its own, so the test may open and close the file meanwhile.
pid_t holdReadLock(const QString& path)
{
    // The pipe lets the child report that its transaction has begun, so the caller never goes on
    // before the lock exists.
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Inside the open transaction the SELECT leaves a shared lock on the file, which lasts
        // until the child dies, since it never commits.
        sqlite3_exec(db, "BEGIN; SELECT count(*) FROM Recipes;", nullptr, nullptr, nullptr);
        const char done = 1;
        (void)!write(ready[1], &done, 1);
        // pause() waits for a signal and the caller sends SIGKILL; should pause() ever return,
        // _exit ends the child without running the exit handlers it inherited from the test
        // process.
        pause();
        _exit(0);
    }
    // Blocks until the child's byte arrives; both pipe ends are then closed in the parent, since
    // nothing more is sent.
    char done = 0;
    EXPECT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    close(ready[1]);
    return child;
}

// Restore is how a user recovers: over a database that cannot be read, and from a file that
// other tools wrote.
class RestoreRecoveryTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A row that the restore source lacks, so a restore that kept the old data fails the row
        // comparison.
        insertRecipe("Before");
    }
    void damageDatabase(const std::function<void(QByteArray&)>& damage)
    {
        // The whole file is read, changed in memory and written back over the database path, so
        // the caller must close the app's connection first.
        QByteArray bytes = databaseBytes();
        damage(bytes);
        writeBytes(App::databasePath(), bytes);
    }
    bool databaseReadable()
    {
        // A separate connection, so the check does not depend on the app's own; a throw from
        // Connect and any non-empty integrity report both count as unreadable.
        platform::SQLiteDatabase file;
        file.setDatabaseFile(App::databasePath());
        try {
            file.Connect();
            return file.integrityProblem().isEmpty();
        } catch (const base::DatabaseException&) {
            return false;
        }
    }
    QStringList dataFolderEntries()
    {
        // Hidden files are listed too, so a journal or temporary file left next to the database
        // shows up as an extra entry.
        return QDir(QFileInfo(App::databasePath()).path()).entryList(QDir::Files | QDir::Hidden);
    }
};
} // namespace

TEST_F(RestoreRecoveryTest, RestoreReplacesADatabaseThatCannotBeRead)
{
    const QString sound = makeExchangeFile(
        "sound.sqlite", {"INSERT INTO Recipes (Name, Description) VALUES ('Rescued', '')"});
    struct Case {
        const char* label;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"a random header",
         [](QByteArray& bytes) {
             for (int i = 0; i < 100; ++i) {
                 bytes[i] = char(i * 37 + 11);
             }
         }},
        {"a zeroed first sector",
         [](QByteArray& bytes) { bytes.replace(0, 512, QByteArray(512, 0)); }},
        {"a damaged schema page",
         [](QByteArray& bytes) { bytes.replace(100, 3996, QByteArray(3996, '\xa5')); }},
        {"a file cut to 50 bytes", [](QByteArray& bytes) { bytes.truncate(50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The app's connection is closed before each damage so no open handle sees the rewrite;
        // restoreFrom must connect again, as the IsConnected check shows.
        db().Close();
        damageDatabase(c.damage);
        // Without this guard, a damage that SQLite tolerated would let the case pass without
        // testing recovery.
        ASSERT_FALSE(databaseReadable());
        dialogs->messages.clear();
        restoreFrom(sound);
        EXPECT_EQ(dialogs->messages, QStringList{kRestored});
        EXPECT_TRUE(db().IsConnected());
        EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
        // Equality with the source's rows also proves that the "Before" row from SetUp is gone.
        EXPECT_EQ(databaseRows(App::databasePath()), databaseRows(sound));
        // Only the database's own name may remain, so the restore leaves no side files.
        EXPECT_EQ(dataFolderEntries(), QStringList{QFileInfo(App::databasePath()).fileName()});
    }

    // Another program's lock holds off the restore, damaged database or not.
    db().Close();
    // The child takes its read lock on the closed, still intact file, and the damage is then
    // written while the lock is held.
    const pid_t reader = holdReadLock(App::databasePath());
    damageDatabase([](QByteArray& bytes) { bytes.replace(0, 512, QByteArray(512, 0)); });
    const QByteArray damaged = databaseBytes();
    dialogs->messages.clear();
    restoreFrom(sound);
    // The child is killed and reaped before the checks, so a failed expectation never leaves it
    // running.
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
    EXPECT_EQ(dialogs->messages, QStringList{"Restore failed: database is locked"});
    // A refused restore leaves the damaged bytes exactly as they were.
    EXPECT_EQ(databaseBytes(), damaged);
}

TEST_F(RestoreRecoveryTest, AFileInAnotherTextEncodingWorksAtOnceInEveryRunningCopy)
{
    // Another running copy of the program, which has read the database already.
    platform::SQLiteDatabase other;
    // Connected before any restore, this second connection must see each restored file without
    // reconnecting.
    other.setDatabaseFile(App::databasePath());
    other.Connect();
    ASSERT_EQ(column(other, "SELECT Name FROM Recipes"), QStringList{"Before"});
    // A leading U+FEFF is text, in a value and in a table's name.
    const QString mark(QChar(0xFEFF));
    const QString name = mark + QStringLiteral("Crème brûlée 🍮");
    // notes is a double-quoted identifier whose name starts with U+FEFF, used below as a table
    // name.
    const QString notes = u'"' + mark + QStringLiteral("notes\"");
    for (const QString encoding : {"UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding.toStdString());
        const QString source = makeFile(
            encoding + ".sqlite",
            QStringList{"PRAGMA encoding = '" + encoding + "'"} + RecipeSchema::createStatements() +
                QStringList{"INSERT INTO Recipes (Name, Description) VALUES ('" + name + "', '')",
                            "INSERT INTO Recipes (Name, Description) VALUES ('Gone', '')",
                            "DELETE FROM Recipes WHERE Name = 'Gone'",
                            "CREATE INDEX ByName ON Recipes (Name)",
                            "CREATE TABLE " + notes + " (x)",
                            "INSERT INTO " + notes + " VALUES ('" + name + "')"});
        dialogs->messages.clear();
        restoreFrom(source);
        ASSERT_EQ(dialogs->messages, QStringList{kRestored});
        // A single row: the second pass's restore replaces the first pass's data, including the
        // "Added" row inserted at the end of that pass.
        EXPECT_EQ(column(db(), "SELECT Name FROM Recipes"), QStringList{name});
        EXPECT_EQ(column(other, "SELECT Name FROM Recipes"), QStringList{name});
        EXPECT_EQ(column(db(), "SELECT x FROM " + notes), QStringList{name});
        EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
        // Reloading the main window's list shows the restored name in the first row's second
        // column, so the text survives display too.
        MainWindow::instance()->LoadRecipeList();
        EXPECT_EQ(MainWindow::instance()->lstRecipes->cellTextAt(0, 1), name);
        // The counter of ids comes along: a deleted recipe's id is never given again.
        EXPECT_EQ(insertRecipe("Added"), 3);
        // The "sql NOT NULL" filter skips indexes that SQLite makes itself, which have no SQL
        // text, leaving only the created ByName index.
        EXPECT_EQ(column(other, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql "
                                "NOT NULL"),
                  QStringList{"ByName"});
    }
}
