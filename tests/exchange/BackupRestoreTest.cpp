/*
 * Exercises the main window's backup and restore actions against a real SQLite file, checking what
 * the user is told, what lands on disk and whether the live connection survives. Each test starts
 * from SetUp's database with the one recipe Before listed. It answers the save or open dialog
 * through the dialogs stub, then compares messages, row dumps, raw database bytes and folder
 * listings. The table-driven tests walk their Case arrays in order over one shared database. An
 * earlier case's leftovers, such as a closed connection or a database turned into a link, become
 * the starting state of the later cases.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "browser/MainWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "store/RecipeSchema.h"
#include "support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sqlite3.h>

namespace {
class BackupRestoreTest : public ExchangeTest {
protected:
    // Seeds one recipe named Before and reloads the list, so every test begins with one database
    // recipe and one listed row, as the first and the refused-restore tests assert.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        insertRecipe("Before");
        MainWindow::instance()->LoadRecipeList();
    }
    // Queues target as the answer to the next save dialog, then triggers FileBackupSave. Without a
    // queued answer the dialog is only requested, as the first test's opening call shows.
    void backupTo(const QString& target)
    {
        dialogs->saveAnswers.push_back(target);
        trigger("FileBackupSave");
    }
    // Counts what the list shows now, which a restore empties and LoadRecipeList refills.
    int listedRows() { return MainWindow::instance()->lstRecipes->rowCount(); }
    // Hidden files are included and names sorted, so a stray journal, -wal or temporary file shows
    // up and two listings compare in a stable order.
    QStringList folderEntries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Each file of the folder with its size, time and a digest of its bytes.
    QStringList folderState(const QString& folder)
    {
        QStringList state;
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            // The millisecond modification time is part of each entry, so a file rewritten with
            // the same bytes still compares unequal.
            state << info.fileName() + u' ' + QString::number(info.size()) + u' ' +
                         info.lastModified().toString(Qt::ISODateWithMs) + u' ' +
                         QCryptographicHash::hash(fileBytes(info.filePath()),
                                                  QCryptographicHash::Sha256)
                             .toHex();
        }
        return state;
    }
    // The tables of the recipe database with one recipe, then the statements.
    QString recipeDatabase(const QString& name, const QStringList& statements)
    {
        // The recipe Other in every such file lets later checks tell restored rows apart; it heads
        // the names read back from the backup in the WAL test.
        return makeExchangeFile(name, QStringList{"INSERT INTO Recipes (Name, Description) "
                                                  "VALUES ('Other', '')"} +
                                          statements);
    }
};
} // namespace

TEST_F(BackupRestoreTest, BackupIsACompleteCopyAndNeverTouchesTheDatabase)
{
    // No answer is queued, so the save dialog is only requested. Its default name and type are
    // checked and, with nothing chosen, no message appears.
    trigger("FileBackupSave");
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, "Pantrelle.sqlite");
    EXPECT_EQ(dialogs->saveRequests[0].typeName, "application/Sqlite");
    EXPECT_TRUE(dialogs->messages.isEmpty());

    const QString target = dataPath("backup.sqlite");
    // Junk in the target shows that the backup replaces an existing file rather than failing or
    // keeping it.
    writeBytes(target, "earlier backup");
    // Raw bytes taken before the backup must match after it: backing up never writes to the live
    // database.
    const QByteArray database = databaseBytes();
    backupTo(target);
    EXPECT_EQ(dialogs->messages.takeLast(), "Backup is complete");
    EXPECT_EQ(databaseRows(target), databaseRows(App::databasePath()));
    EXPECT_EQ(databaseBytes(), database);
    EXPECT_TRUE(db().IsConnected());
    EXPECT_EQ(recipeCount(), 1);

    // A link to an earlier backup stays a link to the new one.
    const QString link = dataPath("link.sqlite");
    // target becomes the link's destination; the junk written next is what the backup through the
    // link must replace while the link itself stays a link.
    ASSERT_TRUE(QFile::link(target, link));
    writeBytes(target, "earlier backup");
    backupTo(link);
    EXPECT_EQ(dialogs->messages.takeLast(), "Backup is complete");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(databaseRows(target), databaseRows(App::databasePath()));

    // Choosing the live database as the target is refused, and the database is left byte for byte
    // as it was.
    backupTo(App::databasePath());
    EXPECT_EQ(dialogs->messages.takeLast(),
              "Backup failed: The chosen file is the recipe database.");
    EXPECT_EQ(databaseBytes(), database);
    EXPECT_EQ(recipeCount(), 1);

    // A folder that does not exist gives the system's reason and creates no file.
    backupTo(dataPath("no folder/backup.sqlite"));
    EXPECT_EQ(dialogs->messages, QStringList{"Backup failed: No such file or directory"});
    EXPECT_FALSE(QFile::exists(dataPath("no folder/backup.sqlite")));

    // A closed App.db stays closed.
    db().Close();
    dialogs->messages.clear();
    backupTo(dataPath("again.sqlite"));
    EXPECT_EQ(dialogs->messages, QStringList{"Backup is complete"});
    EXPECT_FALSE(db().IsConnected());
    EXPECT_EQ(databaseRows(dataPath("again.sqlite")), databaseRows(target));
}

TEST_F(BackupRestoreTest, RestoreWritesThroughTheLiveConnectionUnderItsLocks)
{
    // other is opened only by the lock case and closed after every pass, which ends its exclusive
    // transaction before the checks run.
    platform::SQLiteDatabase other;
    // One sound recipe file is the source for four of the five cases; only the page-size case
    // builds its own.
    const QString sound = recipeDatabase("sound.sqlite", {});
    // Usually a file system of its own, where no rename from the data folder reaches.
    QTemporaryDir elsewhere(QDir("/dev/shm").exists() ? "/dev/shm/PantrelleTest-XXXXXX"
                                                      : QDir::tempPath() + "/PantrelleTest-XXXXXX");
    struct Case {
        const char* label;
        std::function<QString()> prepare; // gives the file to restore
        QString message;
        // RLIM_INFINITY, the default, means the case runs with no file size limit.
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const Case cases[] = {
        {"another program's hot journal",
         [&] {
             // The leftover -journal is a hot journal from a writer that stopped mid-write; the
             // restore must still complete and leave an intact database.
             dieInTheMiddleOfAWrite(App::databasePath());
             EXPECT_TRUE(QFile::exists(App::databasePath() + "-journal"));
             return sound;
         },
         "Restore is complete. Please restart program."},
        {"another program's lock",
         [&] {
             other.setDatabaseFile(App::databasePath());
             other.Connect();
             other.ExecuteSQL("BEGIN EXCLUSIVE");
             // A 100 ms busy timeout on the app's handle makes the restore give up quickly with
             // database is locked instead of waiting on the exclusive lock.
             sqlite3_busy_timeout(db().Handle(), 100);
             return sound;
         },
         "Restore failed: database is locked"},
        {"a full disk",
         [&] {
             // A 64 Ki-character description per recipe makes the live database outgrow sound,
             // which is what pushes the restore's journal past the limit set below.
             db().ExecuteSQL("UPDATE Recipes SET Description = ?", {QString(64 * 1024, u'x')});
             return sound;
         },
         "Restore failed: " + FileSizeLimit::reason(),
         // The chosen file fits; the journal of the pages it replaces, a little larger,
         // does not.
         rlim_t(QFileInfo(sound).size()) + 256},
        {"a database that is a link to another file system",
         [&] {
             // Moves the closed database onto the other file system and leaves a link in its
             // place; the restore must write through that link.
             db().Close();
             const QString moved = elsewhere.filePath("Pantrelle.sqlite");
             EXPECT_TRUE(QFile::copy(App::databasePath(), moved));
             QFile::remove(App::databasePath());
             EXPECT_TRUE(QFile::link(moved, App::databasePath()));
             return sound;
         },
         "Restore is complete. Please restart program."},
        {"a smaller page size",
         [&] {
             return makeFile("small pages.sqlite",
                             QStringList{"PRAGMA page_size=1024"} +
                                 RecipeSchema::createStatements() +
                                 QStringList{"INSERT INTO Recipes (Name, Description) "
                                             "VALUES ('Small', '')"});
         },
         "Restore is complete. Please restart program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // prepare runs first, so before records the state the case itself set up.
        const QString source = c.prepare();
        const QByteArray before = databaseBytes();
        dialogs->messages.clear();
        {
            // The braces bound the limit's lifetime to the restore call alone, so the checks below
            // run without it.
            const FileSizeLimit limit(c.fileSizeLimit);
            restoreFrom(source);
        }
        other.Close();
        EXPECT_EQ(dialogs->messages, QStringList{c.message});
        EXPECT_TRUE(db().IsConnected());
        // Every case, whether it succeeded or failed, must leave an intact database.
        EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
        // Success means the rows now equal the source's. Failure means the bytes are unchanged, so
        // a refused restore leaves no partial write.
        if (c.message.startsWith("Restore is complete")) {
            EXPECT_EQ(databaseRows(App::databasePath()), databaseRows(source));
        } else {
            EXPECT_EQ(databaseBytes(), before);
        }
    }
    EXPECT_TRUE(QFileInfo(App::databasePath()).isSymLink());
    // The database takes the restored file's page size.
    EXPECT_EQ(column(db(), "PRAGMA page_size"), QStringList{"1024"});
    // After all five restores the database reads delete mode.
    EXPECT_EQ(column(db(), "PRAGMA journal_mode"), QStringList{"delete"});
    // Only the database file remains in its folder, so no journal or temporary file outlives any
    // case.
    EXPECT_EQ(folderEntries(QFileInfo(App::databasePath()).path()),
              QStringList{QFileInfo(App::databasePath()).fileName()});
}

TEST_F(BackupRestoreTest, NothingIsWrittenBesideTheChosenFile)
{
    // A database in WAL mode whose newest recipe is only in its -wal, copied without the
    // -shm of the program that wrote it, in a folder the user may not write to.
    const QString written = makeExchangeFile("written.sqlite", {});
    // writer opens the file, switches it to WAL and inserts Newest, which at this point lives only
    // in written-wal.
    platform::SQLiteDatabase writer;
    writer.setDatabaseFile(written);
    writer.Connect();
    writer.SelectSQL("PRAGMA journal_mode=WAL");
    writer.ExecuteSQL("INSERT INTO Recipes (Name, Description) VALUES ('Newest', '')");
    const QString media = dataPath("media");
    ASSERT_TRUE(QDir().mkpath(media));
    const QString source = media + "/wal.sqlite";
    // Both copies are taken while writer is still open, so source-wal holds Newest and no -shm
    // travels with it.
    ASSERT_TRUE(QFile::copy(written, source));
    ASSERT_TRUE(QFile::copy(written + "-wal", source + "-wal"));
    writer.Close();
    // Read and execute without write for owner, group and others, so an attempt to create a -shm,
    // journal or temporary file beside source would fail.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(media, readOnly));
    // Names, sizes, millisecond times and SHA-256 digests of the folder's files, which neither
    // import nor restore may change.
    const QStringList before = folderState(media);

    struct Case {
        const char* label;
        std::function<void()> run;
        QString message;
    };
    const Case cases[] = {
        {"import", [&] { importFile(source); }, "Recipe \"Newest\" imported successfully!"},
        {"restore", [&] { restoreFrom(source); }, "Restore is complete. Please restart program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs->messages.clear();
        c.run();
        EXPECT_EQ(dialogs->messages, QStringList{c.message});
        // Newest can be found only if the contents of source-wal were read.
        EXPECT_EQ(column(db(), "SELECT Name FROM Recipes WHERE Name = 'Newest'"),
                  QStringList{"Newest"});
        EXPECT_EQ(folderState(media), before);
    }
    // The database restored from a WAL-mode source ends in delete mode.
    EXPECT_EQ(column(db(), "PRAGMA journal_mode"), QStringList{"delete"});
    // Gives the owner write access back so the folder can be removed afterwards.
    QFile::setPermissions(media, readOnly | QFile::WriteOwner);
}

TEST_F(BackupRestoreTest, RestorePutsTheFileInPlaceAndEmptiesTheList)
{
    const QString backup = dataPath("backup.sqlite");
    // The backup holds only Before; After is added later so the restore has a row to drop.
    backupTo(backup);
    insertRecipe("After");
    MainWindow::instance()->LoadRecipeList();
    ASSERT_EQ(listedRows(), 2);
    dialogs->messages.clear();

    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList{"Restore is complete. Please restart program."});
    EXPECT_TRUE(db().IsConnected());
    // The restore empties the list at once, before any reload, so no row of the replaced database
    // stays on screen.
    EXPECT_EQ(listedRows(), 0);
    EXPECT_EQ(databaseRows(App::databasePath()), databaseRows(backup));
    MainWindow::instance()->LoadRecipeList();
    // Reloading shows the one restored recipe, Before, whose name is in column 1.
    EXPECT_EQ(listedRows(), 1);
    EXPECT_EQ(MainWindow::instance()->lstRecipes->cellTextAt(0, 1), "Before");

    // The database file itself as the source, and no database file at all.
    dialogs->messages.clear();
    // Restoring the database onto itself completes and leaves its rows as they were.
    restoreFrom(App::databasePath());
    EXPECT_EQ(databaseRows(App::databasePath()), databaseRows(backup));
    // With the database file deleted, the restore still completes and recreates it from the
    // backup; the two restores add one message each.
    QFile::remove(App::databasePath());
    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList(2, "Restore is complete. Please restart program."));
    EXPECT_EQ(databaseRows(App::databasePath()), databaseRows(backup));

    // An exchange file becomes the whole database.
    const QString exchange = makeExchangeFile(
        "one.sqlite", {"INSERT INTO Recipes (id, Name, Description) VALUES (1, 'Only', '')",
                       "INSERT INTO Method (\"Cooking Method\") VALUES ('Zap')"});
    // The exchange file's recipe and its Method row are all that remain afterwards.
    restoreFrom(exchange);
    db().Connect();
    EXPECT_EQ(column(db(), "SELECT Name FROM Recipes"), QStringList{"Only"});
    EXPECT_EQ(column(db(), "SELECT \"Cooking Method\" FROM Method"), QStringList{"Zap"});
}

TEST_F(BackupRestoreTest, RefusedOrFailedRestoreKeepsTheOldDatabaseConnected)
{
    // Bytes of the live database, which no case below may change.
    const QByteArray database = databaseBytes();
    writeBytes(dataPath("text.sqlite"), "SQLite format 2 and not a database at all");
    const QString sound = recipeDatabase("sound.sqlite", {});
    const QByteArray soundBytes = fileBytes(sound);
    // Half the bytes of a sound file, which SQLite reports as a malformed image.
    writeBytes(dataPath("truncated.sqlite"), soundBytes.left(soundBytes.size() / 2));
    const QString damaged = recipeDatabase("damaged.sqlite", {});
    zeroFirstRecipeRecord(damaged);
    const QString misindexed = recipeDatabase("misindexed.sqlite", {});
    indexDisagreeingWithItsTable(misindexed);
    struct Case {
        const char* label;
        QString source;
        QString message;
    };
    // The cancelled case, with an empty source, expects no message; every other case expects
    // exactly one.
    const Case cases[] = {
        {"cancelled", QString(), QString()},
        {"not SQLite", dataPath("text.sqlite"),
         "Restore failed: The chosen file is not a SQLite database."},
        {"vanished", dataPath("gone.sqlite"), "Restore failed: No such file or directory"},
        {"truncated", dataPath("truncated.sqlite"),
         "Restore failed: database disk image is malformed"},
        {"a damaged page", damaged, "Restore failed: NULL value in Recipes.Name"},
        {"an index that disagrees with its table", misindexed,
         "Restore failed: row 1 missing from index RecipeNames"},
        {"another program's database",
         makeFile("notes.sqlite", {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"}),
         "Restore failed: The chosen file has no Recipes table."},
        {"a view for a table",
         makeFile("view.sqlite",
                  RecipeSchema::createStatements().mid(1) +
                      QStringList{"CREATE VIEW Recipes AS SELECT 1 AS id, 'x' AS Name"}),
         "Restore failed: The chosen file has no Recipes table."},
        {"a missing column",
         recipeDatabase("noratings.sqlite", {"ALTER TABLE Recipes DROP COLUMN Ratings"}),
         "Restore failed: The Recipes table of the chosen file has no Ratings column."},
        {"a lookup table without ids",
         recipeDatabase("noids.sqlite",
                        {"DROP TABLE Method", "CREATE TABLE Method (\"Cooking Method\")"}),
         "Restore failed: The Method table of the chosen file has no id column."},
        {"a trigger that deletes recipes",
         recipeDatabase("trigger.sqlite",
                        {"CREATE TRIGGER wipe AFTER UPDATE ON Recipes BEGIN DELETE FROM Recipes "
                         "WHERE id <> NEW.id; END"}),
         "Restore failed: The chosen file holds a trigger."},
        {"a view beside the tables",
         recipeDatabase("extra view.sqlite", {"CREATE VIEW Names AS SELECT Name FROM Recipes"}),
         "Restore failed: The chosen file holds a view."},
        {"a table without rowid",
         recipeDatabase("without rowid.sqlite",
                        {"DROP TABLE Cuisine", "CREATE TABLE Cuisine (id INTEGER PRIMARY KEY, "
                                               "\"Cuisine Type\" TEXT) WITHOUT ROWID"}),
         "Restore failed: The Cuisine table of the chosen file has no integer id."},
        {"a strict table with a text id",
         recipeDatabase("strict.sqlite",
                        {"DROP TABLE Categories", "CREATE TABLE Categories (id TEXT PRIMARY KEY, "
                                                  "Category TEXT) STRICT"}),
         "Restore failed: The Categories table of the chosen file has no integer id."},
        {"an id that is no rowid",
         recipeDatabase("descending.sqlite",
                        {"DROP TABLE Method", "CREATE TABLE Method (id INTEGER PRIMARY KEY DESC, "
                                              "\"Cooking Method\")"}),
         "Restore failed: The Method table of the chosen file has no integer id."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs->messages.clear();
        restoreFrom(c.source);
        EXPECT_EQ(dialogs->messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(db().IsConnected());
        // Every refusal leaves the raw bytes, the list's one row and the open connection
        // untouched.
        EXPECT_EQ(databaseBytes(), database);
        EXPECT_EQ(listedRows(), 1);
    }
    // No temporary or journal file stays beside the database after any refused restore.
    EXPECT_EQ(folderEntries(QFileInfo(App::databasePath()).path()),
              QStringList{QFileInfo(App::databasePath()).fileName()});

    // Letter case of names does not matter to SQLite, so it does not matter here.
    restoreFrom(makeFile("lower.sqlite",
                         {"CREATE TABLE recipes (ID integer primary key, name, description, "
                          "ingredients, instructions, \"time to prepare\", servings, "
                          "\"cuisine type\", \"cooking method\", category, "
                          "\"difficulty level\", ratings)",
                          "CREATE TABLE categories (id integer primary key, category)",
                          "CREATE TABLE cuisine (id integer primary key, \"cuisine type\")",
                          "CREATE TABLE method (Id Integer Primary Key, \"cooking method\")"}));
    EXPECT_EQ(dialogs->messages.takeLast(), "Restore is complete. Please restart program.");
}

TEST_F(BackupRestoreTest, RestoredWalFileIsTurnedBackAndBackupsHoldEveryRecipe)
{
    // Another program's database in WAL mode, whose newest recipe is still in its -wal file
    // because that program keeps it open.
    const QString walPath = recipeDatabase("wal.sqlite", {});
    // other keeps wal.sqlite open, so In the WAL stays in its -wal file while the restore reads
    // it.
    platform::SQLiteDatabase other;
    other.setDatabaseFile(walPath);
    other.Connect();
    other.SelectSQL("PRAGMA journal_mode=WAL");
    other.ExecuteSQL("INSERT INTO Recipes (Name, Description) VALUES ('In the WAL', '')");
    ASSERT_GT(QFileInfo(walPath + "-wal").size(), 0);

    // The restore must carry over the row still in the -wal; it shows up in the backup read back
    // below.
    restoreFrom(walPath);
    ASSERT_EQ(dialogs->messages.takeLast(), "Restore is complete. Please restart program.");
    other.Close();
    db().Connect();
    // After the restore the live database is in delete mode with no -wal beside it.
    EXPECT_EQ(column(db(), "PRAGMA journal_mode"), QStringList{"delete"});
    EXPECT_FALSE(QFile::exists(App::databasePath() + "-wal"));
    insertRecipe("Added after the restore");

    // A program that turns the live database to WAL mode and adds a recipe it keeps there.
    other.setDatabaseFile(App::databasePath());
    other.Connect();
    db().Close();
    other.SelectSQL("PRAGMA journal_mode=WAL");
    other.ExecuteSQL("INSERT INTO Recipes (Name, Description) VALUES ('Live WAL', '')");
    ASSERT_GT(QFileInfo(App::databasePath() + "-wal").size(), 0);

    const QString backup = dataPath("backup.sqlite");
    // The backup is taken while the newest recipe sits only in the live -wal.
    backupTo(backup);
    EXPECT_EQ(dialogs->messages.takeLast(), "Backup is complete");
    platform::SQLiteDatabase copy;
    copy.setDatabaseFile(backup);
    // Opened read-only on its own connection, the backup must list all four names in id order, the
    // one still in the live -wal included, and be in delete mode itself.
    copy.connectReadOnlyUntrusted();
    EXPECT_EQ(column(copy, "SELECT Name FROM Recipes ORDER BY id"),
              QStringList({"Other", "In the WAL", "Added after the restore", "Live WAL"}));
    EXPECT_EQ(column(copy, "PRAGMA journal_mode"), QStringList{"delete"});

    other.Close();
    // Once other closes, the app reconnects and its database reads delete mode.
    db().Connect();
    EXPECT_EQ(column(db(), "PRAGMA journal_mode"), QStringList{"delete"});
}

TEST_F(BackupRestoreTest, AFullDiskKeepsTheSystemsReasonAndEveryEarlierFile)
{
    // Large enough that no copy fits under the limit.
    db().ExecuteSQL("UPDATE Recipes SET Description = ?", {QString(64 * 1024, u'x')});
    selectRecipe(1);
    const QString backup = dataPath("backup.sqlite");
    // The backup taken before any limit is the restore case's source.
    backupTo(backup);
    const QString earlier = dataPath("earlier.sqlite");
    // earlier is a file a failed write could damage; it must keep its bytes through every case.
    writeBytes(earlier, "an earlier file");
    const QByteArray database = databaseBytes();
    dialogs->messages.clear();

    struct Case {
        const char* label;
        std::function<void()> run;
        QString message;
    };
    const Case cases[] = {
        {"backup", [&] { backupTo(earlier); }, "Backup failed: "},
        {"restore", [&] { restoreFrom(backup); }, "Restore failed: "},
        {"export to a new file", [&] { exportRecipe(1, dataPath("new.sqlite")); },
         "Could not create export database: "},
        {"export over an earlier file", [&] { exportRecipe(1, earlier); },
         "Error exporting recipe: "},
    };
    // Folder listings taken once, before any case, which every case must leave as they were.
    const QStringList files = folderEntries(dataPath());
    const QStringList dataFolder = folderEntries(QFileInfo(App::databasePath()).path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs->messages.clear();
        {
            // Each action runs under a 16 KiB limit, lifted when the braces close, and must fail
            // with its own prefix followed by FileSizeLimit::reason().
            const FileSizeLimit limit(16 * 1024);
            c.run();
        }
        EXPECT_EQ(dialogs->messages, QStringList{c.message + FileSizeLimit::reason()});
        // A failed write neither changes earlier nor leaves a new or partial file in either
        // folder.
        EXPECT_EQ(fileBytes(earlier), "an earlier file");
        EXPECT_EQ(folderEntries(dataPath()), files);
        EXPECT_EQ(folderEntries(QFileInfo(App::databasePath()).path()), dataFolder);
        EXPECT_EQ(databaseBytes(), database);
        EXPECT_TRUE(db().IsConnected());
    }
}

TEST_F(BackupRestoreTest, NoRestoreWhileARecipeEditorIsOpen)
{
    const QString backup = dataPath("backup.sqlite");
    backupTo(backup);
    dialogs->messages.clear();

    // Clicking Add Recipe opens an editor, which openInstance returns.
    QTest::mouseClick(MainWindow::instance()->btnAddRecipe, Qt::LeftButton);
    RecipeWindow* editor = RecipeWindow::openInstance();
    ASSERT_TRUE(editor);
    // The refusal comes before any file is asked for: no open dialog is requested and the list
    // still shows one row.
    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList{"Please close the recipe editor before restoring."});
    EXPECT_TRUE(dialogs->openRequests.empty());
    EXPECT_TRUE(db().IsConnected());
    EXPECT_EQ(listedRows(), 1);

    editor->close();
    // The refused call showed no open dialog, so any answer it queued is dropped before the second
    // attempt.
    dialogs->openAnswers.clear();
    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages.takeLast(), "Restore is complete. Please restart program.");
}
