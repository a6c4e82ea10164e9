#include "assistant/segmented/ParagraphSegments.h"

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

// Where the segments of a paragraph after the first begin: at the last place at most kLength
// on where a line may wrap between two characters, or else at the last character boundary. A
// line may wrap inside a character (between a space and a joiner after it), a segment may not. A
// character longer than a segment (a letter with thousands of marks) is kept whole: every cut
// moves forward.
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
    const auto endsCharacter = [&](qsizetype at) {
        characters.setPosition(at);
        return characters.isAtBoundary();
    };
    for (qsizetype start = 0; paragraph.size() - start > kLength;) {
        qsizetype cut = lastBoundary(lines, start + kLength);
        while (cut > start + kLength / 2 && !endsCharacter(cut)) {
            cut = lines.toPreviousBoundary();
        }
        if (cut <= start + kLength / 2) {
            cut = lastBoundary(characters, start + kLength);
        }
        if (cut <= start) {
            characters.setPosition(start + kLength);
            cut = characters.toNextBoundary();
        }
        if (cut < 0 || cut >= paragraph.size()) {
            break;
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
        insertBreak(cursor, start + int(*it), format);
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

// Whether a segment begins a character, judged by the characters on both sides of its break.
bool beginsCharacter(const QTextBlock& segment)
{
    constexpr qsizetype kAround = 64;
    const QString before = segment.previous().text().right(kAround);
    const QString around = before + segment.text().left(kAround);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, around);
    characters.setPosition(before.size());
    return characters.isAtBoundary();
}

// Deletes a break before or after the block that falls inside a character, as one does once
// marks are put at the break; false when there is none.
bool joinSplitCharacter(QTextCursor& cursor, const QTextBlock& block)
{
    for (const QTextBlock& segment : {block, block.next()}) {
        if (continuesParagraph(segment) && !beginsCharacter(segment)) {
            cursor.setPosition(segment.position());
            cursor.deletePreviousChar();
            return true;
        }
    }
    return false;
}

QTextBlock firstSegment(QTextBlock block)
{
    while (continuesParagraph(block)) {
        block = block.previous();
    }
    return block;
}

// The direction a block holding the whole paragraph would take: that of its first letter with a
// strong direction.
Qt::LayoutDirection directionOf(QTextBlock segment)
{
    for (; segment.isValid(); segment = segment.next()) {
        const QString text = segment.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            switch (QChar::direction(text.at(i).unicode())) {
            case QChar::DirL:
                return Qt::LeftToRight;
            case QChar::DirR:
            case QChar::DirAL:
                return Qt::RightToLeft;
            default:
                break;
            }
        }
        if (!continuesParagraph(segment.next())) {
            break;
        }
    }
    return Qt::LeftToRight;
}

// Each segment of the paragraph takes its direction; a paragraph in one block finds its own.
// Returns the paragraph's last block.
QTextBlock direct(QTextCursor& cursor, const QTextBlock& first)
{
    const bool segmented = continuesParagraph(first.next());
    const Qt::LayoutDirection direction = segmented ? directionOf(first) : Qt::LayoutDirectionAuto;
    QTextBlock block = first;
    for (;; block = block.next()) {
        if (block.blockFormat().layoutDirection() != direction) {
            QTextBlockFormat format = block.blockFormat();
            format.setLayoutDirection(direction);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
        if (!continuesParagraph(block.next())) {
            return block;
        }
    }
}
} // namespace

void insertBreak(QTextCursor& cursor, int at, const QTextBlockFormat& format)
{
    cursor.setPosition(at);
    QTextCharFormat mark = cursor.charFormat();
    mark.setProperty(kJoinsSegments, true);
    cursor.insertBlock(format, mark);
}

bool continuesParagraph(const QTextBlock& block)
{
    // A block's character format is the one of the separator before it.
    return block.isValid() && block.charFormat().hasProperty(kJoinsSegments);
}

QTextCursor settled(QTextCursor cursor)
{
    const QTextBlock segment = cursor.block();
    const int end = segment.position() + segment.length() - 1;
    if (cursor.position() != end || end == segment.position() ||
        !continuesParagraph(segment.next())) {
        return cursor;
    }
    const QTextCursor::MoveMode mode =
        cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const int column = cursor.verticalMovementX();
    // Where the line wraps after a blank, before it; else at the next line's start, which is the
    // same place of the text.
    cursor.setPosition(segment.text().back().isSpace() ? end - 1 : end + 1, mode);
    cursor.setVerticalMovementX(column);
    return cursor;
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
        if (joinEmptySegment(cursor, block) || joinSplitCharacter(cursor, block)) {
            // The block it was joined to is looked at again.
            at = cursor.block().position();
            continue;
        }
        const int after = block.position() + block.length();
        at = after + cut(cursor, block);
    }
    // Directions last: cutting and joining are done.
    for (QTextBlock block = firstSegment(document.findBlock(from));
         block.isValid() && block.position() <= end.position(); block = block.next()) {
        block = direct(cursor, block);
    }
}

} // namespace segments
