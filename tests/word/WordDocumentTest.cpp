/*
 * CreateWordDocument is tested end to end. Each test builds a RecipePrintRecord, writes it to a
 * .docx in the test data folder and reads it back through DocxProbe. It then checks the body
 * paragraphs, the details table, the footer, the core properties and run formatting. write() also
 * expects exactly one success message, so each case loop clears the recorded messages first. The
 * last tests cover a folder or the recipe database as target and a cross-check with python-docx,
 * which is skipped when that module is absent.
 */
#include "app/App.h"
#include "output/RecipePrintRecord.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/AppTest.h"
#include "support/DocxProbe.h"
#include "support/QtPrinters.h"
#include "word/WordRecipeDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Every ingredient line in the body starts with this prefix.
const QString kBullet = QStringLiteral("\u2022 ");

// %1 is filled first, then the three-argument arg fills the lowest remaining markers %2, %3 and %4
// in one pass. The texts are inserted unescaped, so callers pass only text that needs no JSON
// escaping.
QString ingredient(const QString& name, const QString& quantity, const QString& unit, int id = 1)
{
    return QStringLiteral("{\"id\":%1,\"name\":\"%2\",\"quantity\":\"%3\",\"unit\":\"%4\"}")
        .arg(id)
        .arg(name, quantity, unit);
}

// Every field is filled, with awkward shapes the expected texts rely on: a CRLF in the
// description, padding and a lone CR in the instructions, a zero quantity and an ingredient with
// no unit.
RecipePrintRecord fullRecord()
{
    RecipePrintRecord record;
    record.ID = QStringLiteral("7");
    record.Name = QStringLiteral("Gran's Pie");
    record.Description = QStringLiteral("Flaky.\r\nSweet");
    record.Instructions = QStringLiteral("  Mix  well  \rBake\n");
    record.Servings = QStringLiteral("4");
    record.PrepTime = QStringLiteral("30");
    record.Difficulty = QStringLiteral("7");
    record.Rating = QStringLiteral("10");
    record.Category = QStringLiteral("Dessert");
    record.CuisineType = QStringLiteral("French");
    record.CookingMethod = QStringLiteral("Baking");
    // Traced through fullBodyTexts: flour with "2" and "cups" reads "2 cups flour". Salt with
    // quantity "0" reads just "salt", without its unit. Eggs with no unit read "3 eggs".
    record.Ingredients =
        QLatin1Char('[') +
        ingredient(QStringLiteral("flour"), QStringLiteral("2"), QStringLiteral("cups")) +
        QLatin1Char(',') +
        ingredient(QStringLiteral("salt"), QStringLiteral("0"), QStringLiteral("pinch"), 2) +
        QLatin1Char(',') + ingredient(QStringLiteral("eggs"), QStringLiteral("3"), {}, 3) +
        QLatin1Char(']');
    return record;
}

// The body of fullRecord's document; the details table reads as "<table>".
QStringList fullBodyTexts()
{
    // Paragraph 1 holds one shape and no text, and paragraph 2 is empty. Each section ends with an
    // empty paragraph. The instructions "  Mix  well  \rBake\n" give "Mix  well", "Bake" and, from
    // the trailing newline, an empty line, followed by the section's closing empty paragraph;
    // hence the two empty paragraphs at the end.
    return {QStringLiteral("Gran's Pie"),
            {},
            {},
            QStringLiteral("RECIPE DETAILS"),
            QStringLiteral("<table>"),
            {},
            QStringLiteral("DESCRIPTION"),
            QStringLiteral("Flaky."),
            QStringLiteral("Sweet"),
            {},
            QStringLiteral("INGREDIENTS"),
            kBullet + QStringLiteral("2 cups flour"),
            kBullet + QStringLiteral("salt"),
            kBullet + QStringLiteral("3 eggs"),
            {},
            QStringLiteral("INSTRUCTIONS"),
            QStringLiteral("Mix  well"),
            QStringLiteral("Bake"),
            {},
            {}};
}

class WordDocumentTest : public AppTest {
protected:
    // write() uses the default name, so its success message always names Pie.docx.
    QString target(const QString& name = QStringLiteral("Pie.docx")) const
    {
        return dataPath(name);
    }

    // Writes the document and reads it back as a reader of the file would.
    DocxProbe write(const RecipePrintRecord& record)
    {
        // The time function fixes the footer's timestamp, which makes the footer text comparable.
        CreateWordDocument(record, target(), [] { return QStringLiteral("1/2/27 3:04 PM"); });
        // Exactly one message is expected per call, so callers that write more than once must
        // clear the messages in between.
        EXPECT_EQ(dialogs->messages.size(), 1);
        EXPECT_EQ(dialogs->messages.back(),
                  QStringLiteral("Word document created successfully: \nPie.docx"));
        // An empty error means the file opened and parsed; the probe is returned even when it did
        // not, so the caller's checks still run.
        DocxProbe probe = DocxProbe::read(target());
        EXPECT_EQ(probe.error, QString());
        return probe;
    }

    // The body texts from the ingredients heading on.
    static QStringList from(const QStringList& texts, const QString& heading)
    {
        // The slice runs to the end of the body, so callers make the section they inspect the last
        // one in the document.
        return texts.mid(texts.indexOf(heading));
    }
};

} // namespace

TEST_F(WordDocumentTest, BodyHoldsEveryBlockInOrderWithItsFormat)
{
    const DocxProbe probe = write(fullRecord());
    EXPECT_EQ(probe.bodyTexts(), fullBodyTexts());

    const QList<DocxParagraph> paragraphs = probe.bodyParagraphs();
    // The title run is bold at 36 half-points (18 pt).
    const DocxRun title = paragraphs[0].runs.value(0);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.halfPoints, 36);
    EXPECT_EQ(paragraphs[1].shapes, 1);
    EXPECT_TRUE(paragraphs[1].runs.isEmpty());
    // A heading is recognized as non-empty text equal to its own upper case; "<table>" is not, so
    // it is checked as body text. Headings are bold at 28 half-points (14 pt), every other run is
    // plain with halfPoints 0, no run is italic and no body paragraph sets an alignment.
    for (const DocxParagraph& paragraph : paragraphs.mid(1)) {
        const bool heading =
            paragraph.text() == paragraph.text().toUpper() && !paragraph.text().isEmpty();
        for (const DocxRun& run : paragraph.runs) {
            EXPECT_EQ(run.bold, heading) << run.text.toStdString();
            EXPECT_EQ(run.halfPoints, heading ? 28 : 0) << run.text.toStdString();
            EXPECT_FALSE(run.italic);
        }
        EXPECT_EQ(paragraph.alignment, QString());
    }

    // Both author fields hold the application name, and the subject is "Recipe: " followed by the
    // recipe name.
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("creator")), QStringLiteral("Pantrelle"));
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("lastModifiedBy")),
              QStringLiteral("Pantrelle"));
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("subject")),
              QStringLiteral("Recipe: Gran's Pie"));

    // The footer is one centered paragraph with a single italic, non-bold run at 20 half-points
    // (10 pt).
    ASSERT_EQ(probe.footer.size(), 1);
    const DocxParagraph footer = std::get<DocxParagraph>(probe.footer.first());
    EXPECT_EQ(footer.text(), QStringLiteral("Created with Pantrelle - 1/2/27 3:04 PM"));
    EXPECT_EQ(footer.alignment, QStringLiteral("center"));
    ASSERT_EQ(footer.runs.size(), 1);
    EXPECT_TRUE(footer.runs[0].italic);
    EXPECT_FALSE(footer.runs[0].bold);
    EXPECT_EQ(footer.runs[0].halfPoints, 20);
}

TEST_F(WordDocumentTest, DetailsTableShowsLabelsInBoldAndValuesWithTheirSuffixRule)
{
    struct Case {
        QString servings, prepTime, difficulty, rating, category, cuisine, method;
        QStringList
            values; // row by row: servings, category, prep, cuisine, difficulty, method, rating
    };
    const QString none = QStringLiteral("Not specified");
    // These cases pin down the suffix rule. Prep time always gains " min", so "45 min" becomes "45
    // min min". Difficulty and rating gain "/10", so "  " becomes "  /10". A value equal to "not
    // specified" in any case gets no suffix and is shown as stored, while an empty value shows
    // "Not specified".
    const Case cases[] = {
        {{}, {}, {}, {}, {}, {}, {}, {none, none, none, none, none, none, none}},
        {QStringLiteral("4"),
         QStringLiteral("30"),
         QStringLiteral("7"),
         QStringLiteral("10"),
         QStringLiteral("Dessert"),
         QStringLiteral("French"),
         QStringLiteral("Baking"),
         {QStringLiteral("4"), QStringLiteral("Dessert"), QStringLiteral("30 min"),
          QStringLiteral("French"), QStringLiteral("7/10"), QStringLiteral("Baking"),
          QStringLiteral("10/10")}},
        // Zero and blanks are values; a stored "not specified" is not; nothing is trimmed.
        {QStringLiteral("0"),
         QStringLiteral("0"),
         QStringLiteral("  "),
         QStringLiteral("NOT SPECIFIED"),
         QStringLiteral(" "),
         QStringLiteral("a<b&c"),
         QStringLiteral("45 min"),
         {QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("0 min"),
          QStringLiteral("a<b&c"), QStringLiteral("  /10"), QStringLiteral("45 min"),
          QStringLiteral("NOT SPECIFIED")}},
        {{},
         QStringLiteral("45 min"),
         QStringLiteral("not specified"),
         {},
         {},
         {},
         {},
         {none, none, QStringLiteral("45 min min"), none, QStringLiteral("not specified"), none,
          none}},
    };
    const QStringList labels = {QStringLiteral("Servings:"),   QStringLiteral("Category:"),
                                QStringLiteral("Prep Time:"),  QStringLiteral("Cuisine:"),
                                QStringLiteral("Difficulty:"), QStringLiteral("Method:"),
                                QStringLiteral("Rating:")};
    for (const Case& c : cases) {
        dialogs->messages.clear();
        RecipePrintRecord record = fullRecord();
        record.Servings = c.servings;
        record.PrepTime = c.prepTime;
        record.Difficulty = c.difficulty;
        record.Rating = c.rating;
        record.Category = c.category;
        record.CuisineType = c.cuisine;
        record.CookingMethod = c.method;
        const QList<DocxTable> tables = write(record).tables();
        ASSERT_EQ(tables.size(), 1);
        const DocxTable& table = tables.first();
        EXPECT_EQ(table.gridColumns, 4);
        ASSERT_EQ(table.rows.size(), 4);
        // Seven pairs fill a table 4 columns wide: pair i goes to row i/2, with its label at
        // column (i%2)*2 and its value just right of it. For example, i=4 (Difficulty) lands at
        // row 2, columns 0 and 1, and i=6 (Rating) at row 3, columns 0 and 1.
        for (int i = 0; i < 7; ++i) {
            const int row = i / 2;
            const int column = (i % 2) * 2;
            ASSERT_EQ(table.rows[row].size(), 4);
            const DocxParagraph label = table.rows[row][column].value(0);
            const DocxParagraph value = table.rows[row][column + 1].value(0);
            ASSERT_EQ(label.runs.size(), 1);
            EXPECT_EQ(label.text(), labels[i]);
            EXPECT_TRUE(label.runs[0].bold);
            EXPECT_EQ(label.runs[0].halfPoints, 0);
            ASSERT_EQ(value.runs.size(), 1);
            EXPECT_EQ(value.text(), c.values[i]) << labels[i].toStdString();
            EXPECT_FALSE(value.runs[0].bold);
            EXPECT_EQ(value.runs[0].halfPoints, 0);
        }
        // Row 3 has only the rating pair, so its last two cells must each hold one paragraph
        // without runs.
        for (int column : {2, 3}) {
            ASSERT_EQ(table.rows[3][column].size(), 1);
            EXPECT_TRUE(table.rows[3][column].first().runs.isEmpty());
        }
    }
}

TEST_F(WordDocumentTest, IngredientsBlockListsEveryLineOrSaysThereIsNone)
{
    struct Case {
        QString ingredients;
        QStringList lines;
    };
    const QStringList none = {QStringLiteral("No ingredients listed")};
    QString many = QStringLiteral("[");
    QStringList manyLines;
    // Three hundred ingredients check that a long list keeps every line in order. Ingredient i
    // reads "i g item i", so i=12 gives "12 g item 12".
    for (int i = 1; i <= 300; ++i) {
        many += (i > 1 ? QStringLiteral(",") : QString()) +
                ingredient(QStringLiteral("item %1").arg(i), QString::number(i),
                           QStringLiteral("g"), i);
        manyLines << kBullet + QStringLiteral("%1 g item %1").arg(i);
    }
    many += QLatin1Char(']');
    // An empty text, an empty JSON array and text that is not JSON all give the single "No
    // ingredients listed" line. Markup characters in a name come through as plain text.
    const Case cases[] = {
        {QString(), none},
        {QStringLiteral("[]"), none},
        {QStringLiteral("plain words"), none},
        {QLatin1Char('[') +
             ingredient(QStringLiteral("pan & <lid>"), QStringLiteral("1"), QStringLiteral("cup")) +
             QLatin1Char(']'),
         {kBullet + QStringLiteral("1 cup pan & <lid>")}},
        {many, manyLines},
    };
    for (const Case& c : cases) {
        dialogs->messages.clear();
        RecipePrintRecord record = fullRecord();
        record.Ingredients = c.ingredients;
        // With no instructions, the ingredients block is the last section, so from() ends at its
        // closing empty paragraph.
        record.Instructions.clear();
        const QStringList texts = from(write(record).bodyTexts(), QStringLiteral("INGREDIENTS"));
        EXPECT_EQ(texts,
                  QStringList{QStringLiteral("INGREDIENTS")} + c.lines + QStringList{QString()})
            << c.ingredients.left(60).toStdString();
    }
}

TEST_F(WordDocumentTest, SectionsGiveOneTrimmedParagraphPerLineAndOnlyForTextThatIsNotEmpty)
{
    struct Case {
        QString text;
        QStringList lines; // after the heading, before the closing empty paragraph
    };
    // CRLF, a lone CR and LF each end one line. Blank lines stay as empty paragraphs, and a
    // trailing newline adds one. Each line is trimmed at both ends but keeps its inner spacing. "
    // \n " is not empty, so its section is written, as two empty paragraphs.
    const Case cases[] = {
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb\rc\nd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\n\n\nb"), {QStringLiteral("a"), {}, {}, QStringLiteral("b")}},
        {QStringLiteral("a\n"), {QStringLiteral("a"), {}}},
        {QStringLiteral("  x  y \t"), {QStringLiteral("x  y")}},
        {QStringLiteral(" \n "), {{}, {}}},
    };
    for (const Case& c : cases) {
        dialogs->messages.clear();
        RecipePrintRecord record = fullRecord();
        record.Description.clear();
        record.Instructions = c.text;
        const QStringList texts = from(write(record).bodyTexts(), QStringLiteral("INSTRUCTIONS"));
        EXPECT_EQ(texts,
                  QStringList{QStringLiteral("INSTRUCTIONS")} + c.lines + QStringList{QString()})
            << c.text.toStdString();
    }

    // When both texts are empty, neither heading appears, and the body ends with the last
    // ingredient and the ingredients block's closing empty paragraph.
    dialogs->messages.clear();
    RecipePrintRecord record = fullRecord();
    record.Description.clear();
    record.Instructions.clear();
    const QStringList texts = write(record).bodyTexts();
    EXPECT_FALSE(texts.contains(QStringLiteral("DESCRIPTION")));
    EXPECT_FALSE(texts.contains(QStringLiteral("INSTRUCTIONS")));
    EXPECT_EQ(texts.last(), QString());
    EXPECT_EQ(texts.value(texts.size() - 2), kBullet + QStringLiteral("3 eggs"));
}

TEST_F(WordDocumentTest, HostileAndVeryLongTextsStillGiveAValidDocument)
{
    RecipePrintRecord record = fullRecord();
    // The expected title keeps the markup characters and quotes but drops the control characters
    // 0x0C and 0x01; the subject property shows the same text.
    record.Name =
        QStringLiteral("<script>&\"'") + QChar(0x0C) + QStringLiteral("Pie") + QChar(0x01);
    // Row 0, column 3 is the category value (pair 1, Category). Text that looks like markup
    // appears literally, and 0x1F is dropped.
    record.Category = QStringLiteral("]]></w:t><w:t>") + QChar(0x1F);
    // Body text 7 is the description's only line, so its length shows that all 200000 characters
    // survive.
    record.Description = QString(200000, QLatin1Char('x'));
    const DocxProbe probe = write(record);
    EXPECT_EQ(probe.bodyTexts().value(0), QStringLiteral("<script>&\"'Pie"));
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("subject")),
              QStringLiteral("Recipe: <script>&\"'Pie"));
    EXPECT_EQ(probe.tables().value(0).rows.value(0).value(3).value(0).text(),
              QStringLiteral("]]></w:t><w:t>"));
    EXPECT_EQ(probe.bodyTexts().value(7).size(), 200000);
}

// The earlier "old" file must be replaced, and write() checks for the success message and a
// readable document.
TEST_F(WordDocumentTest, AnExistingFileIsReplacedOnlyBySuccess)
{
    {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    write(fullRecord());

    // A target that cannot be written: the failure is told and nothing claims success.
    dialogs->messages.clear();
    // A directory with a .docx name cannot be written as a file. The test expects one error
    // message and the directory still in place.
    ASSERT_TRUE(QDir().mkpath(target(QStringLiteral("Folder.docx"))));
    CreateWordDocument(fullRecord(), target(QStringLiteral("Folder.docx")),
                       [] { return QString(); });
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith(
        QStringLiteral("Error creating Word document: Could not save ")))
        << dialogs->messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(target(QStringLiteral("Folder.docx"))).isDir());
}

TEST_F(WordDocumentTest, TheRecipeDatabaseIsNeverATarget)
{
    // Opening the database makes DatabaseFile name an existing file, whose bytes are compared
    // after the refused write.
    openDatabase();
    const QString database = db().DatabaseFile();
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    CreateWordDocument(fullRecord(), database, [] { return QString(); });
    EXPECT_EQ(dialogs->messages,
              QStringList{QStringLiteral(
                  "Error creating Word document: The chosen file is the recipe database.")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// python-docx is what many tools read .docx files with; it must see what we wrote.
TEST_F(WordDocumentTest, PythonDocxReadsTheDocument)
{
    QString python;
    // The fixed path is tried first, then a PATH search, whose empty result is skipped.
    // QProcess::execute returns the exit code, which is 0 only when the docx module imports.
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (!candidate.isEmpty() &&
            QProcess::execute(candidate, {QStringLiteral("-c"), QStringLiteral("import docx")}) ==
                0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty()) {
        // GTEST_SKIP ends the test here, so nothing below runs without the module.
        GTEST_SKIP()
            << "python3 with the docx module (Debian package python3-docx) is not installed";
    }
    write(fullRecord());
    // The script prints the body paragraphs, then "columns x rows", every cell row by row, the
    // footer's first paragraph and three core properties. The lines are joined with '\n' and
    // written as UTF-8 bytes, so the output does not depend on the console encoding.
    const QString script =
        QStringLiteral("import sys, docx\n"
                       "d = docx.Document(sys.argv[1])\n"
                       "out = [p.text for p in d.paragraphs]\n"
                       "t = d.tables[0]\n"
                       "out.append('%d x %d' % (len(t.columns), len(t.rows)))\n"
                       "out += [c.text for r in t.rows for c in r.cells]\n"
                       "out.append(d.sections[0].footer.paragraphs[0].text)\n"
                       "p = d.core_properties\n"
                       "out += [p.author, p.last_modified_by, p.subject]\n"
                       "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, target()});
    // A first start on a loaded machine can take minutes: CTest's own time-out bounds it.
    ASSERT_TRUE(process.waitForFinished(-1));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // join adds no trailing newline, so the split yields no extra empty element.
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // python-docx lists the body's paragraphs without the table.
    QStringList expected = fullBodyTexts();
    // The remaining expected lines are "4 x 4" and the 16 cells: seven label/value pairs, then the
    // two empty cells of row 3. They are followed by the footer and the author, last-modified-by
    // and subject properties.
    expected.removeAll(QStringLiteral("<table>"));
    expected += QStringList{QStringLiteral("4 x 4"),
                            QStringLiteral("Servings:"),
                            QStringLiteral("4"),
                            QStringLiteral("Category:"),
                            QStringLiteral("Dessert"),
                            QStringLiteral("Prep Time:"),
                            QStringLiteral("30 min"),
                            QStringLiteral("Cuisine:"),
                            QStringLiteral("French"),
                            QStringLiteral("Difficulty:"),
                            QStringLiteral("7/10"),
                            QStringLiteral("Method:"),
                            QStringLiteral("Baking"),
                            QStringLiteral("Rating:"),
                            QStringLiteral("10/10"),
                            {},
                            {},
                            QStringLiteral("Created with Pantrelle - 1/2/27 3:04 PM"),
                            QStringLiteral("Pantrelle"),
                            QStringLiteral("Pantrelle"),
                            QStringLiteral("Recipe: Gran's Pie")};
    EXPECT_EQ(lines, expected);
}
