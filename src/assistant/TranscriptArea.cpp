#include "assistant/TranscriptArea.h"

#include <QKeyEvent>

TranscriptArea::TranscriptArea(QWidget* parent) : QTextEdit(parent), m_editor(*this, true) {}

void TranscriptArea::rewrite(const std::function<void(QTextCursor&)>& write)
{
    m_editor.rewrite(write);
}

void TranscriptArea::setPlainText(const QString& text)
{
    m_editor.setPlainText(text);
}

void TranscriptArea::clear()
{
    m_editor.setPlainText(QString());
}

bool TranscriptArea::isUndoAvailable() const
{
    return m_editor.canUndo();
}

bool TranscriptArea::isRedoAvailable() const
{
    return m_editor.canRedo();
}

void TranscriptArea::undo()
{
    m_editor.undo();
}

void TranscriptArea::redo()
{
    m_editor.redo();
}

QMimeData* TranscriptArea::createMimeDataFromSelection() const
{
    return m_editor.selection(true);
}

void TranscriptArea::insertFromMimeData(const QMimeData* source)
{
    if (source) {
        m_editor.insert(*source);
    }
}

void TranscriptArea::keyPressEvent(QKeyEvent* event)
{
    if (m_editor.keyPress(*event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
