/*
 * Tests that importing and restoring from a file the user picks read only a committed state of
 * that file. The fixture points TMPDIR at a folder inside the test's data path, so privateCopies
 * can check after each import or restore that no private copy was left behind. keepCommitting
 * starts a second process that keeps changing a file built by busyRecipes while the tests restore
 * from it again and again. The cases cover a file with a hot journal, files and sidecars that are
 * not regular files, a cold persisted journal under a size limit, and WAL writers with each
 * checkpoint kind.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The message of a successful restore, compared by several tests below.
const QString kRestored = QStringLiteral("Restore is complete. Please restart program.");

// Import and restore read the files a user chooses; their private copies go to a temporary
// folder of the test's own.
class ChosenFileTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // Saved so TearDown can put the caller's value back.
        m_tmp = qgetenv("TMPDIR");
        QDir().mkpath(dataPath("tmp"));
        // From here on TMPDIR names the test's own folder, which privateCopies lists.
        qputenv("TMPDIR", QFile::encodeName(dataPath("tmp")));
    }
    void TearDown() override
    {
        // Put back before the base fixture tears down, so later tests see the original value.
        qputenv("TMPDIR", m_tmp);
        ExchangeTest::TearDown();
    }
    QStringList privateCopies()
    {
        // Every entry except . and .., so an empty list means nothing was left in the folder.
        return QDir(dataPath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

private:
    QByteArray m_tmp;
};

// Another program that commits to the file again and again, in the journal mode.
struct Writer {
    const char* mode = "DELETE";
    // Each commit gives the recipes, all over the file, the same new serving count.
    const char* commit = "UPDATE Recipes SET Servings = Servings + 1";
    // Runs after every second commit.
    const char* after = "";
};

// The lambda captures copies of path, writer and setUp, and its loop never returns on its own;
// return codes are not checked, so a failing commit just repeats.
ChildProcess keepCommitting(const QString& path, const Writer& writer = {})
{
    const QByteArray setUp = QByteArray("PRAGMA journal_mode=") + writer.mode;
    return ChildProcess([=] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A commit that meets the reader's lock waits up to 5000 ms instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        // No waits for the disk: the pages of each commit are written one after another.
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr);
        for (;;) {
            // Two commits, then `after`; with the default empty `after`, sqlite3_exec has nothing
            // to run.
            for (int i = 0; i < 2; ++i) {
                sqlite3_exec(db, writer.commit, nullptr, nullptr, nullptr);
            }
            sqlite3_exec(db, writer.after, nullptr, nullptr, nullptr);
        }
    });
}

// Rows over many pages, so a copy that runs beside a commit would catch both states.
QStringList busyRecipes()
{
    // 1000 rows, each with 3000 hex characters of description, so they span many pages; all
    // Servings start at 0, so every committed state has exactly one distinct Servings value.
    return {manyRecipes(1000, "'Recipe ' || i", "hex(randomblob(1500))"),
            "UPDATE Recipes SET Servings = 0"};
}
} // namespace

TEST_F(ChosenFileTest, OnlyTheCommittedStateOfARegularDatabaseFileIsRead)
{
    // 300 recipes named "Soup 1" to "Soup 300", committed before any unfinished write.
    const QString halfWritten =
        makeExchangeFile("half written.sqlite", {manyRecipes(300, "'Soup ' || i", "''")});
    // Read before the dying writer runs, so this is the last committed state.
    const QStringList committed = databaseRows(halfWritten);
    dieInTheMiddleOfAWrite(halfWritten, "UPDATE Recipes SET Name = 'HALF ' || Name; "
                                        "DELETE FROM Recipes WHERE id % 3 = 0");
    // Byte copies of the file and its journal, compared at the end to show that neither import nor
    // restore rolled the journal back in place.
    const QByteArray file = fileBytes(halfWritten);
    const QByteArray journal = fileBytes(halfWritten + "-journal");
    ASSERT_FALSE(journal.isEmpty());
    // Read alone, the file shows the unfinished transaction.
    writeBytes(dataPath("torn.sqlite"), file);
    // Without its journal the copied file shows pages of the unfinished transaction, so its rows
    // differ.
    ASSERT_NE(databaseRows(dataPath("torn.sqlite")), committed);

    // Opening a FIFO for reading blocks until a writer appears, so it must be refused by its type.
    ASSERT_EQ(mkfifo(QFile::encodeName(dataPath("pipe.sqlite")).constData(), 0600), 0);
    // A symbolic link to a device: the expected message shows that the type is checked after
    // following the link.
    ASSERT_TRUE(QFile::link("/dev/zero", dataPath("zero.sqlite")));
    // 1 MiB (1 << 20 bytes) of 'x': a regular file that is not SQLite.
    writeBytes(dataPath("text.sqlite"), QByteArray(1 << 20, 'x'));
    const QString pipedWal = makeExchangeFile("piped wal.sqlite", {manyRecipes(1, "'Pie'", "''")});
    // The database itself is valid; only its -wal neighbour is a FIFO.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipedWal + "-wal").constData(), 0600), 0);
    const QString foldedJournal =
        makeExchangeFile("folder journal.sqlite", {manyRecipes(1, "'Pie'", "''")});
    // A folder where the journal would be.
    ASSERT_TRUE(QDir().mkdir(foldedJournal + "-journal"));
    const QString notRegular = QStringLiteral("The chosen file is not a regular file.");
    const QString pipe = QStringLiteral("\"piped wal.sqlite-wal\" beside the chosen file is not "
                                        "a regular file.");
    const QString folder = QStringLiteral("\"folder journal.sqlite-journal\" beside the chosen "
                                          "file is not a regular file.");
    struct Case {
        const char* label;
        QString source;
        QString imported;
        QString restored;
    };
    // The hot-journal case is the only one expected to succeed: both import and restore see the
    // committed rows, with "Soup 1" first.
    const Case cases[] = {
        {"a hot journal", halfWritten, "Recipe \"Soup 1\" imported successfully!", kRestored},
        {"a named pipe", dataPath("pipe.sqlite"),
         "Could not connect to import database: " + notRegular, "Restore failed: " + notRegular},
        {"a device", "/dev/urandom", "Could not connect to import database: " + notRegular,
         "Restore failed: " + notRegular},
        {"a link to a device", dataPath("zero.sqlite"),
         "Could not connect to import database: " + notRegular, "Restore failed: " + notRegular},
        {"a pipe as its write-ahead log", pipedWal, "Could not connect to import database: " + pipe,
         "Restore failed: " + pipe},
        {"a folder as its journal", foldedJournal,
         "Could not connect to import database: " + folder, "Restore failed: " + folder},
        {"not a database", dataPath("text.sqlite"),
         "Could not connect to import database: file is not a database",
         "Restore failed: The chosen file is not a SQLite database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared before each action, so each list holds exactly that action's one message.
        dialogs->messages.clear();
        importFile(c.source);
        EXPECT_EQ(dialogs->messages, QStringList{c.imported});
        EXPECT_TRUE(privateCopies().isEmpty());
        dialogs->messages.clear();
        restoreFrom(c.source);
        EXPECT_EQ(dialogs->messages, QStringList{c.restored});
        EXPECT_TRUE(privateCopies().isEmpty());
    }
    // The hot-journal restore put the committed rows in the recipe database, and every later
    // failed restore left them there.
    EXPECT_EQ(databaseRows(App::databasePath()), committed);
    EXPECT_EQ(fileBytes(halfWritten), file);
    EXPECT_EQ(fileBytes(halfWritten + "-journal"), journal);
}

TEST_F(ChosenFileTest, AJournalThatIsNotHotStaysBehind)
{
    // journal_mode=PERSIST keeps the journal of the last transaction, here a VACUUM of
    // megabytes, with its header zeroed: the engine ignores it.
    const QString kept = makeExchangeFile(
        "kept.sqlite", {manyRecipes(1, "'Pie'", "''"), "PRAGMA journal_mode=PERSIST",
                        manyRecipes(500, "'Gone'", "hex(randomblob(2000))"),
                        "DELETE FROM Recipes WHERE Name = 'Gone'", "VACUUM"});
    // The journal is more than eight times the file, so a cap of twice the file admits a copy of
    // the file but not of the journal.
    ASSERT_GT(QFileInfo(kept + "-journal").size(), 8 * QFileInfo(kept).size());
    // A temporary folder with room for the file but not for its journal.
    const FileSizeLimit limit(rlim_t(QFileInfo(kept).size()) * 2);
    importFile(kept);
    restoreFrom(kept);
    // Both succeed under the cap, so the cold journal was not copied.
    EXPECT_EQ(dialogs->messages, QStringList({"Recipe \"Pie\" imported successfully!", kRestored}));
    // Restore replaced the database, including the recipe the import had just added, with the
    // file's single "Pie"; the deleted "Gone" rows stay gone.
    EXPECT_EQ(column(db(), "SELECT Name FROM Recipes"), QStringList{"Pie"});
}

TEST_F(ChosenFileTest, AFileBeingWrittenIsRestoredAsOneCommit)
{
    const QString busy = makeExchangeFile("busy.sqlite", busyRecipes());
    // The writer lives until the end of the test and keeps committing during every round.
    const ChildProcess writer = keepCommitting(busy);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        dialogs->messages.clear();
        restoreFrom(busy);
        ASSERT_EQ(dialogs->messages, QStringList{kRestored});
        // Each commit adds 1 to every row, so one distinct value means all 1000 rows came from the
        // same commit.
        EXPECT_EQ(column(db(), "SELECT count(DISTINCT Servings) FROM Recipes"), QStringList{"1"});
        EXPECT_EQ(column(db(), "SELECT count(*) FROM Recipes"), QStringList{"1000"});
    }
    EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
}

TEST_F(ChosenFileTest, AFileInWalModeIsReadAsOneCommitWhateverItsWriterCheckpoints)
{
    // Run after every second commit; the empty entry never checkpoints, so committed pages stay in
    // the -wal.
    const char* const checkpoints[] = {
        "",
        "PRAGMA wal_checkpoint(PASSIVE)",
        "PRAGMA wal_checkpoint(FULL)",
        "PRAGMA wal_checkpoint(RESTART)",
        "PRAGMA wal_checkpoint(TRUNCATE)",
    };
    const QString imported = QStringLiteral("Recipe \"Recipe 1\" imported successfully!");
    // Each kind gets its own file and writer; the writer goes out of scope at the end of each
    // pass.
    for (int kind = 0; kind < int(std::size(checkpoints)); ++kind) {
        SCOPED_TRACE(checkpoints[kind]);
        const QString busy =
            makeExchangeFile(QStringLiteral("busy %1.sqlite").arg(kind), busyRecipes());
        const ChildProcess writer =
            keepCommitting(busy, {"WAL", Writer().commit, checkpoints[kind]});
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            dialogs->messages.clear();
            restoreFrom(busy);
            ASSERT_EQ(dialogs->messages, QStringList{kRestored});
            EXPECT_EQ(column(db(), "SELECT count(DISTINCT Servings) FROM Recipes"),
                      QStringList{"1"});
            EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
            dialogs->messages.clear();
            importFile(busy);
            // Import takes the first row, "Recipe 1", whatever the number of commits so far.
            EXPECT_EQ(dialogs->messages, QStringList{imported});
            EXPECT_TRUE(privateCopies().isEmpty());
        }
    }
}
