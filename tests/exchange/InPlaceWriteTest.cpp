#include "ExchangeTest.h"
#include "OtherProgramConnection.h"

#include "app/App.h"
#include "base/Exceptions.h"
#include "platform/sqlite/DatabaseSnapshot.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user nobody saves into files of daemon's that every user may write, in folders where
// every user may make files. Nobody cannot give a new file to daemon, so the new content is
// written into daemon's file itself.
class InPlaceWriteTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to give files to another user and to save as a third";
        }
        // Nobody reaches the folders, but not the database, which root opens.
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    }
    QString sharedFolder(const QString& name)
    {
        const QString folder = dataPath(name);
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        return folder;
    }
    // Daemon's file at the path, made by the statements.
    void daemonsFile(const QString& path, const QStringList& statements)
    {
        QFile::remove(path);
        makeFile(path, statements);
        giveToDaemon(path);
    }
    // Daemon's file at the path, an earlier copy of the database that the statements make.
    void daemonsCopy(const QString& path, const QStringList& statements)
    {
        const QString source = makeFile(QStringLiteral("source.sqlite"), statements);
        platform::SQLiteDatabase file;
        file.setDatabaseFile(source);
        file.Connect();
        QFile::remove(path);
        platform::DatabaseSnapshot(file, path).commit();
        file.Close();
        QFile::remove(source);
        giveToDaemon(path);
    }
    // Daemon's from now on, and every user's to write.
    void giveToDaemon(const QString& path)
    {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kDaemon, kDaemonGroup), 0);
        ::chmod(QFile::encodeName(path).constData(), 0666);
    }
};
} // namespace

// The new content goes into the target only once it lies complete beside it, under a name
// that no start removes; a write that fails or is killed part way leaves it there for the user.
TEST_F(InPlaceWriteTest, TheCompleteCopyBesideATornTargetOutlivesTheNextStart)
{
    // A database large enough for several blocks of the write, and a link to it, as a user who
    // keeps it in a shared folder has.
    insertFullRecipe({{"Name", "Soup"}, {"Description", QString(200 * 1024, u'd')}});
    const QString shared = sharedFolder(QStringLiteral("shared"));
    db().Close();
    const QString linked = QDir(shared).filePath(QStringLiteral("Recipes.sqlite"));
    ASSERT_TRUE(QFile::rename(App::databasePath(), linked));
    ASSERT_TRUE(QFile::link(linked, App::databasePath()));
    openDatabase();
    const QStringList expected = openedRows(App::databasePath());
    const QString dataFolder = QFileInfo(App::databasePath()).path();
    ::chmod(QFile::encodeName(dataFolder).constData(), 0777);
    const qint64 size = QFileInfo(linked).size();

    const struct {
        const char* label;
        QString folder;
    } places[] = {
        {"in the data folder", dataFolder},
        {"beside the linked database", shared},
        {"elsewhere", sharedFolder(QStringLiteral("elsewhere"))},
    };
    const struct {
        const char* label;
        qint64 limit; // where the write into the target stops
        bool killed;  // else it fails and says so
    } ends[] = {
        {"failing in the first write", 4096, false},
        {"failing in the last write", size - 4096, false},
        {"killed in the middle", size / 2, true},
    };
    for (const auto& place : places) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(end.label) + ", " + place.label);
            const QString target = QDir(place.folder).filePath(QStringLiteral("Backup.sqlite"));
            const QString kept =
                QDir(place.folder).filePath(QStringLiteral("Backup (new copy).sqlite"));
            QFile::remove(kept);
            daemonsFile(target, RecipeSchema::createStatements());
            const QByteArray old = fileBytes(target);
            QString message;
            if (end.killed) {
                const QString source = App::databasePath();
                ChildProcess program([&] {
                    platform::SQLiteDatabase database;
                    database.setDatabaseFile(source);
                    database.Connect();
                    const ActingAs user(kNobody, kNogroup);
                    platform::DatabaseSnapshot snapshot(database, target);
                    const rlimit limit{rlim_t(end.limit), RLIM_INFINITY};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    ::signal(SIGXFSZ, SIG_DFL);
                    snapshot.commit();
                });
                EXPECT_EQ(program.wait(), -1) << "the write was killed";
            } else {
                const ActingAs user(kNobody, kNogroup);
                platform::DatabaseSnapshot snapshot(db(), target);
                const FileSizeLimit limit(rlim_t(end.limit));
                try {
                    snapshot.commit();
                } catch (const base::IOException& e) {
                    message = e.Message;
                }
                EXPECT_EQ(message, FileSizeLimit::reason() +
                                       ". The file was written only in part; the whole new "
                                       "content is kept in " +
                                       kept);
            }
            const QByteArray torn = fileBytes(target);
            ASSERT_NE(torn, old);
            ASSERT_NE(torn.size(), size);

            openDatabase(); // the next start, which removes what earlier runs left
            EXPECT_EQ(fileBytes(target), torn);
            EXPECT_EQ(openedRows(kept), expected);
            EXPECT_EQ(QDir(place.folder)
                          .entryList({QStringLiteral(".pantrelle-*")}, QDir::Files | QDir::Hidden),
                      QStringList());
            dialogs->messages.clear();
            restoreFrom(kept);
            EXPECT_EQ(dialogs->messages,
                      QStringList{QStringLiteral("Restore is complete. Please restart program.")});
        }
    }
}

// Another program that holds the old file open but idle keeps its cached pages and its layout
// of tables for as long as the header says the file is the same: after a write into the file,
// its connection must read and write the new content as it is.
TEST_F(InPlaceWriteTest, AnIdleConnectionOfAnotherProgramTakesTheNewContentAsItIs)
{
    const qint64 id = insertRecipe(QStringLiteral("Soup"));
    insertRecipe(QStringLiteral("Stew"));
    const QString folder = sharedFolder(QStringLiteral("shared"));
    const QString target = QDir(folder).filePath(QStringLiteral("earlier.sqlite"));
    const QStringList oldRecipe{
        QStringLiteral("INSERT INTO Recipes (Name, Description) VALUES ('Old', '')")};
    // A connection keeps the text encoding it first read: where the new file has another, it
    // refuses to go on rather than read or write text in the wrong one.
    const QString otherEncoding =
        QStringLiteral("attached databases must use the same text encoding as main database");
    const struct {
        const char* label;
        std::function<void()> make;
        const char* read;  // what the other program read before the write
        const char* write; // what it writes after it; none: only reads
        QString written;   // what that write gives
        QString refused;   // why it cannot read the new content; empty: it reads it
    } olds[] = {
        {"a file of its own with one table",
         [&] {
             daemonsFile(target, {"CREATE TABLE notes (x)", "INSERT INTO notes VALUES (1)"});
         },
         "SELECT x FROM notes",
         "INSERT INTO notes VALUES (2)",
         "no such table: notes",
         {}},
        {"a file of its own in UTF-16",
         [&] {
             daemonsFile(target, {"PRAGMA encoding = 'UTF-16le'", "CREATE TABLE notes (x)",
                                  "INSERT INTO notes VALUES (1)"});
         },
         "SELECT x FROM notes", "INSERT INTO notes VALUES (2)", otherEncoding, otherEncoding},
        {"an earlier backup whose tables lie on other pages",
         [&] {
             daemonsCopy(target, QStringList{"CREATE TABLE filler (x)",
                                             "INSERT INTO filler VALUES (zeroblob(9000))"} +
                                     RecipeSchema::createStatements() + oldRecipe);
         },
         "SELECT Name FROM Recipes",
         "INSERT INTO filler VALUES (2)",
         "no such table: filler",
         {}},
        {"the program's earlier backup",
         [&] { daemonsCopy(target, RecipeSchema::createStatements() + oldRecipe); },
         "SELECT Name FROM Recipes",
         nullptr,
         {},
         {}},
    };
    const struct {
        const char* label;
        std::function<void(const QString&)> run;
        QString success;
        QString names;
    } outputs[] = {
        {"backup",
         [&](const QString& path) {
             dialogs->saveAnswers.push_back(path);
             trigger("FileBackupSave");
         },
         QStringLiteral("Backup is complete"), QStringLiteral("Soup,Stew")},
        {"export", [&](const QString& path) { exportRecipe(id, path); },
         QStringLiteral("Recipe exported successfully to:\nearlier.sqlite"),
         QStringLiteral("Soup")},
    };
    for (const auto& output : outputs) {
        const QString clean = dataPath(QStringLiteral("clean.sqlite"));
        QFile::remove(clean);
        output.run(clean);
        const QStringList expected = openedRows(clean);
        ASSERT_EQ(expected.value(0), "ok");
        for (const auto& old : olds) {
            SCOPED_TRACE(std::string(output.label) + " into " + old.label);
            old.make();
            std::vector<const char*> later;
            if (old.write) {
                later.push_back(old.write);
            }
            later.push_back("SELECT Name FROM Recipes ORDER BY id");
            OtherProgramConnection program(target, old.read, later);
            dialogs->messages.clear();
            {
                const ActingAs user(kNobody, kNogroup);
                output.run(target);
            }
            EXPECT_EQ(dialogs->messages, QStringList{output.success});
            QStringList results = program.runLater();
            if (old.write) {
                EXPECT_EQ(results.takeFirst(), old.written);
            }
            EXPECT_EQ(results, QStringList{old.refused.isEmpty() ? output.names : old.refused})
                << "read on the same connection";
            EXPECT_EQ(openedRows(target), expected) << "read with a fresh connection";
        }
    }
}
