/*
 * Checks how transcript functions draw a conversation into a text document and read it back.
 * appendContent styles the content between code-fence pairs, and draw writes each history entry
 * with its header and line ends and keeps the area's font. draw throws on a malformed entry and
 * leaves no edit open. It wraps long words and draws long paragraphs as segments. The runsOf
 * helper reduces a document to (text, style) pairs, using the font weight and colour that styleOf
 * reads, so the cases can state the expected styling.
 */
#include "assistant/Transcript.h"
#include "assistant/ConversationFile.h"
#include "assistant/TranscriptArea.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "base/Exceptions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// One run of the transcript: its text, 'P' plain, 'C' code or 'H' header.
using Runs = std::vector<std::pair<QString, char>>;

char styleOf(const QTextCharFormat& format)
{
    // The style is told only by bold weight and an exact foreground colour; any other mix gives
    // '?', which matches no expected run.
    const bool bold = format.fontWeight() == QFont::Bold;
    const QColor colour = format.foreground().color();
    if (!bold && colour == QColor(0, 0, 0)) {
        return 'P';
    }
    if (bold && colour == QColor(0, 0, 255)) {
        return 'C';
    }
    if (bold && colour == QColor(103, 174, 46)) {
        return 'H';
    }
    return '?';
}

// Adjacent runs of one style count as one (Qt merges them anyway).
// Line ends join the run before them.
Runs runsOf(const QTextDocument& document)
{
    Runs runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // A line end takes the style of the text it was inserted with.
            runs.emplace_back(QStringLiteral("\n"), runs.empty() ? 'P' : runs.back().second);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            runs.emplace_back(it.fragment().text(), styleOf(it.fragment().charFormat()));
        }
    }
    Runs merged;
    for (const auto& run : runs) {
        // Runs of the same style are joined; an empty run of a new style is dropped, so it doesn't
        // split two runs of the same style.
        if (!merged.empty() && merged.back().second == run.second) {
            merged.back().first += run.first;
        } else if (!run.first.isEmpty()) {
            merged.push_back(run);
        }
    }
    return merged;
}

QJsonObject entry(const QString& role, const QString& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}
} // namespace

TEST(Transcript, CodeFencesPairUpInOrder)
{
    const struct {
        QString content;
        Runs runs;
    } cases[] = {
        {"no fences", {{"no fences", 'P'}}},
        {"a```x```b", {{"a", 'P'}, {"x", 'C'}, {"b", 'P'}}},
        {"```py\nx\n```", {{"py\nx\n", 'C'}}},
        {"a```b```c```d", {{"a", 'P'}, {"b", 'C'}, {"c```d", 'P'}}},
        {"x``````y", {{"xy", 'P'}}},
        {"````", {{"````", 'P'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        QTextDocument document;
        QTextCursor cursor(&document);
        transcript::appendContent(cursor, c.content);
        EXPECT_EQ(runsOf(document), c.runs);
    }
}

TEST(Transcript, DrawsEveryEntryWithItsHeaderAndLineEnds)
{
    TranscriptArea area;
    // The text typed into the area beforehand must be gone once draw has run.
    area.setPlainText(QStringLiteral("typed by the user"));
    transcript::draw(area, {entry("system", "Be brief"), entry("user", "hi"),
                            entry("assistant", "Use ```salt```<b>!</b>")});
    // Each header is the role in capitals and a colon on its own line; user and system entries end
    // with two line ends and the assistant's with three.
    EXPECT_EQ(
        transcript::plainText(*area.document()),
        QStringLiteral("SYSTEM:\nBe brief\n\nUSER:\nhi\n\nASSISTANT:\nUse salt<b>!</b>\n\n\n"));
    const Runs runs = runsOf(*area.document());
    EXPECT_EQ(runs.front(), (std::pair<QString, char>{"SYSTEM:\n", 'H'}));
    EXPECT_TRUE(std::find(runs.begin(), runs.end(), std::pair<QString, char>{"salt", 'C'}) !=
                runs.end());
    // The reply's markup stays text.
    EXPECT_TRUE(area.document()->toPlainText().contains(QStringLiteral("<b>!</b>")));
    // What the user types next is plain.
    EXPECT_EQ(styleOf(area.currentCharFormat()), 'P');
}

TEST(Transcript, RedrawKeepsTheAreaFontAndAnEmptyHistoryEmptiesIt)
{
    TranscriptArea area;
    QFont font = area.font();
    // The pixel size set on the area must survive drawing: the first fragment's font, resolved
    // against the document's default font, still gives 18 pixels.
    font.setPixelSize(18);
    area.setFont(font);
    transcript::draw(area, {entry("user", "hi")});
    const QTextBlock block = area.document()->begin();
    EXPECT_EQ(QFontInfo(block.begin().fragment().charFormat().font().resolve(
                            area.document()->defaultFont()))
                  .pixelSize(),
              18);
    transcript::draw(area, {});
    EXPECT_TRUE(area.document()->isEmpty());
}

TEST(Transcript, OnlyAnEntryWithoutATextRoleStopsTheDrawing)
{
    const auto assistant = [](const QJsonValue& content) {
        QJsonObject object{{QStringLiteral("role"), QStringLiteral("assistant")}};
        if (!content.isUndefined()) {
            object.insert(QStringLiteral("content"), content);
        }
        return object;
    };
    const QString emptyAnswer = QStringLiteral("USER:\nhi\n\nASSISTANT:\n\n\n\n");
    const struct {
        const char* name;
        QJsonValue second;
        QString drawn;
        bool throws;
    } cases[] = {
        {"null content", assistant(QJsonValue::Null), emptyAnswer, false},
        {"no content", assistant(QJsonValue::Undefined), emptyAnswer, false},
        {"object content", assistant(QJsonObject{}), emptyAnswer, false},
        {"role not a text", QJsonObject{{"role", 7}, {"content", "x"}}, "USER:\nhi\n\n", true},
        {"entry not an object", QJsonArray{1}, "USER:\nhi\n\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptArea area;
        const QJsonArray history{entry("user", "hi"), c.second};
        if (c.throws) {
            EXPECT_THROW(transcript::draw(area, history), base::JSONException);
        } else {
            transcript::draw(area, history);
        }
        EXPECT_EQ(transcript::plainText(*area.document()), c.drawn);
        // The drawing that stopped left no edit open: the next one reaches the view.
        QSignalSpy changed(area.document(), &QTextDocument::contentsChanged);
        transcript::draw(area, {entry("user", "again")});
        EXPECT_FALSE(changed.isEmpty());
    }
}

TEST(Transcript, OnlyAWordTooLongToWrapAtItsEndsBreaksAnywhere)
{
    // The dashes and the two halves joined across a code fence each make a word of 1,200
    // characters.
    const QString dashes(1200, u'-');
    const QString half(600, u'x');
    const QString prose =
        QStringLiteral("Now gently stir the sauce until it thickens. ").repeated(8);
    TranscriptArea area;
    // The area is sized and shown so its blocks are laid out at a known width before the lines are
    // counted.
    area.resize(400, 300);
    area.show();
    transcript::draw(area, {entry("assistant", "See " + dashes + " then"),
                            entry("assistant", half + "```" + half + "``` ok"),
                            entry("assistant", prose)});
    QCoreApplication::processEvents();
    const QString expected = "ASSISTANT:\nSee " + dashes + " then\n\n\nASSISTANT:\n" + half + half +
                             " ok\n\n\nASSISTANT:\n" + prose + "\n\n\n";
    // What leaves the transcript holds the words as they came: a copied link still works.
    EXPECT_EQ(transcript::plainText(area.text()), expected);
    area.selectAll();
    area.copy();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("See " + dashes + " then"));
    // The zero-width spaces that let a long word wrap must not reach the clipboard.
    EXPECT_FALSE(copied.contains(QChar(0x200B)));
    // The code piece inside the long word stays code.
    const Runs runs = runsOf(*area.document());
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
        return run.second == 'C' && QString(run.first).remove(QChar(0x200B)) == half;
    }));
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        SCOPED_TRACE(text.left(20).toStdString());
        // Only the two 1,200-character words make blocks longer than 1,000 characters; the prose
        // block has 8 × 45 = 360.
        const bool longWord = text.size() > 1000;
        if (longWord) {
            EXPECT_GE(layout->lineCount(), 4);
        }
        // Each further line starts a word, unless it goes on with the long one.
        for (int i = 1; i < layout->lineCount(); ++i) {
            // The character before each wrapped line must be a space, so the prose breaks only at
            // word ends.
            const QChar before = text.at(layout->lineAt(i).textStart() - 1);
            EXPECT_TRUE(longWord || before == u' ') << i;
        }
    }
}

// Qt lays a paragraph out whole on every change and paint: a long one goes in as segments, and
// leaves the transcript as one paragraph again.
TEST(Transcript, ALongParagraphIsDrawnInSegmentsThatLeaveAsOne)
{
    QString prose;
    while (prose.size() < 3 * segments::kLength) {
        prose += QStringLiteral("Stir the sauce. ");
    }
    // The word is 2 * kLength characters with no place to break at a word end.
    const QString word(2 * segments::kLength, u'y');
    TranscriptArea area;
    area.resize(400, 300);
    area.show();
    transcript::draw(area, {entry("user", prose), entry("assistant", word)});
    const QString expected = "USER:\n" + prose + "\n\nASSISTANT:\n" + word + "\n\n\n";
    // Drawing the conversation without cuts would give one block per line end plus one; more than
    // four blocks beyond the line ends means the long texts were cut.
    EXPECT_GT(area.document()->blockCount(), expected.count(u'\n') + 4);
    // A segment ends at most a drawn line after the place it was cut, where that line ends.
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, segments::kLength + 200) << block.blockNumber();
    }
    EXPECT_EQ(transcript::plainText(area.text()), expected);
    // The RTF holds one \par per line end of the text, so the breaks between segments don't become
    // paragraphs there.
    EXPECT_EQ(conversationRtf(area.text()).count("\\par\n"), expected.count(u'\n'));
    area.selectAll();
    area.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(Transcript, PlainTextKeepsNoBreakSpacesAndTurnsLineSeparatorsIntoLineEnds)
{
    QTextDocument document;
    // setPlainText starts a new block at "\n" and keeps U+2028 inside the block.
    document.setPlainText(QStringLiteral("a\u00a0b\u2028c\nd"));
    EXPECT_EQ(transcript::plainText(document), QStringLiteral("a\u00a0b\nc\nd"));
}
