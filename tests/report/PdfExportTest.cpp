/*
 * Tests the recipe report as saved to PDF and as printed through QPrinter into PDF files, reading
 * each result back with QPdfDocument. Helpers in the anonymous namespace pull out page text, glyph
 * boxes and rendered images; the fixture inserts recipes into the test database and calls
 * exportRecipePdf and printRecipeReport, pushing the save path or print-dialog answer onto the
 * fake dialogs before each call that needs one. The tests cover layout within margins on many
 * paper sizes, page ranges, copies and page order, messages for failing or refused targets, the
 * viewer window and the XMP metadata.
 */
#include "app/App.h"
#include "html/HtmlExport.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "report/MessageChecks.h"
#include "report/PdfWindow.h"
#include "report/ReportActions.h"
#include "support/AppTest.h"
#include "support/FileSizeLimit.h"
#include "word/WordExportAction.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <functional>

namespace {

// What readPdf takes from a file; a file that fails to load leaves pageCount at 0 and pages empty,
// so tests stop at their page count check instead of indexing an empty list.
struct PdfText {
    int pageCount = 0;
    QSizeF pageSize;
    QString title;
    QStringList pages;
};

PdfText readPdf(const QString& path)
{
    QPdfDocument document;
    PdfText result;
    if (document.load(path) != QPdfDocument::Error::None) {
        return result;
    }
    result.pageCount = document.pageCount();
    // Only the first page's size is kept here; tests that need every page's size use PdfPages
    // instead.
    result.pageSize = document.pagePointSize(0);
    result.title = document.metaData(QPdfDocument::MetaDataField::Title).toString();
    for (int page = 0; page < document.pageCount(); ++page) {
        // One string per page, holding the page's text layer as a PDF viewer would extract it.
        result.pages << document.getAllText(page).text();
    }
    return result;
}

// Text as the viewer extracts it, with all white space removed, for comparisons that
// should not depend on how it splits lines.
QString squeezed(QString text)
{
    // Removes every white space character, line breaks included; for example "Step 1:\nstir"
    // becomes "Step1:stir".
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Long enough that the title has to wrap onto a second line on Letter paper, which the margin test
// checks.
const QString kTitle =
    QStringLiteral("Grandma's Slow-Cooked Beef Stew with Root Vegetables and Fresh Herbs");
const QString kCuisine = QStringLiteral("Middle Eastern / North African");

// Where a text lies on a page, in points from the top left corner, as a PDF reader
// finds its glyphs.
class PdfPages {
public:
    explicit PdfPages(const QString& path)
    {
        // A failed load is recorded only in loaded(); m_doc is mutable so that the const getters
        // can call QPdfDocument's non-const text, selection and render members.
        m_loaded = m_doc.load(path) == QPdfDocument::Error::None;
    }

    bool loaded() const { return m_loaded; }
    int pageCount() const { return m_doc.pageCount(); }
    QSizeF pageSize(int page) const { return m_doc.pagePointSize(page); }
    QString text(int page) const { return m_doc.getAllText(page).text(); }
    // Boxes of every run of text on the page.
    QList<QRectF> runs(int page) const
    {
        QList<QRectF> boxes;
        // bounds() gives one polygon per run of text; their bounding rectangles are what the
        // margin and overlap checks measure.
        for (const QPolygonF& polygon : m_doc.getAllText(page).bounds()) {
            boxes << polygon.boundingRect();
        }
        return boxes;
    }
    // The box of the first occurrence of the text on the page; empty when absent.
    QRectF box(int page, const QString& needle) const
    {
        // The index counts QChars of the page's extracted text, the same units getSelectionAtIndex
        // takes, so a found position maps straight to a selection.
        const auto index = text(page).indexOf(needle);
        if (index < 0) {
            return {};
        }
        return box(page, index, needle.size());
    }
    // The box of the characters from index on, as the page's text counts them.
    QRectF box(int page, qsizetype index, qsizetype length) const
    {
        // QPdfDocument takes int positions, so the qsizetype index and length are narrowed here.
        return m_doc.getSelectionAtIndex(page, int(index), int(length)).boundingRectangle();
    }
    // The page drawn as a reader shows it, scale pixels to the point.
    QImage image(int page, int scale) const
    {
        // At scale 1 one pixel is one point, matching the coordinates of box(); Letter at scale 4
        // gives a 2448 by 3168 image.
        return m_doc.render(page, (pageSize(page) * scale).toSize());
    }

private:
    mutable QPdfDocument m_doc;
    bool m_loaded = false;
};

// The text of the page above its footer, which is drawn last on every page.
QString textAboveFooter(const PdfPages& pdf, int page)
{
    const QString text = pdf.text(page);
    // When the footer text is absent, indexOf gives -1 and left(-1) returns the whole text.
    return text.left(text.indexOf(QStringLiteral("Created with Pantrelle - ")));
}

// Whether two pictures are the same but for the rounding of edges a renderer smooths.
bool lookAlike(const QImage& a, const QImage& b)
{
    // Each of the four 8-bit channels of every pixel, alpha included, may differ by at most 2:
    // 0xff804020 against 0xff824020 passes, against 0xff834020 it fails.
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > 2) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool onOneLine(const QRectF& a, const QRectF& b)
{
    // Two boxes share a line when their vertical centres are less than 2 points apart; an empty
    // box, as box() returns for absent text, never matches anything.
    return !a.isEmpty() && !b.isEmpty() && qAbs(a.center().y() - b.center().y()) < 2;
}

} // namespace

class PdfExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openDatabase();
    }

    qint64 insertFull(const QString& name, const QString& instructions, const QString& ingredients,
                      const QString& cuisine = QStringLiteral("Italian"))
    {
        // Every column but name, ingredients, instructions and cuisine is fixed: 25 minutes, 2
        // servings, Boiling, Dinner, difficulty 4 and rating 8, which the first test reads back as
        // 25min, 4/10 and 8/10.
        db().ExecuteSQL(
            QStringLiteral("INSERT INTO Recipes (Name, Description, Ingredients, Instructions, "
                           "\"Time To Prepare\", Servings, \"Cuisine Type\", \"Cooking Method\", "
                           "Category, \"Difficulty Level\", Ratings) "
                           "VALUES (?, 'Quick and good.', ?, ?, 25, 2, ?, 'Boiling', "
                           "'Dinner', 4, 8)"),
            {name, ingredients, instructions, cuisine});
        // The new row's id, which the export and print calls take to load the recipe.
        return db().LastRowID();
    }

    // A soup of 60 steps, three pages on Letter.
    qint64 insertSoup()
    {
        // Joined with newlines below, so each step becomes its own line of the instructions.
        QStringList steps;
        for (int i = 1; i <= 60; ++i) {
            steps << QStringLiteral("Step %1: stir the pot gently.").arg(i);
        }
        return insertFull(QStringLiteral("Soup"), steps.join(u'\n'),
                          QStringLiteral(R"([{"name":"Leeks","quantity":"2"}])"));
    }

    // A recipe with tabs in an instruction and an ingredient, and a long cuisine.
    qint64 insertStew(const QString& name)
    {
        // The instruction holds real tab characters, while the ingredient's tab is a JSON escape
        // inside a raw string, decoded to a tab when the ingredients are read.
        return insertFull(
            name, QStringLiteral("1.\tPreheat the oven to 160 degrees.\n2.\tBrown the beef."),
            QStringLiteral(R"([{"name":"Beef chuck","quantity":"1","unit":"kg"},)"
                           R"({"name":"Carrots\tpeeled","quantity":"3","unit":""}])"),
            kCuisine);
    }

    // Exports the recipe to that file of the data folder; returns its path.
    QString exportTo(qint64 id, const QString& name, const QString& fileName)
    {
        const QString path = dataPath(fileName);
        // Queued before the export, so the fake save dialog answers with this path.
        dialogs->saveAnswers.push_back(path);
        exportRecipePdf(id, name);
        return path;
    }

    // Prints the recipe on that paper into a PDF file of the data folder; returns its path.
    // A first page of 0 prints all pages, as the print dialog's default does; choose makes
    // the dialog's other choices.
    QString printToFile(qint64 id, const QPageSize& size, const QString& fileName,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait,
                        int fromPage = 0, int toPage = 0,
                        const std::function<void(QPrinter&)>& choose = {})
    {
        const QString path = dataPath(fileName);
        // A high-resolution printer writing PDF stands in for the printer the user picks; the fake
        // print dialog then returns it unchanged or altered by choose.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(size);
        printer.setPageOrientation(orientation);
        // Without a page range the printer keeps printing all pages, which is why a first page of
        // 0 means the whole report.
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        // choose runs after the range is set, so it can change copies, collation and order on top
        // of it.
        if (choose) {
            choose(printer);
        }
        // One accepted print-dialog answer is queued for this call.
        dialogs->printerAnswers.push_back(true);
        printRecipeReport(id, printer);
        return path;
    }
};

TEST_F(PdfExportTest, ShortRecipeGivesOneLetterPageWithEveryItem)
{
    const qint64 id =
        insertFull(QStringLiteral("Pasta 1/2: Quick?"), QStringLiteral("Boil water."),
                   QStringLiteral(R"([{"name":"Spaghetti","quantity":"200","unit":"g"}])"));
    const QString path =
        exportTo(id, QStringLiteral("Pasta 1/2: Quick?"), QStringLiteral("out.pdf"));

    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].typeName, QStringLiteral("application/pdf"));
    // The offered file name has "/", ":" and "?" replaced by "-", while the PDF title below keeps
    // the recipe name as typed.
    EXPECT_EQ(dialogs->saveRequests[0].defaultName, QStringLiteral("Pasta 1-2- Quick-.pdf"));
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();

    const PdfText pdf = readPdf(path);
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(pdf.pageSize, QSizeF(612, 792));
    EXPECT_EQ(pdf.title, QStringLiteral("Recipe: Pasta 1/2: Quick?"));
    // Squeezed text has no blanks, which is why the items below are written without spaces, such
    // as "Quickandgood.".
    const QString text = squeezed(pdf.pages[0]);
    for (const char* item : {"Pasta1/2:Quick?",
                             "Servings:",
                             "2",
                             "PrepTime:",
                             "25min",
                             "Difficulty:",
                             "4/10",
                             "Rating:",
                             "8/10",
                             "Category:",
                             "Dinner",
                             "Cuisine:",
                             "Italian",
                             "Method:",
                             "Boiling",
                             "Description:",
                             "Quickandgood.",
                             "Ingredients:",
                             "•200gSpaghetti",
                             "Instructions:",
                             "Boilwater.",
                             "CreatedwithPantrelle-"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(item))) << item;
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched because the creator entry sits in the XMP packet rather than in
    // the text layer.
    EXPECT_TRUE(file.readAll().contains("<rdf:li>Pantrelle</rdf:li>"));

    // A successful export opens the viewer, maximized, on the file just written.
    auto* viewer = PdfWindow::openInstance();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isMaximized());
    EXPECT_EQ(viewer->document()->pageCount(), 1);
}

TEST_F(PdfExportTest, HostileRecipeKeepsEveryPageFootedAndNoTextLost)
{
    QStringList ingredients;
    for (int i = 0; i < 300; ++i) {
        ingredients
            << QStringLiteral(R"({"id":%1,"name":"Item%1","quantity":"1","unit":"g"})").arg(i);
    }
    // Mixes the three line endings, accented and right-to-left text, then a 500-letter word with
    // no break point and 10000 short words, with 300 ingredients, to force more than ten pages.
    QString instructions = QStringLiteral("Étape un.\r\nשלב שני\rLast\n");
    instructions += QString(QLatin1Char('x')).repeated(500) + QLatin1Char(' ');
    instructions += QString(QStringLiteral("word ")).repeated(10000);
    const qint64 id = insertFull(QStringLiteral("Long"), instructions,
                                 QLatin1Char('[') + ingredients.join(',') + QLatin1Char(']'));
    const QString path = exportTo(id, QStringLiteral("Long"), QStringLiteral("long.pdf"));

    const PdfText pdf = readPdf(path);
    ASSERT_GT(pdf.pageCount, 10);
    QString all;
    for (const QString& page : pdf.pages) {
        // Each page, however the breaks fall, carries exactly one footer.
        EXPECT_EQ(page.count(QStringLiteral("Created with Pantrelle - ")), 1);
        all += squeezed(page);
    }
    EXPECT_TRUE(all.contains(QStringLiteral("•1gItem0")));
    EXPECT_TRUE(all.contains(QStringLiteral("•1gItem299")));
    EXPECT_TRUE(all.contains(QStringLiteral("Étapeun.")));
    EXPECT_TRUE(all.contains(QString(QLatin1Char('x')).repeated(500)));
    // The run of "x" holds no "word", so exactly 10000 non-overlapping matches in the squeezed
    // text show that no word was lost or repeated across page breaks.
    EXPECT_EQ(all.count(QStringLiteral("word")), 10000);
}

TEST_F(PdfExportTest, FailuresAndRefusals)
{
    const qint64 id = insertRecipe(QStringLiteral("Soup"));
    const QString existing = dataPath(QStringLiteral("keep.pdf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // The database's bytes are read before the cases so the end of the test can prove that none of
    // them wrote over it.
    const QString databaseFile = db().DatabaseFile();
    const QByteArray databaseBytes = [&] {
        QFile file(databaseFile);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    const struct {
        qint64 id;
        QString answer; // save dialog answer; empty = cancel
        QString message;
    } cases[] = {
        {id + 100, QString(), QStringLiteral("Could not load recipe data for PDF creation.")},
        {id, QString(), QString()},
        {id, dataPath(QStringLiteral("missing/dir/x.pdf")), QStringLiteral("Error creating PDF: ")},
        {id, databaseFile,
         QStringLiteral("Error creating PDF: The chosen file is the recipe database.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        dialogs->messages.clear();
        dialogs->saveRequests.clear();
        // Exactly one answer is queued per case, so a case that shows no dialog leaves it for the
        // next case to overwrite.
        dialogs->saveAnswers = {c.answer};
        exportRecipePdf(c.id, QStringLiteral("Soup"));
        expectOneMessageStarting(dialogs->messages, c.message);
        // The save dialog appears only for the recipe that loads, hence none for id + 100.
        EXPECT_EQ(dialogs->saveRequests.size(), c.id == id ? 1u : 0u);
    }
    // No failed or cancelled export may open the viewer.
    EXPECT_EQ(PdfWindow::openInstance(), nullptr);
    QFile database(databaseFile);
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), databaseBytes);

    // An existing file is replaced as a whole; the viewer is reused for the next file.
    dialogs->saveAnswers = {existing};
    // The file that held "old" must now load as a whole one-page PDF.
    exportRecipePdf(id, QStringLiteral("Soup"));
    EXPECT_EQ(readPdf(existing).pageCount, 1);
    auto* viewer = PdfWindow::openInstance();
    // Restoring the window first shows that the next export maximizes the same viewer again rather
    // than opening another.
    viewer->showNormal();
    dialogs->saveAnswers = {dataPath(QStringLiteral("second.pdf"))};
    exportRecipePdf(id, QStringLiteral("Soup"));
    EXPECT_EQ(PdfWindow::openInstance(), viewer);
    EXPECT_TRUE(viewer->isMaximized());
}

TEST_F(PdfExportTest, EveryFileOutputOffersALongNameCutToFit)
{
    // "Pie " plus 296 letters makes a 300-character name, longer than the 255 bytes the offered
    // file name may have.
    const QString name = QStringLiteral("Pie ") + QString(296, u'x');
    const qint64 id = insertRecipe(name);
    const struct {
        const char* ending;
        std::function<void()> run;
    } outputs[] = {
        {".pdf", [&] { exportRecipePdf(id, name); }},
        {".html", [&] { exportRecipeHtml(id, name); }},
        {".docx", [&] { exportRecipeWord(id, name); }},
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.ending);
        output.run();
        // Checked before back(), which would be undefined on an empty list.
        ASSERT_FALSE(dialogs->saveRequests.empty());
        const QString offered = dialogs->saveRequests.back().defaultName;
        // The cut keeps the ending, so with ".pdf" 251 bytes of the name remain and the total is
        // exactly 255.
        EXPECT_EQ(offered.toUtf8().size(), 255);
        EXPECT_TRUE(offered.startsWith(QStringLiteral("Pie xxx")));
        EXPECT_TRUE(offered.endsWith(QString::fromLatin1(output.ending)));
    }
}

TEST_F(PdfExportTest, ConnectionFailureShowsOneMessageAndNoDialog)
{
    // Dropping the app's database makes both actions find no connection.
    App::instance()->db.reset();
    exportRecipePdf(1, QStringLiteral("x"));
    printRecipeReport(1);
    // Each action reports the connection error once, and neither shows a save or print dialog.
    EXPECT_EQ(
        dialogs->messages,
        QStringList({QStringLiteral("Database connection error: Database is not available"),
                     QStringLiteral("Database connection error: Database is not available")}));
    EXPECT_TRUE(dialogs->saveRequests.empty());
    EXPECT_EQ(dialogs->printerDialogs, 0);
}

TEST_F(PdfExportTest, PrintingDrawsTheSameReport)
{
    const qint64 id =
        insertFull(QStringLiteral("Risotto"), QStringLiteral("Stir slowly."),
                   QStringLiteral(R"([{"name":"Rice","quantity":"300","unit":"g"}])"));
    const QString pdfPath = exportTo(id, QStringLiteral("Risotto"), QStringLiteral("saved.pdf"));

    const QString printedPath = dataPath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedPath);
    printer.setPageSize(QPageSize(QPageSize::Letter));

    // The missing recipe is reported without a print dialog; the second call shows the dialog and,
    // with no answer queued, it is cancelled.
    printRecipeReport(id + 1, printer);
    printRecipeReport(id, printer); // cancelled
    EXPECT_EQ(dialogs->messages,
              QStringList(QStringLiteral("Could not load recipe data for printing.")));
    EXPECT_EQ(dialogs->printerDialogs, 1);
    // Neither the error nor the cancellation may create the output file.
    EXPECT_FALSE(QFile::exists(printedPath));

    dialogs->printerAnswers.push_back(true);
    printRecipeReport(id, printer);
    // The accepted print adds no message to the earlier one.
    EXPECT_EQ(dialogs->messages.size(), 1);

    const PdfText saved = readPdf(pdfPath);
    const PdfText printed = readPdf(printedPath);
    ASSERT_EQ(printed.pageCount, 1);
    // The footer may differ between the two files, so only the text before "Created with" is
    // compared.
    const auto withoutFooter = [](const QString& text) {
        return squeezed(text.left(text.indexOf(QStringLiteral("Created with"))));
    };
    EXPECT_EQ(withoutFooter(printed.pages[0]), withoutFooter(saved.pages[0]));
    EXPECT_TRUE(printed.pages[0].contains(QStringLiteral("Created with Pantrelle - ")));
}

TEST_F(PdfExportTest, PrintingToAFileNeverReplacesTheRecipeDatabase)
{
    const qint64 id = insertFull(QStringLiteral("Stew"), QStringLiteral("Simmer."),
                                 QStringLiteral(R"([{"name":"Beans"}])"));
    const QFileInfo database(App::databasePath());
    const QString link = dataPath(QStringLiteral("link.sqlite"));
    ASSERT_TRUE(QFile::link(database.filePath(), link));
    // Names the same file through its parent, as in a/b/../b/file, to check that a path is
    // compared by where it leads rather than by its spelling.
    const QString dotted = database.path() + QStringLiteral("/../") + database.dir().dirName() +
                           u'/' + database.fileName();
    struct Case {
        const char* label;
        QString target;
        bool refused;
    };
    const Case cases[] = {
        {"the database", database.filePath(), true},
        {"a link to it", link, true},
        {"a path through ..", dotted, true},
        {"another file", dataPath(QStringLiteral("printed.pdf")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The database is reopened in every case so that each refusal is checked against the bytes
        // it had just before the print.
        QFile file(database.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        dialogs->messages.clear();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.target);
        dialogs->printerAnswers.push_back(true);

        printRecipeReport(id, printer);

        if (c.refused) {
            EXPECT_EQ(dialogs->messages,
                      QStringList(QStringLiteral(
                          "Error printing recipe: The chosen file is the recipe database.")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
        } else {
            EXPECT_TRUE(dialogs->messages.isEmpty());
            EXPECT_EQ(readPdf(c.target).pageCount, 1);
        }
    }
}

TEST_F(PdfExportTest, FileOutputsKeepTheSystemsReasonOnAFullDisk)
{
    // Text that does not compress, so that no output fits under the limit.
    QString instructions;
    // A fixed seed gives the same 64 Ki random letters on every run; such text does not compress,
    // so every output passes the 1024-byte limit.
    QRandomGenerator random(7);
    for (int i = 0; i < 64 * 1024; ++i) {
        instructions += QChar(u'a' + random.bounded(26));
    }
    const qint64 id = insertFull(QStringLiteral("Soup"), instructions, QStringLiteral("[]"));
    // A page small enough to sit in a write buffer until the file is closed.
    const qint64 shortId =
        insertFull(QStringLiteral("Tea"), QStringLiteral("Steep."), QStringLiteral("[]"));
    const QString earlier = dataPath(QStringLiteral("earlier.out"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an earlier file");
    file.close();

    struct Case {
        const char* label;
        std::function<void(qint64, const QString&)> run;
        qint64 recipe;
        QString message;
    };
    // Print to File ignores the name and targets the same earlier file through printToFile's
    // dialog answer.
    const auto printToEarlier = [this](qint64 recipe, const QString&) {
        printToFile(recipe, QPageSize::Letter, QStringLiteral("earlier.out"));
    };
    const Case cases[] = {
        {"PDF", exportRecipePdf, id, QStringLiteral("Error creating PDF: ")},
        {"Print to File", printToEarlier, id, QStringLiteral("Error printing recipe: ")},
        {"HTML", exportRecipeHtml, id, QStringLiteral("Error saving HTML file: ")},
        {"short HTML", exportRecipeHtml, shortId, QStringLiteral("Error saving HTML file: ")},
        {"Word", exportRecipeWord, id,
         QStringLiteral("Error creating Word document: Could not save ") + earlier +
             QStringLiteral(": ")},
    };
    // The data folder's files, hidden ones included, are listed beforehand so each case can show
    // that it leaves no new or partial file behind.
    const QStringList files = QDir(dataPath()).entryList(QDir::Files | QDir::Hidden);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs->messages.clear();
        dialogs->saveAnswers = {earlier};
        {
            // The limit object lives only for the call inside the braces; the checks below run
            // after it is gone.
            const FileSizeLimit limit(1024);
            c.run(c.recipe, QStringLiteral("Soup"));
        }
        // Each output gives exactly one message: its own prefix followed by the reason
        // FileSizeLimit reports.
        EXPECT_EQ(dialogs->messages, QStringList(c.message + FileSizeLimit::reason()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The earlier file must keep its old bytes even though it was the chosen target.
        EXPECT_EQ(file.readAll(), "an earlier file");
        file.close();
        EXPECT_EQ(QDir(dataPath()).entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_TRUE(dialogs->openedUrls.empty());
        EXPECT_EQ(PdfWindow::openInstance(), nullptr);
    }
}

TEST_F(PdfExportTest, ViewerWindow)
{
    auto* viewer = PdfWindow::instance();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Pantrelle - PDF"));
    EXPECT_EQ(viewer->minimumSize(), QSize(64, 64));
    // An empty path neither maximizes the viewer nor shows a message.
    viewer->LoadPDF(QString());
    EXPECT_FALSE(viewer->isMaximized());

    const QString garbage = dataPath(QStringLiteral("garbage.pdf"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pdf");
    file.close();
    viewer->LoadPDF(garbage);
    // A file that is not a PDF still shows the viewer, maximized, with no pages and no message.
    EXPECT_TRUE(viewer->isMaximized());
    EXPECT_EQ(viewer->document()->pageCount(), 0);
    EXPECT_TRUE(dialogs->messages.isEmpty());

    viewer->close();
    // Events are processed so the closed window is destroyed, after which openInstance gives null
    // while instance() makes a new one.
    processEvents();
    EXPECT_EQ(PdfWindow::openInstance(), nullptr);
    EXPECT_NE(PdfWindow::instance(), nullptr);
}

TEST_F(PdfExportTest, LongValuesWrapWithinMarginsAndTabsStayInLine)
{
    const qint64 id = insertStew(kTitle);
    const struct {
        const char* output;
        QString path;
        QSizeF page;
    } cases[] = {
        {"PDF, Letter", exportTo(id, kTitle, QStringLiteral("letter.pdf")), {612, 792}},
        {"print, Letter",
         printToFile(id, QPageSize::Letter, QStringLiteral("p-letter.pdf")),
         {612, 792}},
        {"print, A4", printToFile(id, QPageSize::A4, QStringLiteral("p-a4.pdf")), {595, 842}},
    };
    ASSERT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const PdfPages pdf(c.path);
        ASSERT_TRUE(pdf.loaded());
        ASSERT_EQ(pdf.pageCount(), 1);
        EXPECT_NEAR(pdf.pageSize(0).width(), c.page.width(), 1);
        // Paper narrower than Letter shows the Letter-wide page scaled down.
        const double fit = std::min(1.0, c.page.width() / 612);
        const double rightEdge = c.page.width() - 72 * fit;

        // Every glyph lies within the margins, and no two glyphs overlap.
        const QList<QRectF> runs = pdf.runs(0);
        ASSERT_FALSE(runs.isEmpty());
        QRectF ink;
        int overlaps = 0;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            ink |= runs[i];
            for (qsizetype j = i + 1; j < runs.size(); ++j) {
                // Each box is shrunk by half a point per side first, so runs that merely touch do
                // not count as overlapping.
                overlaps += runs[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(runs[j]);
            }
        }
        EXPECT_GE(ink.left(), 72 * fit - 0.5);
        EXPECT_LE(ink.right(), rightEdge + 0.5);
        EXPECT_EQ(overlaps, 0);

        // The title goes on under itself, above the details.
        const QRectF titleStart = pdf.box(0, QStringLiteral("Grandma's"));
        const QRectF titleEnd = pdf.box(0, QStringLiteral("Herbs"));
        EXPECT_GT(titleEnd.top(), titleStart.bottom());
        EXPECT_GT(pdf.box(0, QStringLiteral("Servings:")).top(), titleEnd.bottom());

        // The cuisine wraps within its column; the method row moves down under it.
        const QRectF cuisineStart = pdf.box(0, QStringLiteral("Middle"));
        const QRectF cuisineEnd = pdf.box(0, QStringLiteral("African"));
        // On Letter the cuisine column starts 452 points from the left; its later lines must not
        // start before that column.
        EXPECT_NEAR(cuisineStart.left(), 452 * fit, 1);
        EXPECT_GE(cuisineEnd.left(), 452 * fit - 1);
        EXPECT_GT(cuisineEnd.top(), cuisineStart.bottom());
        const QRectF method = pdf.box(0, QStringLiteral("Method:"));
        EXPECT_GT(method.top(), cuisineEnd.bottom());
        // Both neighbouring rows keep label and value on one line while the cuisine above them
        // wraps.
        EXPECT_TRUE(onOneLine(method, pdf.box(0, QStringLiteral("Boiling"))));
        EXPECT_TRUE(onOneLine(pdf.box(0, QStringLiteral("Difficulty:")),
                              pdf.box(0, QStringLiteral("4/10"))));

        // A tab is a few blanks on the same line.
        EXPECT_TRUE(
            onOneLine(pdf.box(0, QStringLiteral("1.")), pdf.box(0, QStringLiteral("Preheat"))));
        EXPECT_TRUE(
            onOneLine(pdf.box(0, QStringLiteral("Carrots")), pdf.box(0, QStringLiteral("peeled"))));
        // The space a tab leaves between the step number and its text must be wider than one blank
        // yet stay on the line.
        const double tabGap =
            pdf.box(0, QStringLiteral("Preheat")).left() - pdf.box(0, QStringLiteral("1.")).right();
        EXPECT_GT(tabGap, 6);
        EXPECT_LT(tabGap, 20);

        QString text = pdf.text(0);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& whole : {kTitle, kCuisine}) {
            // Spaces are removed from the expected strings because the page text has had all white
            // space removed.
            EXPECT_TRUE(text.contains(QString(whole).remove(QLatin1Char(' '))))
                << whole.toStdString();
        }
    }
}

TEST_F(PdfExportTest, PrintingFitsEveryPaperSizeAndLosesNoText)
{
    // Ninety letters with no break point, longer than a line on the narrowest paper here, so it
    // has to be split yet still appear whole in the squeezed text.
    const QString longWord(90, u'w');
    const struct {
        const char* name;
        qint64 id;
        QStringList texts;
    } recipes[] = {
        {"typical",
         insertFull(QStringLiteral("Risotto"), QStringLiteral("Stir slowly.\nServe hot."),
                    QStringLiteral(R"([{"name":"Rice","quantity":"300","unit":"g"}])")),
         {"Risotto", "Quick and good.", "300 g Rice", "Stir slowly.", "Serve hot.", "Dinner",
          "Italian", "Boiling"}},
        {"empty",
         (db().ExecuteSQL(
              QStringLiteral("INSERT INTO Recipes (Name, Description) VALUES ('', '')")),
          db().LastRowID()),
         {"Servings:", "Category:", "No ingredients listed", "Instructions:"}},
        {"long title", insertStew(kTitle + u' ' + longWord), {kTitle, longWord, kCuisine}},
    };
    const struct {
        const char* name;
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
    } papers[] = {
        {"Letter", QPageSize::Letter, QPageLayout::Portrait},
        {"Legal", QPageSize::Legal, QPageLayout::Portrait},
        {"A4", QPageSize::A4, QPageLayout::Portrait},
        {"A5", QPageSize::A5, QPageLayout::Portrait},
        {"A6", QPageSize::A6, QPageLayout::Portrait},
        {"B5", QPageSize::B5, QPageLayout::Portrait},
        {"Executive", QPageSize::Executive, QPageLayout::Portrait},
        {"A5 landscape", QPageSize::A5, QPageLayout::Landscape},
    };
    for (const auto& paper : papers) {
        for (const auto& recipe : recipes) {
            SCOPED_TRACE(std::string(paper.name) + ", " + recipe.name);
            const PdfPages pdf(printToFile(
                recipe.id, paper.size,
                QStringLiteral("%1-%2.pdf")
                    .arg(QString::fromLatin1(paper.name), QString::fromLatin1(recipe.name)),
                paper.orientation));
            ASSERT_TRUE(pdf.loaded());
            ASSERT_GE(pdf.pageCount(), 1);
            QString all;
            for (int page = 0; page < pdf.pageCount(); ++page) {
                const QSizeF size = pdf.pageSize(page);
                // The margin shrinks with paper narrower than Letter: A6, about 298 points wide,
                // gets about 35 points.
                const double margin = 72 * std::min(1.0, size.width() / 612);
                for (const QRectF& run : pdf.runs(page)) {
                    EXPECT_GE(run.left(), margin - 0.5);
                    EXPECT_LE(run.right(), size.width() - margin + 0.5);
                    // No run may start above the page or end below it.
                    EXPECT_GE(run.top(), 0);
                    EXPECT_LE(run.bottom(), size.height());
                }
                all += pdf.text(page);
            }
            for (const QString& text : recipe.texts) {
                // Both sides are squeezed so that line breaks from wrapping do not hide a text.
                EXPECT_TRUE(squeezed(all).contains(squeezed(text))) << text.toStdString();
            }
        }
    }
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();
}

TEST_F(PdfExportTest, PrintingGivesTheChosenPagesAndKeepsTheFooterClearOfTextOnAnyPaper)
{
    const qint64 id = insertSoup();
    const QPageSize letter(QPageSize::Letter);
    // 200 by 40 millimetres is about 567 by 113 points, so the report spreads over many short
    // pages.
    const QPageSize shortWide(QSizeF(200, 40), QPageSize::Millimeter);
    const struct {
        const char* label;
        QPageSize paper;
        int from; // 0: all pages
        int to;
        int pages; // printed; -1: as many as the whole report
    } cases[] = {
        {"Letter, all", letter, 0, 0, 3},
        {"Letter, page 2", letter, 2, 2, 1},
        {"Letter, pages 2 to 3", letter, 2, 3, 2},
        {"Letter, from the last page on", letter, 3, 9, 1},
        {"Letter, past the end", letter, 4, 9, 0},
        {"200 x 40 mm", shortWide, 0, 0, -1},
        {"200 x 40 mm, pages 3 to 4", shortWide, 3, 4, 2},
        {"200 x 45 mm", QPageSize(QSizeF(200, 45), QPageSize::Millimeter), 0, 0, -1},
        {"89 x 28 mm label", QPageSize(QSizeF(89, 28), QPageSize::Millimeter), 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The whole report on the same paper is the reference for which report page each printed
        // page must be.
        const PdfPages whole(printToFile(id, c.paper, QStringLiteral("whole.pdf")));
        const QString path = printToFile(id, c.paper, QStringLiteral("chosen.pdf"),
                                         QPageLayout::Portrait, c.from, c.to);
        ASSERT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();
        // A range starting past the last page must print nothing and create no file.
        if (c.pages == 0) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        const PdfPages chosen(path);
        ASSERT_EQ(chosen.pageCount(), c.pages < 0 ? whole.pageCount() : c.pages);
        for (int page = 0; page < chosen.pageCount(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(chosen.text(page).count(QStringLiteral("Created with Pantrelle - ")), 1);
            const QString above = textAboveFooter(chosen, page);
            // Printed page i is report page from + i in zero-based terms; for a whole print max
            // turns a first page of 0 into 1, so pages 2 to 3 map printed page 0 to report page 1.
            EXPECT_EQ(above, textAboveFooter(whole, std::max(c.from, 1) - 1 + page));
            ASSERT_FALSE(above.trimmed().isEmpty());
            // All the text above the footer, as one selection, must stay on the page and end above
            // the footer's top.
            const QRectF ink = chosen.box(page, 0, above.size());
            EXPECT_GE(ink.top(), 0);
            EXPECT_LT(ink.bottom(), chosen.box(page, QStringLiteral("Created with")).top());
        }
        // The file is removed so the next case's check that nothing was written cannot be met by
        // this case's file.
        QFile::remove(path);
    }
}

TEST_F(PdfExportTest, PrintingToAFileGivesTheChosenCopiesInTheChosenOrder)
{
    const qint64 id = insertSoup();
    // Saved as PDF, the report is drawn straight on its pages.
    const PdfPages whole(exportTo(id, QStringLiteral("Soup"), QStringLiteral("saved.pdf")));
    ASSERT_EQ(whole.pageCount(), 3);
    const QPageSize letter(QPageSize::Letter);
    const struct {
        const char* label;
        int copies;
        bool collate;
        bool reverse;
        int from; // 0: all pages
        int to;
        QList<int> pages; // the report's pages, in the file's order
    } cases[] = {
        {"one copy", 1, true, false, 0, 0, {1, 2, 3}},
        {"one copy, reversed", 1, true, true, 0, 0, {3, 2, 1}},
        {"two copies, collated", 2, true, false, 0, 0, {1, 2, 3, 1, 2, 3}},
        {"two copies, not collated", 2, false, false, 0, 0, {1, 1, 2, 2, 3, 3}},
        {"two copies, collated, reversed", 2, true, true, 0, 0, {3, 2, 1, 3, 2, 1}},
        {"two copies, not collated, reversed", 2, false, true, 0, 0, {3, 3, 2, 2, 1, 1}},
        {"pages 2 to 3, reversed", 1, true, true, 2, 3, {3, 2}},
        {"pages 2 to 3, three copies, collated", 3, true, false, 2, 3, {2, 3, 2, 3, 2, 3}},
        {"pages 2 to 3, two copies, not collated, reversed", 2, false, true, 2, 3, {3, 3, 2, 2}},
        {"page 2 to past the end, two copies, reversed", 2, true, true, 2, 9, {3, 2, 3, 2}},
        {"past the end, two copies", 2, false, true, 4, 9, {}},
    };
    // The page above its footer, whose time may differ between files.
    const auto pictureAbove = [](const PdfPages& pdf, int page) {
        // Rendered at scale 1, so the footer's top in points is also its row in pixels, and the
        // crop keeps only the rows above it.
        const QImage image = pdf.image(page, 1);
        return image.copy(0, 0, image.width(),
                          int(pdf.box(page, QStringLiteral("Created with")).top()));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path =
            printToFile(id, letter, QStringLiteral("copies.pdf"), QPageLayout::Portrait, c.from,
                        c.to, [&c](QPrinter& printer) {
                            printer.setCopyCount(c.copies);
                            printer.setCollateCopies(c.collate);
                            printer.setPageOrder(c.reverse ? QPrinter::LastPageFirst
                                                           : QPrinter::FirstPageFirst);
                        });
        ASSERT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('|').toStdString();
        // An empty list means nothing may be printed and no file created.
        if (c.pages.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        const PdfPages printed(path);
        ASSERT_EQ(printed.pageCount(), c.pages.size());
        for (int page = 0; page < printed.pageCount(); ++page) {
            SCOPED_TRACE(page);
            // The expected pages are counted from 1; PdfPages counts from 0.
            const int from = c.pages[page] - 1;
            EXPECT_EQ(printed.text(page).count(QStringLiteral("Created with Pantrelle - ")), 1);
            EXPECT_EQ(textAboveFooter(printed, page), textAboveFooter(whole, from));
            // Text alone could match while drawing differs, so the page above the footer is also
            // compared pixel by pixel.
            EXPECT_TRUE(lookAlike(pictureAbove(printed, page), pictureAbove(whole, from)));
        }
        QFile::remove(path);
    }
}

TEST_F(PdfExportTest, EmojiAreDrawnNotLeftBlank)
{
    // Each between two words, as Qt's PDF text layer does not give back characters beyond
    // U+FFFF. U+1FAE9 is newer than every font here: it gets the missing-glyph box.
    const QString line = QStringLiteral(
        "tomato 🍅 chef 👩‍🍳 onion 🧅 sparkle ✨ unknown \U0001FAE9 done");
    // Splitting on blanks puts the words at even indexes and the emoji at odd ones, so each emoji
    // has a word on either side.
    const QStringList words = line.split(u' ');
    const qint64 id = insertFull(QStringLiteral("Salad"), line, QStringLiteral("[]"));
    // A desktop that gives the report font's missing characters to the colour font first.
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"),
                                                         QStringLiteral("Noto Color Emoji")});
    const PdfPages pdf(exportTo(id, QStringLiteral("Salad"), QStringLiteral("emoji.pdf")));
    // The substitution is removed right after the export so later tests see the usual fonts.
    QFont::removeSubstitutions(QStringLiteral("Arial"));
    ASSERT_TRUE(pdf.loaded());
    constexpr int kScale = 4;
    const QImage page = pdf.image(0, kScale);
    for (qsizetype i = 1; i < words.size(); i += 2) {
        SCOPED_TRACE(words[i].toStdString());
        const QRectF before = pdf.box(0, words[i - 1]);
        const QRectF after = pdf.box(0, words[i + 1]);
        ASSERT_TRUE(onOneLine(before, after));
        // The gap between the two neighbouring words, in points; multiplying by kScale below turns
        // it into pixels of the render.
        const QRect between =
            QRectF(QPointF(before.right(), before.top()), QPointF(after.left(), after.bottom()))
                .toRect();
        int inked = 0;
        for (int y = between.top() * kScale; y < between.bottom() * kScale; ++y) {
            for (int x = between.left() * kScale; x < between.right() * kScale; ++x) {
                const QRgb pixel = page.pixel(x, y);
                // Only opaque, dark pixels count as ink; more than 40 of them at four pixels per
                // point means something was drawn in the gap.
                inked += qAlpha(pixel) > 128 && qGray(pixel) < 128;
            }
        }
        EXPECT_GT(inked, 40);
    }
}

TEST_F(PdfExportTest, MetadataDropsWhatXmlForbids)
{
    const struct {
        QString name;
        QString title;
    } cases[] = {
        {QStringLiteral("Stew\x01 & <Herbs>\x0B"), QStringLiteral("Recipe: Stew & <Herbs>")},
        {QStringLiteral("Tab\tkept\x1F\uFFFE\uFFFF"), QStringLiteral("Recipe: Tab\tkept")},
        {QStringLiteral("Crème brûlée 🍮"), QStringLiteral("Recipe: Crème brûlée 🍮")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = exportTo(insertStew(c.name), c.name, QStringLiteral("meta.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto start = bytes.indexOf("<?xpacket begin");
        const auto end = bytes.indexOf("<?xpacket end=\"w\"?>");
        ASSERT_GE(start, 0);
        ASSERT_GT(end, start);

        // 19 is the length of the closing xpacket marker, so the slice ends just after it and the
        // packet parses as a whole.
        QXmlStreamReader xml(bytes.mid(start, end - start + 19));
        QStringList values; // element=text
        QString element;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                element = xml.qualifiedName().toString();
            } else if (xml.isCharacters() && !xml.isWhitespace()) {
                // Each text is paired with the element it belongs to, giving entries such as
                // element=text.
                values << element + QLatin1Char('=') + xml.text().toString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // Exactly three values: the cleaned title, then the creator list entry and the creator
        // tool, in document order.
        EXPECT_EQ(values, QStringList({"rdf:li=" + c.title, "rdf:li=Pantrelle",
                                       "xmp:CreatorTool=Pantrelle"}));
    }
}
