#include "assistant/ParagraphSegments.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace segments {

namespace {
// The break between two segments is a block separator whose character format carries this
// property. The mark sits on the separator itself, so it goes when the separator is deleted,
// however the blocks around it are merged.
constexpr int kJoinsSegments = QTextFormat::UserProperty + 2;

QTextCharFormat withoutMark(QTextCharFormat format)
{
    format.clearProperty(kJoinsSegments);
    return format;
}

// Where the segments of a paragraph after the first begin: at the last place at most kLength
// on where a line may wrap, or at the last character boundary when no such place lies in the
// second half (one word of thousands of characters).
std::vector<qsizetype> cutsOf(QStringView paragraph)
{
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph.data(), paragraph.size());
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph.data(),
                                   paragraph.size());
    const auto lastBoundary = [](QTextBoundaryFinder& finder, qsizetype at) {
        finder.setPosition(at);
        return finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    };
    for (qsizetype start = 0; paragraph.size() - start > kLength;) {
        qsizetype cut = lastBoundary(lines, start + kLength);
        if (cut <= start + kLength / 2) {
            cut = lastBoundary(characters, start + kLength);
        }
        cuts.push_back(cut);
        start = cut;
    }
    return cuts;
}

// Cuts the block into segments when it is more than twice their length; returns the number
// of segments added after it.
int cut(QTextCursor& cursor, const QTextBlock& block)
{
    if (block.length() - 1 <= 2 * kLength) {
        return 0;
    }
    const std::vector<qsizetype> cuts = cutsOf(block.text());
    const int start = block.position();
    const QTextBlockFormat format = block.blockFormat();
    // From the end, so the places still to cut keep their positions.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        cursor.setPosition(start + int(*it));
        QTextCharFormat mark = withoutMark(cursor.charFormat());
        mark.setProperty(kJoinsSegments, true);
        cursor.insertBlock(format, mark);
    }
    return int(cuts.size());
}

// Deletes the break next to an empty segment; false when the block is none.
bool joinEmptySegment(QTextCursor& cursor, const QTextBlock& block)
{
    if (block.length() > 1) {
        return false;
    }
    cursor.setPosition(block.position());
    if (continuesParagraph(block)) {
        cursor.deletePreviousChar();
        return true;
    }
    if (continuesParagraph(block.next())) {
        cursor.deleteChar();
        return true;
    }
    return false;
}

bool isParagraphEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// +1 for a key that moves over or deletes the one character after the cursor, -1 for one
// before it, 0 for any other key.
int characterStep(const QKeyEvent& event, bool hasSelection)
{
    if (event.matches(QKeySequence::SelectNextChar)) {
        return 1;
    }
    if (event.matches(QKeySequence::SelectPreviousChar)) {
        return -1;
    }
    if (hasSelection) {
        return 0; // the key acts on the selection
    }
    if (event.matches(QKeySequence::MoveToNextChar) || event.matches(QKeySequence::Delete)) {
        return 1;
    }
    const bool backspace =
        event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier);
    return event.matches(QKeySequence::MoveToPreviousChar) || backspace ? -1 : 0;
}
} // namespace

bool continuesParagraph(const QTextBlock& block)
{
    // A block's character format is the one of the separator before it.
    return block.isValid() && block.charFormat().hasProperty(kJoinsSegments);
}

void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& textFormat)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int from = cursor.position();
    const QTextCharFormat format = withoutMark(textFormat);
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isParagraphEnd(text[at])) {
            continue;
        }
        cursor.insertText(text.sliced(start, at - start).toString(), format);
        cursor.insertBlock(blockFormat, format);
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            ++at;
        }
        start = at + 1;
    }
    cursor.insertText(text.sliced(start).toString(), format);
    // Another cursor, so this one stays at the end of what was inserted.
    QTextCursor tidying(cursor);
    tidy(tidying, from, cursor.position());
    cursor.endEditBlock();
}

void tidy(QTextCursor& cursor, int from, int to)
{
    QTextDocument& document = *cursor.document();
    // Follows the end of the range through the edits made here.
    QTextCursor end(&document);
    end.setPosition(std::clamp(to, 0, document.characterCount() - 1));
    int at = document.findBlock(from).position();
    for (QTextBlock block = document.findBlock(at);
         block.isValid() && block.position() <= end.position(); block = document.findBlock(at)) {
        if (joinEmptySegment(cursor, block)) {
            // The block it was joined to is looked at again.
            at = cursor.block().position();
            continue;
        }
        const int after = block.position() + block.length();
        at = after + cut(cursor, block);
    }
}

bool breakNext(const QTextCursor& cursor, int step)
{
    return (step > 0 && cursor.atBlockEnd() && continuesParagraph(cursor.block().next())) ||
           (step < 0 && cursor.atBlockStart() && continuesParagraph(cursor.block()));
}

bool stepOverBreaks(QTextCursor& cursor, const QKeyEvent& event,
                    bool (*isBreak)(const QTextCursor& cursor, int step))
{
    const int step = characterStep(event, cursor.hasSelection());
    const bool selecting = event.matches(QKeySequence::SelectNextChar) ||
                           event.matches(QKeySequence::SelectPreviousChar);
    bool moved = false;
    while (
        step != 0 && isBreak(cursor, step) &&
        cursor.movePosition(step > 0 ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                            selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor)) {
        moved = true;
    }
    return moved;
}

QString text(const QTextDocument& document, int from, int to)
{
    QString out;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from && !continuesParagraph(block)) {
            out += u'\n';
        }
        const int first = std::max(from, start) - start;
        const int last = std::min(to, start + block.length() - 1) - start;
        out += QStringView(block.text()).sliced(first, last - first);
    }
    out.replace(QChar::LineSeparator, u'\n');
    return out;
}

} // namespace segments
