#include "assistant/Transcript.h"

#include "assistant/JsonRead.h"
#include "assistant/TranscriptArea.h"

#include <QJsonObject>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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

// One piece of a content, [start, end), in its style; the fences themselves are no piece.
struct Piece {
    qsizetype start;
    qsizetype end;
    const QTextCharFormat* style;
};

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

// Content that is not a text (null, a number) draws as an empty answer.
QString contentOf(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("content")).toString();
}
} // namespace

void appendContent(QTextCursor& cursor, const QString& content)
{
    for (const Piece& piece : piecesOf(content)) {
        cursor.insertText(content.sliced(piece.start, piece.end - piece.start), *piece.style);
    }
}

void draw(TranscriptArea& area, const QJsonArray& history)
{
    area.rewrite([&](QTextCursor& cursor) {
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
    });
}

QString plainText(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace transcript
