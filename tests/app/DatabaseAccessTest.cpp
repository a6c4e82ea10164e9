/*
 * Tests the database access helpers. databaseOrReport must tell the user about a missing or
 * unconnectable database as each caller's report asks. EnsureDatabaseConnected must connect only
 * when not told to take the database as found. refuseRecipeDatabaseFile must reject the database
 * file and its SQLite side files, however the path reaches them.
 */
#include "support/AppTest.h"
#include "support/FileBytes.h"

#include "app/App.h"
#include "app/DatabaseAccess.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Three reports of one failure. The first has its own message for the user. The second has none
// and falls back to the prefix and a generic reason. The third sends its message only to the debug
// log.
const DatabaseFailureReport kTested{"Connect failed: ", QString("No App.db")};
const DatabaseFailureReport kUntested{"Connect failed: ", std::nullopt};
const DatabaseFailureReport kDebugOnly{"Connect failed: ", QString("No App.db"), true};
} // namespace

class DatabaseAccessTest : public AppTest {};

TEST_F(DatabaseAccessTest, EachCallerTellsAFailureInItsOwnWords)
{
    // Before openDatabase no App.db is assigned, so even taking it as found throws.
    EXPECT_THROW(EnsureDatabaseConnected(Connecting::AsFound), NoDatabaseException);
    const struct {
        const DatabaseFailureReport& report;
        QStringList messages;
        QStringList lines;
    } missing[] = {
        {kTested, {"No App.db"}, {}},
        {kUntested, {"Connect failed: Database is not available"}, {}},
        {kDebugOnly, {}, {"No App.db"}},
    };
    for (const auto& c : missing) {
        dialogs->messages.clear();
        clearLog();
        EXPECT_EQ(databaseOrReport(c.report), nullptr);
        EXPECT_EQ(dialogs->messages, c.messages);
        EXPECT_EQ(log, c.lines);
    }

    // An assigned App.db whose file is gone: taken as found it is given, unconnected;
    // connecting it fails with the engine's reason.
    openDatabase();
    db().Close();
    QFile::remove(App::databasePath());
    dialogs->messages.clear();
    // Taken as found, the closed database is returned without touching the missing file. The
    // default mode tries to connect and reports the failure.
    EXPECT_EQ(databaseOrReport(kTested, Connecting::AsFound), &db());
    EXPECT_FALSE(db().IsConnected());
    EXPECT_EQ(databaseOrReport(kTested), nullptr);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith("Connect failed: "))
        << dialogs->messages[0].toStdString();
    // The message must carry the engine's reason after the prefix, not the prefix alone.
    EXPECT_NE(dialogs->messages[0], "Connect failed: ");
}

TEST_F(DatabaseAccessTest, ConnectsOnlyWhenAsked)
{
    openDatabase();
    db().Close();
    EXPECT_EQ(&EnsureDatabaseConnected(Connecting::AsFound), &db());
    EXPECT_FALSE(db().IsConnected());
    EXPECT_EQ(&EnsureDatabaseConnected(), &db());
    EXPECT_TRUE(db().IsConnected());
}

TEST_F(DatabaseAccessTest, TheDatabaseAndItsSideFilesAreNeverTargets)
{
    openDatabase();
    const QString database = App::databasePath();
    const QString folder = QFileInfo(database).path();
    const QString other = dataPath("other");
    QDir().mkpath(other);
    writeBytes(database + "-wal", {});
    // Links and a ".." path reach the database and its side files under other names. Their refusal
    // shows that paths are compared after resolving links and "..".
    ASSERT_TRUE(QFile::link(database + "-journal", dataPath("to journal.sqlite")));
    ASSERT_TRUE(QFile::link(folder, dataPath("data link")));
    ASSERT_TRUE(QFile::link(database + "-shm", other + "/shm"));
    // "-walnut" starts with "-wal" but is a different file, ".bak" and a same-named file in
    // another folder are unrelated, and an empty path is not refused.
    const struct {
        QString path;
        bool refused;
    } cases[] = {
        {database, true},
        {database + "-journal", true},
        {database + "-wal", true},
        {database + "-shm", true},
        {other + "/../" + QDir(dataPath()).relativeFilePath(database) + "-journal", true},
        {dataPath("to journal.sqlite"), true},
        {dataPath("data link/Pantrelle.sqlite-wal"), true},
        {other + "/shm", true},
        {database + "-walnut", false},
        {database + ".bak", false},
        {other + "/Pantrelle.sqlite-wal", false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.refused) {
            try {
                refuseRecipeDatabaseFile(c.path);
                ADD_FAILURE() << "not refused";
            } catch (const base::IOException& e) {
                EXPECT_EQ(e.Message, "The chosen file is the recipe database.");
            }
        } else {
            EXPECT_NO_THROW(refuseRecipeDatabaseFile(c.path));
        }
    }
}
