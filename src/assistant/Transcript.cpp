#include "assistant/Transcript.h"

#include "assistant/JsonRead.h"

#include <QJsonObject>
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

QTextCharFormat headerStyle()
{
    return style(true, QColor(103, 174, 46));
}

QTextCharFormat plainStyle()
{
    return style(false, QColor(0, 0, 0));
}

QTextCharFormat codeStyle()
{
    return style(true, QColor(0, 0, 255));
}
} // namespace

void AppendContent(QTextCursor& cursor, const QString& content)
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

void Draw(QTextEdit& area, const QJsonArray& history)
{
    // A redraw is no step the user could undo piece by piece.
    struct UndoPause {
        QTextDocument& document;
        explicit UndoPause(QTextDocument& d) : document(d) { document.setUndoRedoEnabled(false); }
        ~UndoPause() { document.setUndoRedoEnabled(true); }
    } pause(*area.document());
    QTextDocument& document = *area.document();
    area.clear();
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const QJsonObject entry = json::objectAt(history, i);
        const QString role = json::string(entry, QStringLiteral("role"));
        const QString content = json::string(entry, QStringLiteral("content"));
        cursor.insertText(role.toUpper() + u':' + kEndOfLine, headerStyle());
        AppendContent(cursor, content);
        cursor.insertText(kEndOfLine + kEndOfLine, plainStyle());
        if (role.compare(QStringLiteral("assistant"), Qt::CaseInsensitive) == 0) {
            cursor.insertText(kEndOfLine, plainStyle());
        }
    }
    area.setTextCursor(cursor);
    area.setCurrentCharFormat(plainStyle());
}

QString PlainText(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace transcript
