#include "ExchangeTest.h"

#include "app/App.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kRestored = QStringLiteral("Restore is complete. Please restart program.");

// Import and restore read the files a user chooses; their private copies go to a temporary
// folder of the test's own.
class ChosenFileTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        m_tmp = qgetenv("TMPDIR");
        QDir().mkpath(dataPath("tmp"));
        qputenv("TMPDIR", QFile::encodeName(dataPath("tmp")));
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_tmp);
        ExchangeTest::TearDown();
    }
    QStringList privateCopies()
    {
        return QDir(dataPath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

private:
    QByteArray m_tmp;
};

// Another program that commits to the file again and again: each commit gives every
// recipe, all over the file, the same new serving count.
pid_t keepCommitting(const QString& path)
{
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        // No waits for the disk: the pages of each commit are written one after another.
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        for (;;) {
            sqlite3_exec(db, "UPDATE Recipes SET Servings = Servings + 1", nullptr, nullptr,
                         nullptr);
        }
    }
    return child;
}
} // namespace

TEST_F(ChosenFileTest, OnlyTheCommittedStateOfARegularDatabaseFileIsRead)
{
    const QString halfWritten =
        makeExchangeFile("half written.sqlite", {manyRecipes(300, "'Soup ' || i", "''")});
    const QStringList committed = databaseRows(halfWritten);
    dieInTheMiddleOfAWrite(halfWritten, "UPDATE Recipes SET Name = 'HALF ' || Name; "
                                        "DELETE FROM Recipes WHERE id % 3 = 0");
    const QByteArray file = fileBytes(halfWritten);
    const QByteArray journal = fileBytes(halfWritten + "-journal");
    ASSERT_FALSE(journal.isEmpty());
    // Read alone, the file shows the unfinished transaction.
    writeBytes(dataPath("torn.sqlite"), file);
    ASSERT_NE(databaseRows(dataPath("torn.sqlite")), committed);

    ASSERT_EQ(mkfifo(QFile::encodeName(dataPath("pipe.sqlite")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dataPath("zero.sqlite")));
    writeBytes(dataPath("text.sqlite"), QByteArray(1 << 20, 'x'));
    const QString notRegular = QStringLiteral("The chosen file is not a regular file.");
    struct Case {
        const char* label;
        QString source;
        QString imported;
        QString restored;
    };
    const Case cases[] = {
        {"a hot journal", halfWritten, "Recipe \"Soup 1\" imported successfully!", kRestored},
        {"a named pipe", dataPath("pipe.sqlite"),
         "Could not connect to import database: " + notRegular, "Restore failed: " + notRegular},
        {"a device", "/dev/urandom", "Could not connect to import database: " + notRegular,
         "Restore failed: " + notRegular},
        {"a link to a device", dataPath("zero.sqlite"),
         "Could not connect to import database: " + notRegular, "Restore failed: " + notRegular},
        {"not a database", dataPath("text.sqlite"),
         "Could not connect to import database: file is not a database",
         "Restore failed: The chosen file is not a SQLite database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs->messages.clear();
        importFile(c.source);
        EXPECT_EQ(dialogs->messages, QStringList{c.imported});
        EXPECT_TRUE(privateCopies().isEmpty());
        dialogs->messages.clear();
        restoreFrom(c.source);
        EXPECT_EQ(dialogs->messages, QStringList{c.restored});
        EXPECT_TRUE(privateCopies().isEmpty());
    }
    EXPECT_EQ(databaseRows(App::databasePath()), committed);
    EXPECT_EQ(fileBytes(halfWritten), file);
    EXPECT_EQ(fileBytes(halfWritten + "-journal"), journal);
}

TEST_F(ChosenFileTest, AFileBeingWrittenIsRestoredAsOneCommit)
{
    // Rows over many pages, so a copy that runs beside a commit would catch both states.
    const QString busy = makeExchangeFile(
        "busy.sqlite", {manyRecipes(1000, "'Recipe ' || i", "hex(randomblob(1500))"),
                        "UPDATE Recipes SET Servings = 0"});
    const pid_t writer = keepCommitting(busy);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        dialogs->messages.clear();
        restoreFrom(busy);
        ASSERT_EQ(dialogs->messages, QStringList{kRestored});
        EXPECT_EQ(column(db(), "SELECT count(DISTINCT Servings) FROM Recipes"), QStringList{"1"});
        EXPECT_EQ(column(db(), "SELECT count(*) FROM Recipes"), QStringList{"1000"});
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
}
