#include "assistant/Transcript.h"

#include "assistant/JsonRead.h"

#include <QJsonObject>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

// Between two backticks no mark goes in: code fences stay whole.
void appendBreakable(QString& out, QStringView word)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word.data(), word.size());
    qsizetype from = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        out += word.sliced(from, at - from);
        if (at < word.size() && !(word[at - 1] == u'`' && word[at] == u'`')) {
            out += kBreakMark;
        }
        from = at;
    }
}

QString withBreakMarks(const QString& content)
{
    QString marked;
    marked.reserve(content.size());
    QTextBoundaryFinder words(QTextBoundaryFinder::Line, content);
    qsizetype from = 0;
    for (qsizetype at = words.toNextBoundary(); at > 0; at = words.toNextBoundary()) {
        const QStringView word = QStringView(content).sliced(from, at - from);
        if (word.size() > kLongestWrappedWord) {
            appendBreakable(marked, word);
        } else {
            marked += word;
        }
        from = at;
    }
    return marked;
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
} // namespace

void appendContent(QTextCursor& cursor, const QString& content)
{
    qsizetype start = 0;
    qsizetype open = content.indexOf(kFence);
    while (open >= 0) {
        cursor.insertText(content.mid(start, open - start), plainStyle());
        const qsizetype close = content.indexOf(kFence, open + kFence.size());
        if (close < 0) {
            cursor.insertText(content.mid(open), plainStyle());
            return;
        }
        const qsizetype codeStart = open + kFence.size();
        cursor.insertText(content.mid(codeStart, close - codeStart), codeStyle());
        start = close + kFence.size();
        open = content.indexOf(kFence, start);
    }
    cursor.insertText(content.mid(start), plainStyle());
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
            appendContent(cursor, withBreakMarks(contentOf(entry)));
            cursor.insertText(kEndOfLine + kEndOfLine, plainStyle());
            if (role.compare(QStringLiteral("assistant"), Qt::CaseInsensitive) == 0) {
                cursor.insertText(kEndOfLine, plainStyle());
            }
        }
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

QString withoutBreakMarks(QString text)
{
    return text.remove(kBreakMark);
}

std::unique_ptr<QTextDocument> withoutBreakMarks(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    for (QTextCursor mark = copy->find(QString(kBreakMark)); !mark.isNull();
         mark = copy->find(QString(kBreakMark), mark)) {
        mark.removeSelectedText();
    }
    cursor.endEditBlock();
    return copy;
}

} // namespace transcript
