/*
 * Checks the WordKit document builder by saving .docx packages and reading them back through
 * DocxProbe, which lists the package entries, raw parts, body paragraphs, tables, footer content
 * and core properties. A Document is created for a path, filled with paragraphs, runs, tables,
 * shapes and a footer, and written only on Save. Indices out of range and option numbers the kit
 * does not accept throw WordException, and a bad save leaves no file behind.
 */
#include "base/Exceptions.h"
#include "kits/WordKitDocument.h"
#include "kits/WordKitTable.h"
#include "support/DocxProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kits;
using namespace base;

namespace {
class WordKitTest : public ::testing::Test {
protected:
    // Every output goes into this fixture's temporary folder, which is removed with the fixture.
    QString path(const QString& name = QStringLiteral("out.docx")) const
    {
        return QDir(temp.path()).filePath(name);
    }

    // The probe is returned even when its error is set, so the calling test still reports what it
    // checks.
    DocxProbe saveAndRead(WordKit::Document& document)
    {
        document.Save();
        DocxProbe probe = DocxProbe::read(document.path());
        EXPECT_EQ(probe.error, QString());
        return probe;
    }

    QTemporaryDir temp;
};
} // namespace

TEST_F(WordKitTest, NewDocumentHoldsOneEmptyParagraphAndWritesAValidPackage)
{
    auto document = WordKit::Document::Create(path());
    EXPECT_FALSE(QFile::exists(path())); // nothing is written before Save
    const DocxProbe probe = saveAndRead(*document);
    // [Content_Types].xml must be the first entry in the zip.
    EXPECT_EQ(probe.entries.first(), QStringLiteral("[Content_Types].xml"));
    for (const char* part : {"_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                             "word/styles.xml", "docProps/core.xml"}) {
        EXPECT_TRUE(probe.entries.contains(QLatin1String(part))) << part;
    }
    // A footer part is written only when a footer has been requested.
    EXPECT_FALSE(probe.entries.contains(QStringLiteral("word/footer1.xml")));
    // A new document holds one paragraph with no runs.
    EXPECT_EQ(probe.bodyTexts(), QStringList{QString()});
    EXPECT_TRUE(probe.bodyParagraphs().first().runs.isEmpty());
}

// Three columns by two rows: swapped arguments or indices put the text elsewhere.
TEST_F(WordKitTest, TablesTakeColumnsFirstAndIndexRowsThenCells)
{
    auto document = WordKit::Document::Create(path());
    // The arguments are columns then rows, while access goes through Row(row).Cell(cell), and each
    // cell starts with paragraph 0.
    WordKit::Table& table = document->AppendTable(3, 2);
    for (int row = 0; row < 2; ++row) {
        for (int cell = 0; cell < 3; ++cell) {
            table.Row(row).Cell(cell).Paragraph(0).AppendRun(
                QStringLiteral("%1,%2").arg(row).arg(cell));
        }
    }
    // One past the last row, cell or paragraph throws, and so does a table with zero columns.
    EXPECT_THROW(table.Row(2), WordException);
    EXPECT_THROW(table.Row(0).Cell(3), WordException);
    EXPECT_THROW(table.Row(0).Cell(0).Paragraph(1), WordException);
    EXPECT_THROW(document->AppendTable(0, 1), WordException);

    const DocxProbe probe = saveAndRead(*document);
    ASSERT_EQ(probe.tables().size(), 1);
    const DocxTable read = probe.tables().first();
    EXPECT_EQ(read.gridColumns, 3);
    ASSERT_EQ(read.rows.size(), 2);
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(read.rows[row].size(), 3);
        for (int cell = 0; cell < 3; ++cell) {
            ASSERT_EQ(read.rows[row][cell].size(), 1);
            EXPECT_EQ(read.rows[row][cell].first().text(),
                      QStringLiteral("%1,%2").arg(row).arg(cell));
        }
    }
    // The table follows paragraph 0; the body is closed by a paragraph of the writer's own.
    EXPECT_EQ(probe.bodyTexts(), (QStringList{QString(), QStringLiteral("<table>"), QString()}));
}

TEST_F(WordKitTest, EmptyCellsAndCellsEndingInATableStillHoldAParagraph)
{
    auto document = WordKit::Document::Create(path());
    WordKit::Table& outer = document->AppendTable(2, 1);
    // Cell 0 stays empty and cell 1 holds only a nested table.
    outer.Row(0).Cell(1).AppendTable(1, 1);
    document->Save();
    const DocxProbe probe = DocxProbe::read(path());
    ASSERT_EQ(probe.error, QString());
    const QByteArray xml = probe.parts.value(QStringLiteral("word/document.xml"));
    // Two outer cells and one nested cell are expected.
    EXPECT_EQ(xml.count("<w:tc>"), 3);
    // A cell that ends in a table gets an empty paragraph after it.
    EXPECT_TRUE(xml.contains("</w:tbl><w:p/></w:tc>")) << xml.constData();
    // The body ends with a paragraph before its section properties.
    EXPECT_TRUE(xml.contains("</w:tbl><w:p/><w:sectPr>")) << xml.constData();
}

TEST_F(WordKitTest, RunsCarryTheirFormatAndParagraphsTheirAlignment)
{
    auto document = WordKit::Document::Create(path());
    WordKit::Run& title = document->Paragraph(0).AppendRun(QStringLiteral("Title"));
    // Bold and Italic take 1 to turn on; FontSize is in points, and the file stores half-points,
    // so 18 becomes 36.
    title.Bold = 1;
    title.FontSize = 18;
    WordKit::Paragraph& second = document->AppendParagraph(QStringLiteral("plain"));
    second.AppendRun(QStringLiteral(" italic")).Italic = 1;
    // Alignment 1 is written as "center"; a paragraph left at its default carries no alignment,
    // which reads as an empty string.
    second.Alignment = 1;
    EXPECT_THROW(document->Paragraph(0).Run(1), WordException);
    // A paragraph added with empty text has no runs, so Run(0) throws; it is also the third
    // paragraph read back below.
    EXPECT_THROW(document->AppendParagraph(QString()).Run(0), WordException);

    const QList<DocxParagraph> paragraphs = saveAndRead(*document).bodyParagraphs();
    ASSERT_EQ(paragraphs.size(), 3);
    const DocxRun read = paragraphs[0].runs.value(0);
    EXPECT_TRUE(read.bold);
    EXPECT_FALSE(read.italic);
    EXPECT_EQ(read.halfPoints, 36);
    EXPECT_EQ(paragraphs[0].alignment, QString());
    ASSERT_EQ(paragraphs[1].runs.size(), 2);
    EXPECT_FALSE(paragraphs[1].runs[0].bold || paragraphs[1].runs[0].italic);
    // A run with no size set writes none, which the probe reads as 0.
    EXPECT_EQ(paragraphs[1].runs[0].halfPoints, 0);
    EXPECT_TRUE(paragraphs[1].runs[1].italic);
    EXPECT_EQ(paragraphs[1].alignment, QStringLiteral("center"));
    EXPECT_TRUE(paragraphs[2].runs.isEmpty());
}

TEST_F(WordKitTest, TextIsEscapedAndCharactersXmlForbidsAreDropped)
{
    // Mixes markup-like text, control characters, a lone high surrogate, U+FFFF, CR/LF line ends
    // and a character beyond the BMP given as UTF-8.
    const QString hostile = QStringLiteral("<b>&amp; \"q\" 'a'</w:t>") + QChar(0x0C) + QChar(0x01) +
                            QChar(0xD800) + QStringLiteral("x\ty\r\nz\rw") + QChar(0xFFFF) +
                            QString::fromUtf8("\xF0\x9F\x8D\xB0");
    auto document = WordKit::Document::Create(path());
    document->Paragraph(0).AppendRun(hostile);
    document->Subject = QStringLiteral("Recipe: <&>") + QChar(0x0B);
    WordKit::Footer* footer = document->Footer(0, true);
    ASSERT_NE(footer, nullptr);
    footer->AppendParagraph(hostile);

    const DocxProbe probe = saveAndRead(*document);
    // Markup is escaped and read back unchanged, and characters XML forbids are dropped. The tab
    // survives, and both "\r\n" and a lone "\r" become a single "\n".
    const QString expected = QStringLiteral("<b>&amp; \"q\" 'a'</w:t>x\ty\nz\nw") +
                             QString::fromUtf8("\xF0\x9F\x8D\xB0");
    EXPECT_EQ(probe.bodyTexts().value(0), expected);
    ASSERT_EQ(probe.footer.size(), 1);
    EXPECT_EQ(std::get<DocxParagraph>(probe.footer.first()).text(), expected);
    // The trailing vertical tab in the subject is dropped as well.
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("subject")), QStringLiteral("Recipe: <&>"));
    // Blanks at either end of a text survive.
    EXPECT_TRUE(
        probe.parts.value(QStringLiteral("word/document.xml")).contains("xml:space=\"preserve\""));
}

TEST_F(WordKitTest, FooterPropertiesAndShapeReachTheirParts)
{
    auto document = WordKit::Document::Create(path());
    // Passing false only looks up a footer; none exists yet, so the result is null.
    EXPECT_EQ(document->Footer(0, false), nullptr);
    document->Creator = QStringLiteral("Pantrelle");
    document->LastModifiedBy = QStringLiteral("Pantrelle");
    WordKit::Shape& rule =
        document->AppendParagraph(QString()).AppendShape(3, 0.0, 0.0, 6.0, 0.02, 1);
    rule.SolidFillColor = Qt::black;
    WordKit::Footer* footer = document->Footer(0, true);
    EXPECT_EQ(document->Footer(0, true), footer); // created once
    footer->AppendParagraph(QStringLiteral("foot")).Alignment = 1;

    const DocxProbe probe = saveAndRead(*document);
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("creator")), QStringLiteral("Pantrelle"));
    EXPECT_EQ(probe.coreProperties.value(QStringLiteral("lastModifiedBy")),
              QStringLiteral("Pantrelle"));
    // A property left unset writes no element at all.
    EXPECT_FALSE(probe.coreProperties.contains(QStringLiteral("subject")));
    EXPECT_EQ(probe.bodyParagraphs().value(1).shapes, 1);
    const QByteArray xml = probe.parts.value(QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains("width:6in;height:0.02in")) << xml.constData();
    EXPECT_TRUE(xml.contains("fillcolor=\"#000000\""));
    // The footer is linked through the section's reference, the document relationships and a
    // content-type entry.
    EXPECT_TRUE(xml.contains("<w:footerReference w:type=\"default\" r:id=\"rIdFooter1\"/>"));
    EXPECT_TRUE(probe.parts.value(QStringLiteral("word/_rels/document.xml.rels"))
                    .contains("Target=\"footer1.xml\""));
    EXPECT_TRUE(
        probe.parts.value(QStringLiteral("[Content_Types].xml")).contains("/word/footer1.xml"));
    ASSERT_EQ(probe.footer.size(), 1);
    EXPECT_EQ(std::get<DocxParagraph>(probe.footer.first()).alignment, QStringLiteral("center"));
}

TEST_F(WordKitTest, NumbersTheKitDoesNotKnowAreRefused)
{
    auto document = WordKit::Document::Create(path());
    WordKit::Paragraph& paragraph = document->Paragraph(0);
    // 2 as the first argument and 0 as the last are refused, as is footer index 1.
    EXPECT_THROW(paragraph.AppendShape(2, 0, 0, 1, 1, 1), WordException);
    EXPECT_THROW(paragraph.AppendShape(3, 0, 0, 1, 1, 0), WordException);
    EXPECT_THROW(document->Footer(1, true), WordException);
    // The bad alignment is accepted here and refused only by Save, before anything is written.
    paragraph.Alignment = 7;
    EXPECT_THROW(document->Save(), WordException);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(WordKitTest, SaveReplacesAFileOnlyWithACompleteOne)
{
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This existing file must be replaced by the saved package.
        old.write("old");
    }
    auto document = WordKit::Document::Create(path());
    document->Paragraph(0).AppendRun(QStringLiteral("new"));
    document->Save();
    EXPECT_EQ(DocxProbe::read(path()).bodyTexts(), QStringList{QStringLiteral("new")});

    // A target that cannot be written fails with the kit's exception and leaves no file.
    const QString missingFolder = path(QStringLiteral("missing/out.docx"));
    try {
        // Creating a document for a missing folder succeeds; only Save fails.
        WordKit::Document::Create(missingFolder)->Save();
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const WordException& e) {
        // Message must start with "Could not save ".
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Could not save "))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(missingFolder));
}
