/*
 * Implements ExchangeTest's helpers and the free functions that damage files. Each test starts
 * with an open recipe database, a main window and an empty log. Tests drive the File menu through
 * trigger, after queueing in `dialogs` the answers that the action's dialogs will return. Files
 * are built with platform::SQLiteDatabase, or with raw sqlite3 calls where a file must be made
 * inconsistent: a schema that disagrees with its index, a zeroed record, or a journal left by a
 * process that exits mid-transaction.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "browser/MainWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"
#include "store/RecipeSchema.h"

#include <QAction>
#include <QFile>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

void ExchangeTest::SetUp()
{
    // Base setup first, then the database is opened before the main window is created; the log is
    // cleared last, so tests that expect an empty log see only their own entries.
    AppTest::SetUp();
    openDatabase();
    MainWindow::instance();
    clearLog();
}

void ExchangeTest::trigger(const char* entry)
{
    QAction* action = MainWindow::instance()->menuEntry(QString::fromLatin1(entry));
    // A fatal assertion here returns only from this helper, so the test goes on after recording
    // the failure.
    ASSERT_NE(action, nullptr) << entry;
    action->trigger();
}

void ExchangeTest::selectRecipe(qint64 recipeId)
{
    MainWindow* window = MainWindow::instance();
    window->LoadRecipeList();
    // Matches the id against the text of the first column; with no match the selection is left as
    // it was, and with several matches the last one is selected.
    for (int row = 0; row < window->lstRecipes->rowCount(); ++row) {
        if (window->lstRecipes->cellTextAt(row, 0) == QString::number(recipeId)) {
            window->lstRecipes->setSelectedRowIndex(row);
        }
    }
}

void ExchangeTest::exportRecipe(qint64 recipeId, const QString& target)
{
    selectRecipe(recipeId);
    // Queued before the trigger so the save dialog opened by the action returns it.
    dialogs->saveAnswers.push_back(target);
    trigger("FileExportARecipe");
}

void ExchangeTest::importFile(const QString& path, platform::Dialogs::Answer answer)
{
    dialogs->openAnswers.push_back(path);
    dialogs->dialogAnswers.push_back(answer);
    trigger("FileImportARecipe");
    // Cleared because no duplicate question may come, and an unused answer would otherwise carry
    // over to the next dialog; openAnswers is not cleared.
    dialogs->dialogAnswers.clear();
}

void ExchangeTest::restoreFrom(const QString& source)
{
    dialogs->openAnswers.push_back(source);
    trigger("FileRestoreLoad");
}

qint64 ExchangeTest::insertFullRecipe(const QVariantMap& values)
{
    QStringList names;
    QVariantList bound;
    // QVariantMap iterates in key order, and names and bound are filled together, so each column
    // stays paired with its value.
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Double quotes make names with spaces, such as "Time To Prepare", valid identifiers.
        names << u'"' + it.key() + u'"';
        bound << it.value();
    }
    // Values go in as bound parameters: {Name, Servings} gives INSERT INTO Recipes
    // ("Name","Servings") VALUES (?,?), so no value text is parsed as SQL.
    const QStringList marks(names.size(), QStringLiteral("?"));
    db().ExecuteSQL(QStringLiteral("INSERT INTO Recipes (%1) VALUES (%2)")
                        .arg(names.join(u','), marks.join(u',')),
                    bound);
    // The row id of the new row: the "id" given in values, or the one SQLite assigned.
    return db().LastRowID();
}

QString ExchangeTest::makeFile(const QString& name, const QStringList& statements)
{
    const QString path = dataPath(name);
    platform::SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.CreateDatabase();
    for (const QString& statement : statements) {
        file.ExecuteSQL(statement);
    }
    return path;
}

QString ExchangeTest::makeExchangeFile(const QString& name, const QStringList& statements)
{
    return makeFile(name, RecipeSchema::createStatements() + statements);
}

QStringList ExchangeTest::column(platform::SQLiteDatabase& database, const QString& sql)
{
    QStringList values;
    for (const auto& row : database.SelectSQL(sql)) {
        values << row.ColumnAt(0).StringValue();
    }
    return values;
}

QByteArray ExchangeTest::databaseBytes() const
{
    return fileBytes(App::databasePath());
}

QStringList ExchangeTest::databaseRows(const QString& path)
{
    platform::SQLiteDatabase file;
    file.setDatabaseFile(path);
    file.connectReadOnlyUntrusted();
    QStringList rows;
    const QStringList tables{"Recipes", "Categories", "Cuisine", "Method"};
    for (const QString& table : tables) {
        // Fixed table order, rows by id, each row joined as "Recipes|…", so two files compare as
        // equal lists only when their contents match.
        for (const auto& row : file.SelectSQL("SELECT * FROM " + table + " ORDER BY id")) {
            QStringList values{table};
            for (int i = 0; i < row.ColumnCount(); ++i) {
                values << row.ColumnAt(i).StringValue();
            }
            rows << values.join(u'|');
        }
    }
    return rows;
}

QStringList ExchangeTest::openedRows(const QString& path)
{
    platform::SQLiteDatabase file;
    file.setDatabaseFile(path);
    // Connect, unlike the read-only open of databaseRows, opens the file as an ordinary program
    // would.
    file.Connect();
    const QStringList finding = column(file, QStringLiteral("PRAGMA integrity_check"));
    file.Close();
    return finding + databaseRows(path);
}

int ExchangeTest::recipeCount()
{
    // With no row, value(0) is an empty string and toInt gives 0.
    return column(db(), QStringLiteral("SELECT COUNT(*) FROM Recipes")).value(0).toInt();
}

void indexDisagreeingWithItsTable(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // writable_schema lets the UPDATE rewrite sqlite_master, while the index keeps the entries
    // built from Name.
    const int rc = sqlite3_exec(db,
                                "CREATE INDEX RecipeNames ON Recipes (Name); "
                                "PRAGMA writable_schema = ON; "
                                "UPDATE sqlite_master SET sql = 'CREATE INDEX RecipeNames ON "
                                "Recipes (Description)' WHERE name = 'RecipeNames'",
                                nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    // Checked only after closing, so the handle is closed even when the assertion returns early.
    ASSERT_EQ(rc, SQLITE_OK);
}

void zeroFirstRecipeRecord(const QString& path)
{
    qint64 rootPage = 0;
    {
        platform::SQLiteDatabase file;
        file.setDatabaseFile(path);
        file.Connect();
        rootPage = file.SelectSQL("SELECT rootpage FROM sqlite_master WHERE name = 'Recipes'")
                       .RowAt(0)
                       .ColumnAt(0)
                       .IntegerValue();
    }
    QByteArray bytes = fileBytes(path);
    // Assumes 4096-byte pages; root pages are numbered from 1, so root page 2 starts at offset
    // 4096.
    const qint64 page = (rootPage - 1) * 4096;
    // Bytes 5 and 6 of a b-tree page header hold, big-endian, the start of the cell content area;
    // for example 0x0F 0xE0 gives cell 4064.
    const auto cell = qint64(quint8(bytes[page + 5]) << 8 | quint8(bytes[page + 6]));
    // The cell starts with its payload size and row id, one byte each for a small row.
    for (qint64 at = page + cell + 2; at < page + 4096; ++at) {
        bytes[at] = 0;
    }
    writeBytes(path, bytes);
}

QString manyRecipes(int count, const QString& name, const QString& description)
{
    // Counts i from 1 to count: manyRecipes(3, "'Soup ' || i", "''") inserts "Soup 1" to "Soup 3"
    // with empty descriptions.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < %1) INSERT INTO Recipes (Name, Description) SELECT %2, %3 FROM n")
        .arg(count)
        .arg(name, description);
}

void dieInTheMiddleOfAWrite(const QString& path, const char* statement)
{
    // 200 rows of 4000 hex characters each, far more than a 10-page cache holds.
    const QByteArray spill = manyRecipes(200, "'Lost'", "hex(randomblob(2000))").toUtf8();
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // With cache_size=10 the spill forces changed pages into the file before any commit, and
        // DELETE mode puts the rollback journal beside it.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
        sqlite3_exec(db, spill.constData(), nullptr, nullptr, nullptr);
        // _exit ends the child with the transaction open and skips any cleanup, so the journal
        // stays hot.
        _exit(0);
    }
    int status = 0;
    // The parent returns only after the child is gone, so the file and journal are stable
    // afterwards.
    waitpid(child, &status, 0);
}
