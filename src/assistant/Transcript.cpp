#include "assistant/Transcript.h"

#include "assistant/JsonRead.h"
#include "assistant/ParagraphSegments.h"

#include <QJsonObject>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <algorithm>
#include <vector>

namespace transcript {

namespace {
const QString kFence = QStringLiteral("```");
const QString kEndOfLine = QStringLiteral("\n");

// Only weight and colour: a font in the format would pin the size the user chose.
QTextCharFormat style(bool bold, const QColor& colour)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(colour);
    return format;
}

// Built once: a redraw may insert hundreds of thousands of pieces.
const QTextCharFormat& headerStyle()
{
    static const QTextCharFormat format = style(true, QColor(103, 174, 46));
    return format;
}

const QTextCharFormat& plainStyle()
{
    static const QTextCharFormat format = style(false, QColor(0, 0, 0));
    return format;
}

const QTextCharFormat& codeStyle()
{
    static const QTextCharFormat format = style(true, QColor(0, 0, 255));
    return format;
}

// Qt wraps a word wider than the line by scanning the rest of the word again for every
// line it fills, so one long word costs its length squared. A word longer than this gets an
// invisible break after each of its characters: it alone breaks anywhere, at the same cost
// per character as any text, while the rest still wraps at word ends.
constexpr qsizetype kLongestWrappedWord = 1000;
const QChar kBreakMark(0x200B);
// The runs that hold added breaks carry this property, so that a zero-width space of the
// text itself (inserted without it) is told apart from them.
constexpr int kHoldsBreakMarks = QTextFormat::UserProperty + 1;

// One piece of a content, [start, end), in its style; the fences themselves are no piece.
struct Piece {
    qsizetype start;
    qsizetype end;
    const QTextCharFormat* style;
};

using Span = std::pair<qsizetype, qsizetype>;

// Text in black, code between ``` fences in blue; a fence without its closing one is text.
std::vector<Piece> piecesOf(const QString& content)
{
    std::vector<Piece> pieces;
    qsizetype start = 0;
    for (qsizetype open = content.indexOf(kFence); open >= 0;
         open = content.indexOf(kFence, start)) {
        const qsizetype close = content.indexOf(kFence, open + kFence.size());
        if (close < 0) {
            break;
        }
        pieces.push_back({start, open, &plainStyle()});
        pieces.push_back({open + kFence.size(), close, &codeStyle()});
        start = close + kFence.size();
    }
    pieces.push_back({start, content.size(), &plainStyle()});
    return pieces;
}

// The words of the whole content, fences included, that are too long to wrap at their ends.
std::vector<Span> longWordsOf(const QString& content)
{
    std::vector<Span> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, content);
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at - from > kLongestWrappedWord) {
            words.emplace_back(from, at);
        }
        from = at;
    }
    return words;
}

// The characters with a break mark after each but the last.
QString withBreakMarks(QStringView text)
{
    QString marked;
    marked.reserve(text.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype from = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        marked += text.sliced(from, at - from);
        if (at < text.size()) {
            marked += kBreakMark;
        }
        from = at;
    }
    return marked;
}

// Part of a long word, with a break mark after each character, in a run that says it holds
// them; the word's own zero-width spaces go in as runs of their own without that property.
void insertBreakable(QTextCursor& cursor, QStringView word, const QTextCharFormat& style)
{
    QTextCharFormat marked = style;
    marked.setProperty(kHoldsBreakMarks, true);
    for (qsizetype from = 0; from < word.size();) {
        const qsizetype own = word.indexOf(kBreakMark, from);
        const qsizetype end = own < 0 ? word.size() : own;
        if (end > from) {
            cursor.insertText(withBreakMarks(word.sliced(from, end - from)), marked);
        }
        if (own >= 0) {
            cursor.insertText(QString(kBreakMark), style);
        }
        from = end + 1;
    }
}

// Inserts one piece, the parts of it that lie in long words with break marks. word is the
// first long word that does not end before the piece; it moves on as the piece is used up.
void insertPiece(QTextCursor& cursor, QStringView content, const Piece& piece,
                 std::vector<Span>::const_iterator& word, std::vector<Span>::const_iterator last)
{
    for (qsizetype at = piece.start; at < piece.end;) {
        while (word != last && word->second <= at) {
            ++word;
        }
        const bool inWord = word != last && word->first <= at;
        const qsizetype next = word == last ? piece.end : inWord ? word->second : word->first;
        const qsizetype end = std::min(piece.end, next);
        if (inWord) {
            insertBreakable(cursor, content.sliced(at, end - at), *piece.style);
        } else {
            cursor.insertText(content.sliced(at, end - at).toString(), *piece.style);
        }
        at = end;
    }
}

// Content that is not a text (null, a number) draws as an empty answer.
QString contentOf(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("content")).toString();
}

// One redraw is one edit: the area is laid out once, at its end, not after every piece;
// and it is no step the user could undo piece by piece.
class SingleEdit {
public:
    explicit SingleEdit(QTextCursor& cursor) : m_cursor(cursor)
    {
        m_cursor.document()->setUndoRedoEnabled(false);
        m_cursor.beginEditBlock();
    }
    ~SingleEdit()
    {
        m_cursor.endEditBlock();
        m_cursor.document()->setUndoRedoEnabled(true);
    }
    SingleEdit(const SingleEdit&) = delete;
    SingleEdit& operator=(const SingleEdit&) = delete;

private:
    QTextCursor& m_cursor;
};

// Copies the block's runs within [from, to), each run once: what drawing added leaves out.
void copyRuns(QTextCursor& cursor, const QTextBlock& block, int from, int to)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        const int start = std::max(from, run.position());
        const int end = std::min(to, run.position() + run.length());
        if (start >= end) {
            continue;
        }
        QString text = run.text().mid(start - run.position(), end - start);
        if (run.charFormat().hasProperty(kHoldsBreakMarks)) {
            text.remove(kBreakMark);
        }
        cursor.insertText(text, ownTextFormat(run.charFormat()));
    }
}

} // namespace

void appendContent(QTextCursor& cursor, const QString& content)
{
    const std::vector<Span> longWords = longWordsOf(content);
    auto word = longWords.cbegin();
    for (const Piece& piece : piecesOf(content)) {
        insertPiece(cursor, content, piece, word, longWords.cend());
    }
}

void draw(QTextEdit& area, const QJsonArray& history)
{
    area.clear();
    QTextCursor cursor(area.document());
    {
        const SingleEdit edit(cursor);
        for (qsizetype i = 0; i < history.size(); ++i) {
            const QJsonObject entry = json::objectAt(history, i);
            const QString role = json::string(entry, QStringLiteral("role"));
            cursor.insertText(role.toUpper() + u':' + kEndOfLine, headerStyle());
            appendContent(cursor, contentOf(entry));
            cursor.insertText(kEndOfLine + kEndOfLine, plainStyle());
            if (role.compare(QStringLiteral("assistant"), Qt::CaseInsensitive) == 0) {
                cursor.insertText(kEndOfLine, plainStyle());
            }
        }
        // Cut before the area lays anything out.
        QTextCursor cutting(cursor);
        segments::tidy(cutting, 0, cursor.position());
    }
    area.setTextCursor(cursor);
    area.setCurrentCharFormat(plainStyle());
}

QString plainText(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

bool breakNext(const QTextCursor& cursor, int step)
{
    const int position = step > 0 ? cursor.position() : cursor.position() - 1;
    QTextDocument* document = cursor.document();
    if (document->characterAt(position) == kBreakMark) {
        // A cursor after the character reads the character's own format.
        QTextCursor after(document);
        after.setPosition(position + 1);
        if (after.charFormat().hasProperty(kHoldsBreakMarks)) {
            return true;
        }
    }
    return segments::breakNext(cursor, step);
}

QTextCharFormat ownTextFormat(QTextCharFormat format)
{
    format.clearProperty(kHoldsBreakMarks);
    return format;
}

std::unique_ptr<QTextDocument> withoutBreakMarks(const QTextDocument& document, int from, int to)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(document.defaultFont());
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // The segments of a paragraph go on in one block.
        if (!segments::continuesParagraph(block)) {
            if (block.position() > from) {
                cursor.insertBlock();
            }
            cursor.setBlockFormat(block.blockFormat());
            cursor.setBlockCharFormat(ownTextFormat(block.charFormat()));
        }
        copyRuns(cursor, block, from, to);
    }
    cursor.endEditBlock();
    return copy;
}

} // namespace transcript
