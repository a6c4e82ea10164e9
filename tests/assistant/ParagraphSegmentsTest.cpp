/*
 * Checks the segments functions that hold one long paragraph of a QTextDocument as several blocks.
 * insertText cuts text as it goes in, text reads the document back with the segments joined, and
 * tidy cuts again after a plain Qt edit. Each test fills a fresh document through a cursor, then
 * compares the text read back, the block count and the caret. It also checks that the blocks
 * continuesParagraph links are neither empty nor longer than a bound.
 */
#include "assistant/ParagraphSegments.h"
#include "support/QtPrinters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using segments::kLength;

namespace {
// Prose of that many characters in one paragraph.
QString prose(qsizetype length)
{
    // The sentence is repeated until it reaches the length, and left trims it to exactly that many
    // characters, so the text may end inside a word; a length of zero gives an empty string.
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("Brown the onions slowly in butter. ");
    }
    return text.left(length);
}

// No segment is empty or longer than `longest`, and no paragraph longer than twice kLength is
// left whole.
void expectTidySegments(const QTextDocument& document, int longest)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.blockNumber());
        // QTextBlock::length counts the block's closing separator, so one less is the number of
        // characters the block holds.
        const int length = block.length() - 1;
        // A block counts as a segment when it continues the paragraph before it or when the next
        // block continues it; a paragraph left whole is neither.
        const bool segment =
            segments::continuesParagraph(block) || segments::continuesParagraph(block.next());
        // Segments are held to `longest`, while a whole paragraph may reach twice kLength, so a
        // paragraph of exactly 2 * kLength passes.
        EXPECT_LE(length, segment ? longest : 2 * kLength);
        EXPECT_FALSE(segment && length == 0);
    }
}
} // namespace

TEST(ParagraphSegments, InsertedTextReadsBackAsItWasAndLongParagraphsAreCut)
{
    // Both long texts are 3 * kLength + 100 characters, which the cases expect in four blocks.
    const QString longProse = prose(3 * kLength + 100);
    const QString longWord(3 * kLength + 100, u'x');
    const struct {
        const char* name;
        QString inserted;
        QString text;
        int blocks;
    } cases[] = {
        {"every kind of line end starts a paragraph", "a\nb\r\nc\rd\u2029e", "a\nb\nc\nd\ne", 5},
        {"a paragraph of twice the length stays whole", prose(2 * kLength), prose(2 * kLength), 1},
        {"a long paragraph is cut at word ends", longProse, longProse, 4},
        {"a long word is cut anywhere", longWord, longWord, 4},
        {"line breaks and spaces of the text stay", "a\u2028b\u00a0c\u200Bd " + longProse,
         "a\nb\u00a0c\u200Bd " + longProse, 4},
        {"a long paragraph between short ones", "x\n" + longProse + "\ny",
         "x\n" + longProse + "\ny", 6},
    };
    // The block counts follow from the cases: the line-end case makes five paragraphs, the
    // prefixed case keeps U+2028 inside the long paragraph and still makes four, and "x", the four
    // segments and "y" make six.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor cursor(&document);
        segments::insertText(cursor, c.inserted, {});
        EXPECT_EQ(segments::text(document), c.text);
        EXPECT_EQ(document.blockCount(), c.blocks);
        // characterCount includes the document's last paragraph separator, so one less is the
        // position after the last inserted character.
        EXPECT_EQ(cursor.position(), document.characterCount() - 1);
        expectTidySegments(document, kLength);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // A segment followed by a continuation must end with a space when it has any, which
            // means it was cut after a word; the long word has no spaces and is skipped.
            if (segments::continuesParagraph(block.next()) && block.text().contains(u' ')) {
                EXPECT_TRUE(block.text().endsWith(u' ')) << block.blockNumber();
            }
        }
        // A single undo has to remove the whole insertion, cuts included, so insertText's edits
        // form one undo step.
        document.undo();
        EXPECT_TRUE(document.isEmpty());
    }
}

TEST(ParagraphSegments, TextOfARangeJoinsSegmentsAndKeepsLineEnds)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QString longProse = prose(3 * kLength);
    segments::insertText(cursor, "ab\n" + longProse, {});
    // Block 0 is "ab", block 1 the first segment of the prose and block 2 its second segment.
    const int secondSegment = document.findBlockByNumber(2).position();
    // Block 1 begins with the prose, so index firstSegmentLength - 1 in longProse is the last
    // character of the first segment.
    const qsizetype firstSegmentLength = document.findBlockByNumber(1).length() - 1;
    // Positions 1 to 4 are "b", the separator after "ab" and the first two prose characters, so a
    // real paragraph end reads back as "\n".
    EXPECT_EQ(segments::text(document, 1, 5), "b\n" + longProse.left(2));
    // The last character of the first segment, the break, three of the second.
    EXPECT_EQ(segments::text(document, secondSegment - 2, secondSegment + 3),
              longProse.mid(firstSegmentLength - 1, 4));
    EXPECT_EQ(segments::text(document, secondSegment, secondSegment), QString());
}

TEST(ParagraphSegments, TidyingAfterAnEditKeepsTheTextAndLeavesNoEmptySegment)
{
    // After "x\n" this paragraph gives five blocks: "x" and four segments, numbered 1 to 4.
    const QString longProse = prose(3 * kLength + 100);
    // Each edit replaces [from, to) with the text it gives.
    struct Edit {
        int from;
        int to;
        QString inserted;
    };
    // Where block `number` begins and ends.
    const auto segment = [](const QTextDocument& document, int number) {
        // The end is block.position() + length - 1, so [first, second) spans the block's
        // characters without its separator.
        const QTextBlock block = document.findBlockByNumber(number);
        return std::pair{block.position(), block.position() + block.length() - 1};
    };
    // The characters of block `number` replaced by `inserted`.
    const auto replaced = [&](int number, const QString& inserted = {}) {
        // number and inserted are copied into the returned function because it runs after
        // `replaced` has returned; segment is captured by reference.
        return [&, number, inserted](const QTextDocument& document) {
            const auto [from, to] = segment(document, number);
            return Edit{from, to, inserted};
        };
    };
    const struct {
        const char* name;
        std::function<Edit(const QTextDocument&)> edit;
    } cases[] = {
        {"a middle segment deleted", replaced(2)},
        {"the first segment of a paragraph deleted", replaced(1)},
        {"the last segment deleted", replaced(4)},
        {"a segment replaced by a line end", replaced(3, QStringLiteral("\n"))},
        {"deleted across a break",
         [&](const QTextDocument& d) {
             // This deletes the last ten characters of block 1, the break after it and the first
             // ten characters of block 2, which joins the two segments.
             return Edit{segment(d, 1).second - 10, segment(d, 2).first + 10, {}};
         }},
        {"typed into a segment past twice the length",
         [&](const QTextDocument& d) {
             // Adding 2 * kLength characters makes segment 2 longer than twice kLength, so tidy
             // has to cut it.
             const int at = segment(d, 2).first + 5;
             return Edit{at, at, prose(2 * kLength)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor cursor(&document);
        segments::insertText(cursor, "x\n" + longProse, {});
        ASSERT_EQ(document.blockCount(), 5);
        const Edit edit = c.edit(document);
        // The expected text is read before the edit, and a break between segments reads back as
        // nothing, so its position counts no character.
        const QString expected = segments::text(document, 0, edit.from) + edit.inserted +
                                 segments::text(document, edit.to);
        // As the user's keys or a paste would: plain Qt editing, with no cutting.
        cursor.setPosition(edit.from);
        cursor.setPosition(edit.to, QTextCursor::KeepAnchor);
        cursor.insertText(edit.inserted);
        // tidy is given the range the inserted text occupies after the edit, from edit.from to
        // edit.from plus its length.
        segments::tidy(cursor, edit.from, edit.from + int(edit.inserted.size()));
        EXPECT_EQ(segments::text(document), expected);
        // The bound here is twice kLength, so segments that tidy leaves may be longer than those
        // insertText makes.
        expectTidySegments(document, 2 * kLength);
    }
}
