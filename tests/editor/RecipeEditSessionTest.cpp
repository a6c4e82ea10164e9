#include "editor/RecipeEditSession.h"
#include "EditorTest.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeStore.h"

#include <QSignalSpy>

namespace {
using Mode = RecipeEditSession::Mode;

class RecipeEditSessionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openDatabase();
    }
};

// A form holding `typed`, whose controls show four of its columns as they are.
FormReading formOf(const Recipe& typed)
{
    FormReading form{typed, {}};
    using enum RecipeColumnId;
    for (const RecipeColumnId column : {Name, Description, Servings, Instructions}) {
        form.shown.insert(column, typed.value(column));
    }
    return form;
}
} // namespace

TEST_F(RecipeEditSessionTest, ModesAreNamedInAnyLetterCase)
{
    EXPECT_EQ(RecipeEditSession::modeNamed("edit"), Mode::Edit);
    EXPECT_EQ(RecipeEditSession::modeNamed("VIEW"), Mode::View);
    EXPECT_EQ(RecipeEditSession::modeNamed("Add"), Mode::Add);
    EXPECT_EQ(RecipeEditSession::modeNamed("Delete"), Mode::None);
}

TEST_F(RecipeEditSessionTest, EachModeStoresInItsOwnWay)
{
    db().ExecuteSQL("INSERT INTO Recipes (Name, Description, Servings, Instructions) "
                    "VALUES (?, 'Warm', 4, 'Cook')",
                    {QByteArray::fromHex("4C0075")});
    const qint64 id = db().LastRowID();
    const auto bytes = [this, id](const char* column) {
        return db()
            .SelectSQL(
                QString("SELECT typeof(\"%1\") || hex(\"%1\") AS v FROM Recipes WHERE id = ?")
                    .arg(column),
                {id})
            .RowAt(0)
            .Column("v")
            .StringValue();
    };
    const QString storedName = bytes("Name");

    RecipeEditSession session;
    QSignalSpy stored(&session, &RecipeEditSession::recipeStored);
    session.open(Mode::Edit, id);
    const std::optional<std::vector<Recipe>> rows = session.loadStoredRecipe(id);
    ASSERT_TRUE(rows && rows->size() == 1);
    Recipe shown = rows->front();
    shown.name = "Lu"; // as a control shows it
    session.rememberLoaded(rows->front(), formOf(shown).shown);

    // The user changes the servings only: the name stays as stored.
    Recipe typed = shown;
    typed.servings = "6";
    EXPECT_TRUE(session.store([&typed] { return formOf(typed); }, 0));
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(bytes("Name"), storedName);
    EXPECT_EQ(bytes("Servings"), "integer36");
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join("|").toStdString();

    // Viewing closes without storing; an unknown mode neither stores nor closes.
    session.open(Mode::View, id);
    EXPECT_TRUE(session.store([&typed] { return formOf(typed); }, 0));
    session.open(Mode::None, id);
    EXPECT_FALSE(session.store([&typed] { return formOf(typed); }, 0));
    EXPECT_EQ(stored.count(), 1);

    // A new recipe is stored once, by the first way.
    session.open(Mode::Add, 0);
    EXPECT_TRUE(session.store([&typed] { return formOf(typed); }, 0));
    EXPECT_EQ(stored.count(), 2);
    EXPECT_EQ(RecipeStore(db()).count(), 2);

    // A recipe that is gone is reported and loads nothing.
    session.open(Mode::Edit, 999);
    EXPECT_FALSE(session.loadStoredRecipe(999));
    EXPECT_EQ(dialogs->messages, QStringList("Recipe with ID 999 not found."));
}
