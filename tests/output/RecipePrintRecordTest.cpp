/*
 * Tests GetRecipeForPrint, which reads one recipe row by id into a record whose every field is
 * text. openDatabase gives the app's own layout, while foreignDatabase builds files with another
 * Recipes table to show which missing columns are tolerated and which end the read. A failed read
 * returns no record and adds exactly one line to the fixture's log. An id with no row returns no
 * record and logs nothing.
 */
#include "support/AppTest.h"

#include "output/RecipePrintRecord.h"
#include "platform/sqlite/SQLiteDatabase.h"

using platform::SQLiteDatabase;

class RecipePrintRecordTest : public AppTest {
protected:
    // A database of another layout: only the given CREATE TABLE statement.
    std::unique_ptr<SQLiteDatabase> foreignDatabase(const QString& createTable)
    {
        // Each call uses the same foreign.sqlite, so a caller needing a fresh layout removes it
        // first.
        auto other = std::make_unique<SQLiteDatabase>();
        other->setDatabaseFile(dataPath(QStringLiteral("foreign.sqlite")));
        other->CreateDatabase();
        // An empty statement leaves a database with no tables, which the no such table case relies
        // on.
        if (!createTable.isEmpty()) {
            other->ExecuteSQL(createTable);
        }
        return other;
    }
};

TEST_F(RecipePrintRecordTest, ReadsEveryFieldAsStoredText)
{
    openDatabase();
    // Edge spaces, \r\n, quotes and HTML characters must come back untouched: no trimming,
    // escaping or line-ending change.
    const QString description = QStringLiteral("  Line one\r\nSay \"hi\" <b> & more  ");
    db().ExecuteSQL(
        QStringLiteral("INSERT INTO Recipes (Name, Description, Ingredients, Instructions, "
                       "\"Time To Prepare\", Servings, \"Cuisine Type\", \"Cooking Method\", "
                       "Category, \"Difficulty Level\", Ratings) "
                       "VALUES (?, ?, ?, ?, 45, 4, 'Italian', 'Baking', 'Dinner', 3, 9)"),
        {QStringLiteral("Pasta & <Co>"), description, QStringLiteral("[]"),
         QStringLiteral("Boil.\r\nServe.")});
    const qint64 id = db().LastRowID();

    const auto record = GetRecipeForPrint(db(), id);
    ASSERT_TRUE(record);
    // The id and integer columns read as decimal text, such as 45 for the prepare time.
    EXPECT_EQ(record->ID, QString::number(id));
    EXPECT_EQ(record->Name, QStringLiteral("Pasta & <Co>"));
    EXPECT_EQ(record->Description, description);
    EXPECT_EQ(record->Instructions, QStringLiteral("Boil.\r\nServe."));
    EXPECT_EQ(record->Servings, QStringLiteral("4"));
    EXPECT_EQ(record->PrepTime, QStringLiteral("45"));
    EXPECT_EQ(record->Difficulty, QStringLiteral("3"));
    EXPECT_EQ(record->Rating, QStringLiteral("9"));
    EXPECT_EQ(record->Category, QStringLiteral("Dinner"));
    EXPECT_EQ(record->CuisineType, QStringLiteral("Italian"));
    EXPECT_EQ(record->CookingMethod, QStringLiteral("Baking"));
    EXPECT_EQ(record->Ingredients, QStringLiteral("[]"));
}

TEST_F(RecipePrintRecordTest, NullColumnsReadAsEmptyTextAndUnknownIdGivesNothing)
{
    openDatabase();
    const qint64 id = insertRecipe(QStringLiteral("Bare"));
    const auto record = GetRecipeForPrint(db(), id);
    ASSERT_TRUE(record);
    for (const QString& value :
         {record->Servings, record->PrepTime, record->Difficulty, record->Rating, record->Category,
          record->CuisineType, record->CookingMethod, record->Ingredients, record->Instructions}) {
        EXPECT_EQ(value, QString());
    }

    // Cleared so the checks below see only what lookups of absent ids add, which must be nothing.
    clearLog();
    EXPECT_FALSE(GetRecipeForPrint(db(), id + 1));
    EXPECT_FALSE(GetRecipeForPrint(db(), -1));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RecipePrintRecordTest, ForeignLayouts)
{
    // Optional columns missing: defaults, record still returned.
    auto other = foreignDatabase(
        QStringLiteral("CREATE TABLE Recipes (id INTEGER PRIMARY KEY, Name TEXT, Description TEXT, "
                       "Instructions TEXT, Servings INTEGER)"));
    other->ExecuteSQL(QStringLiteral("INSERT INTO Recipes VALUES (7, 'Soup', 'Hot', 'Stir', 2)"));
    const auto record = GetRecipeForPrint(*other, 7);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Name, QStringLiteral("Soup"));
    EXPECT_EQ(record->Servings, QStringLiteral("2"));
    EXPECT_EQ(record->Rating, QString());
    // A missing Ingredients column gives "[]", unlike the empty text of a NULL one.
    EXPECT_EQ(record->Ingredients, QStringLiteral("[]"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RecipePrintRecordTest, FailedReadsGiveNoRecordAndOneDebugLine)
{
    const struct {
        const char* createTable;
        const char* messageStart;
    } cases[] = {
        {"", "Error getting recipe for print: no such table"},
        {"CREATE TABLE Recipes (id INTEGER PRIMARY KEY, Description TEXT, Instructions TEXT)",
         "Error getting recipe for print: Column not found: Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.createTable);
        // Removed so each case's file holds only its own table, not the previous case's layout.
        QFile::remove(dataPath(QStringLiteral("foreign.sqlite")));
        auto other = foreignDatabase(QString::fromUtf8(c.createTable));
        if (*c.createTable) {
            other->ExecuteSQL(QStringLiteral("INSERT INTO Recipes (id) VALUES (1)"));
        }
        clearLog();
        EXPECT_FALSE(GetRecipeForPrint(*other, 1));
        // One line, whose start names the cause: no table, or no Name column even though
        // Description and Instructions exist.
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith(QString::fromUtf8(c.messageStart))) << log[0].toStdString();
    }
}
