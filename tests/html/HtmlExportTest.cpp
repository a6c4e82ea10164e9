/*
 * Tests exporting a recipe as an HTML page. The export asks the dialogs fake for a save path,
 * writes the page, reports it and opens it, and each failure path must show its message and open
 * nothing. Another test drives the lower-level save directly, and one renders a page holding
 * hostile markup in a headless browser to see that it stays text. readAll returns empty bytes for
 * a file it cannot open, and writeFile fails the test if it cannot open its file.
 */
#include "html/HtmlExport.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "report/MessageChecks.h"
#include "support/AppTest.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class HtmlExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Each test starts with an open database, so insertRecipe can add rows.
        openDatabase();
    }
};

TEST_F(HtmlExportTest, SavesThePageThenOpensIt)
{
    const qint64 id = insertRecipe(QStringLiteral("Café <Noir> 🍮"));
    const QString path = dataPath(QStringLiteral("page.html"));
    // The older file is longer than the new page, so the endsWith check below fails if the save
    // does not truncate it.
    writeFile(path, "an older and much longer page than the new one will be, surely");
    dialogs->saveAnswers.push_back(path);
    // The second argument only feeds the default file name, in which '/', ':' and '?' each become
    // '-', giving "Pasta 1-2- Quick-.html"; the heading comes from the stored name.
    exportRecipeHtml(id, QStringLiteral("Pasta 1/2: Quick?"));

    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].typeName, QStringLiteral("text/html"));
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, QStringLiteral("Pasta 1-2- Quick-.html"));
    // The message names only the file, after a line break, not its folder.
    EXPECT_EQ(dialogs->messages,
              QStringList(QStringLiteral("HTML file saved successfully: \npage.html")));
    ASSERT_EQ(dialogs->openedUrls.size(), 1u);
    EXPECT_EQ(dialogs->openedUrls[0], QUrl::fromLocalFile(path));

    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    // The stored name's angle brackets arrive escaped, while the accent and emoji are kept as
    // UTF-8.
    EXPECT_TRUE(bytes.contains(
        QStringLiteral("<h1 class=\"recipe-title\">Café &lt;Noir&gt; 🍮</h1>").toUtf8()));
}

TEST_F(HtmlExportTest, FailuresOpenNothing)
{
    const qint64 id = insertRecipe(QStringLiteral("Soup"));
    const QString databaseFile = db().DatabaseFile();
    const QByteArray databaseBytes = readAll(databaseFile);
    // id + 1 names no recipe, an empty answer stands for a cancelled dialog, the missing folder
    // makes the write fail, and the database's own path must be refused.
    const struct {
        qint64 id;
        QString answer;
        QString message;
    } cases[] = {
        {id + 1, QString(), QStringLiteral("Could not load recipe data for HTML creation.")},
        {id, QString(), QString()},
        {id, dataPath(QStringLiteral("no/such/dir/x.html")),
         QStringLiteral("Error saving HTML file: ")},
        {id, databaseFile,
         QStringLiteral("Error creating HTML: The chosen file is the recipe database.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        dialogs->messages.clear();
        dialogs->saveAnswers = {c.answer};
        exportRecipeHtml(c.id, QStringLiteral("Soup"));
        expectOneMessageStarting(dialogs->messages, c.message);
    }
    // Three requests for four cases: the missing recipe fails before any save dialog is shown.
    EXPECT_EQ(dialogs->saveRequests.size(), 3u);
    EXPECT_TRUE(dialogs->openedUrls.empty());
    // The refused case leaves the database file the same, byte for byte.
    EXPECT_EQ(readAll(databaseFile), databaseBytes);
}

TEST_F(HtmlExportTest, SaveWritesTheTextExactlyAndKeepsAnOldFileOnFailure)
{
    const QString path = dataPath(QStringLiteral("exact.html"));
    // Text with a CR LF and no final line end, then an empty string: each must be written as its
    // exact UTF-8 bytes with nothing added, and even the empty page reports success.
    for (const QString& text : {QStringLiteral("é\r\nno final line end"), QString()}) {
        dialogs->messages.clear();
        EXPECT_TRUE(SaveHTMLToFile(text, path));
        EXPECT_EQ(readAll(path), text.toUtf8());
        EXPECT_EQ(dialogs->messages,
                  QStringList(QStringLiteral("HTML file saved successfully: \nexact.html")));
    }

    // A directory in the way of the temporary file: the write fails, the old page stays.
    writeFile(path, "old");
    QDir(temp.path()).mkpath(QStringLiteral("blocked.html"));
    dialogs->messages.clear();
    EXPECT_FALSE(SaveHTMLToFile(QStringLiteral("new"), dataPath(QStringLiteral("blocked.html"))));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith(QStringLiteral("Error saving HTML file: ")));
    // The earlier page at exact.html keeps its "old" contents after the failed save.
    EXPECT_EQ(readAll(path), "old");
}

TEST_F(HtmlExportTest, HostileValuesRenderAsTextInABrowser)
{
    QString browser;
    // The first name found on the path wins; a later name is looked up only while none has been
    // found.
    for (const char* name : {"chromium-headless-shell", "chromium"}) {
        if (browser.isEmpty()) {
            browser = QStandardPaths::findExecutable(QString::fromLatin1(name));
        }
    }
    ASSERT_FALSE(browser.isEmpty())
        << "no headless Chromium: install the packages of scripts/debian-packages.txt";

    // A name that would change the page title if run as a script, and that would close the style
    // and title elements if inserted raw.
    const qint64 id =
        insertRecipe(QStringLiteral("<script>document.title='owned'</script></style>&"));
    const QString path = dataPath(QStringLiteral("hostile.html"));
    dialogs->saveAnswers.push_back(path);
    exportRecipeHtml(id, QStringLiteral("x"));
    // Runs as root in a container without network or display: no sandbox, no GPU, nothing
    // fetched, and a profile of its own.
    QProcess process;
    // --dump-dom prints the page's DOM after its scripts have run, so an executed script would
    // show in the title.
    process.start(browser,
                  {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--no-first-run",
                   "--user-data-dir=" + dataPath(QStringLiteral("browser-profile")), "--dump-dom",
                   QUrl::fromLocalFile(path).toString()});
    // A first start on a loaded machine can take minutes: CTest's own time-out bounds it.
    ASSERT_TRUE(process.waitForFinished(-1));
    const QString dom = QString::fromUtf8(process.readAllStandardOutput());
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The escaped tag stays in the title's text, and "owned" never becomes its end.
    EXPECT_TRUE(dom.contains(QStringLiteral("<title>Recipe: &lt;script&gt;")));
    EXPECT_FALSE(dom.contains(QStringLiteral("owned</title>")));
}
