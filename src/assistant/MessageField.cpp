#include "assistant/MessageField.h"

#include "assistant/ParagraphSegments.h"

#include <QMimeData>
#include <QScopedValueRollback>

MessageField::MessageField(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { contentsChanged(from, added); });
}

QString MessageField::message() const
{
    return segments::text(*document());
}

QMimeData* MessageField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(segments::text(*document(), cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

void MessageField::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        return;
    }
    QTextCursor cursor = textCursor();
    segments::insertText(cursor, source->text(), cursor.charFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MessageField::keyPressEvent(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (segments::stepOverBreaks(cursor, *event)) {
        setTextCursor(cursor);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MessageField::contentsChanged(int from, int added)
{
    if (m_tidying) {
        return;
    }
    if (m_changed.isNull()) {
        m_changed = QTextCursor(document());
        m_changed.setPosition(from);
        // After the change has run its course: the document must not change while it tells
        // of a change.
        QMetaObject::invokeMethod(this, &MessageField::tidy, Qt::QueuedConnection);
    }
    const int start = std::min(from, m_changed.selectionStart());
    const int end = std::min(std::max(from + added, m_changed.selectionEnd()),
                             document()->characterCount() - 1);
    m_changed.setPosition(start);
    m_changed.setPosition(end, QTextCursor::KeepAnchor);
}

void MessageField::tidy()
{
    if (m_changed.isNull()) {
        return;
    }
    const int from = m_changed.selectionStart();
    const int to = m_changed.selectionEnd();
    m_changed = QTextCursor();
    const QScopedValueRollback tidying(m_tidying, true);
    // Part of the edit that called for it, so one Undo takes back both.
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    segments::tidy(cursor, from, to);
    cursor.endEditBlock();
}
