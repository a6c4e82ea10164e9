/*
 * CreateRecipeWord is driven on the main window, with scripted dialogs and a database that SetUp
 * opens for every test. One test follows a successful export: the save dialog offers a default
 * name derived from the name handed in, and the document holds the recipe as stored. The other
 * runs each way the action stops early. It checks the messages, the number of save dialogs, that
 * no x.docx appears and that the database file's bytes are unchanged.
 */
#include "browser/MainWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/AppTest.h"
#include "support/DocxProbe.h"
#include "support/QtPrinters.h"

#include <QFile>

namespace {
class WordExportActionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openDatabase();
    }
};
} // namespace

// The default name follows the name handed in; the content follows the stored recipe.
TEST_F(WordExportActionTest, SavesTheStoredRecipeUnderTheChosenName)
{
    const qint64 id = insertRecipe(QStringLiteral("Gran's Pie"), 4);
    const QString target = dataPath(QStringLiteral("chosen.docx"));
    dialogs->saveAnswers.push_back(target);
    // The name handed in differs from the stored one. The default name replaces ':', '/' and '?'
    // with '-' and appends .docx, while the document's title comes from the database.
    MainWindow::instance()->CreateRecipeWord(id, QStringLiteral("Pie: A/B or C?"));

    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].typeName, QStringLiteral("application/Word"));
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, QStringLiteral("Pie- A-B or C-.docx"));
    EXPECT_EQ(dialogs->messages,
              QStringList{QStringLiteral("Word document created successfully: \nchosen.docx")});
    const DocxProbe probe = DocxProbe::read(target);
    ASSERT_EQ(probe.error, QString());
    EXPECT_EQ(probe.bodyTexts().value(0), QStringLiteral("Gran's Pie"));
    EXPECT_EQ(probe.tables().value(0).rows.value(0).value(1).value(0).text(), QStringLiteral("4"));
}

TEST_F(WordExportActionTest, EndsWithItsMessageAndWritesNothingWhenItCannotGoOn)
{
    const qint64 id = insertRecipe(QStringLiteral("Pie"));
    struct Case {
        const char* name;
        qint64 recipeId;
        QString answer; // of the save dialog; empty cancels
        QStringList messages;
        size_t saveDialogs;
    };
    // A missing recipe stops before any save dialog. A cancel shows the dialog but no message.
    // Choosing the database file shows the dialog, then the refusal message.
    const Case cases[] = {
        {"no such recipe",
         id + 1,
         dataPath(QStringLiteral("x.docx")),
         {QStringLiteral("Could not load recipe data for Word document creation.")},
         0},
        {"cancelled", id, {}, {}, 1},
        {"the recipe database",
         id,
         db().DatabaseFile(),
         {QStringLiteral("Error creating Word document: The chosen file is the recipe database.")},
         1},
    };
    for (const Case& c : cases) {
        dialogs->messages.clear();
        dialogs->saveRequests.clear();
        // Each case queues exactly one answer, replacing any the previous case left unused.
        dialogs->saveAnswers = {c.answer};
        // The bytes are captured before the call, so a change made by this case alone fails the
        // comparison.
        const QByteArray before = [&] {
            QFile database(db().DatabaseFile());
            return database.open(QIODevice::ReadOnly) ? database.readAll() : QByteArray();
        }();
        MainWindow::instance()->CreateRecipeWord(c.recipeId, QStringLiteral("Pie"));
        EXPECT_EQ(dialogs->messages, c.messages) << c.name;
        EXPECT_EQ(dialogs->saveRequests.size(), c.saveDialogs) << c.name;
        EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("x.docx"))));
        QFile database(db().DatabaseFile());
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        EXPECT_EQ(database.readAll(), before) << c.name;
    }
}
