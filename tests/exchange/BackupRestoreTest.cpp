#include "ExchangeTest.h"

#include "app/App.h"
#include "browser/MainWindow.h"
#include "exchange/RecipeEditorQuery.h"
#include "platform/ListBox.h"
#include "platform/SQLiteDatabase.h"

#include <QFile>
#include <QWidget>

namespace {
class BackupRestoreTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        insertRecipe("Before");
        MainWindow::instance()->LoadRecipeList();
    }
    void backupTo(const QString& target)
    {
        dialogs->saveAnswers.push_back(target);
        trigger("FileBackupSave");
    }
    void restoreFrom(const QString& source)
    {
        dialogs->openAnswers.push_back(source);
        trigger("FileRestoreLoad");
    }
    int listedRows() { return MainWindow::instance()->lstRecipes->rowCount(); }
};
} // namespace

TEST_F(BackupRestoreTest, BackupIsAByteCopyAndNeverTouchesTheDatabase)
{
    trigger("FileBackupSave");
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, "Pantrelle.sqlite");
    EXPECT_EQ(dialogs->saveRequests[0].typeName, "application/Sqlite");
    EXPECT_TRUE(dialogs->messages.isEmpty());

    const QString target = dataPath("backup.sqlite");
    writeBytes(target, "earlier backup");
    backupTo(target);
    EXPECT_EQ(dialogs->messages.takeLast(), "Backup is complete");
    EXPECT_EQ(fileBytes(target), databaseBytes());
    EXPECT_TRUE(db().IsConnected());
    EXPECT_EQ(recipeCount(), 1);

    const QByteArray database = databaseBytes();
    backupTo(App::databasePath());
    EXPECT_EQ(dialogs->messages.takeLast(),
              "Backup failed: The chosen file is the recipe database.");
    EXPECT_EQ(databaseBytes(), database);
    EXPECT_EQ(recipeCount(), 1);

    backupTo(dataPath("no folder/backup.sqlite"));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith("Backup failed: "))
        << dialogs->messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(dataPath("no folder/backup.sqlite")));
}

TEST_F(BackupRestoreTest, RestorePutsTheFileInPlaceAndEmptiesTheList)
{
    const QString backup = dataPath("backup.sqlite");
    backupTo(backup);
    insertRecipe("After");
    MainWindow::instance()->LoadRecipeList();
    ASSERT_EQ(listedRows(), 2);
    dialogs->messages.clear();

    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList{"Restore is complete. Please restart program."});
    EXPECT_FALSE(db().IsConnected());
    EXPECT_EQ(listedRows(), 0);
    EXPECT_EQ(databaseBytes(), fileBytes(backup));
    MainWindow::instance()->LoadRecipeList();
    EXPECT_EQ(listedRows(), 1);
    EXPECT_EQ(MainWindow::instance()->lstRecipes->cellTextAt(0, 1), "Before");

    // The database file itself as the source, and no database file at all.
    dialogs->messages.clear();
    restoreFrom(App::databasePath());
    EXPECT_EQ(databaseBytes(), fileBytes(backup));
    QFile::remove(App::databasePath());
    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList(2, "Restore is complete. Please restart program."));
    EXPECT_EQ(databaseBytes(), fileBytes(backup));

    // An exchange file becomes the whole database.
    const QString exchange = makeExchangeFile(
        "one.sqlite", {"INSERT INTO Recipes (id, Name, Description) VALUES (1, 'Only', '')",
                       "INSERT INTO Method (\"Cooking Method\") VALUES ('Zap')"});
    restoreFrom(exchange);
    db().Connect();
    EXPECT_EQ(column(db(), "SELECT Name FROM Recipes"), QStringList{"Only"});
    EXPECT_EQ(column(db(), "SELECT \"Cooking Method\" FROM Method"), QStringList{"Zap"});
}

TEST_F(BackupRestoreTest, RefusedOrFailedRestoreKeepsTheOldDatabase)
{
    const QByteArray database = databaseBytes();
    struct Case {
        const char* label;
        QString source;
        QString message;
        bool connected; // App.db afterwards
    };
    writeBytes(dataPath("text.sqlite"), "SQLite format 2 and not a database at all");
    const Case cases[] = {
        {"cancelled", QString(), QString(), true},
        {"not SQLite", dataPath("text.sqlite"),
         "Restore failed: The chosen file is not a SQLite database.", true},
        {"vanished", dataPath("gone.sqlite"), "Restore failed: No such file or directory", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        db().Connect();
        dialogs->messages.clear();
        restoreFrom(c.source);
        EXPECT_EQ(dialogs->messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(db().IsConnected(), c.connected);
        EXPECT_EQ(databaseBytes(), database);
        EXPECT_EQ(listedRows(), 1);
    }
}

TEST_F(BackupRestoreTest, NoRestoreWhileARecipeEditorIsOpen)
{
    const QString backup = dataPath("backup.sqlite");
    backupTo(backup);
    dialogs->messages.clear();

    auto* editor = new QWidget;
    editor->setObjectName("RecipeWindow");
    editor->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_FALSE(IsRecipeEditorOpen()); // built but not shown
    editor->show();
    EXPECT_TRUE(IsRecipeEditorOpen());

    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages, QStringList{"Please close the recipe editor before restoring."});
    EXPECT_TRUE(dialogs->openRequests.empty());
    EXPECT_TRUE(db().IsConnected());
    EXPECT_EQ(listedRows(), 1);

    editor->close();
    EXPECT_FALSE(IsRecipeEditorOpen());
    dialogs->openAnswers.clear();
    restoreFrom(backup);
    EXPECT_EQ(dialogs->messages.takeLast(), "Restore is complete. Please restart program.");
}
