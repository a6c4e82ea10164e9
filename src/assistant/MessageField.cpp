#include "assistant/MessageField.h"

#include <QKeyEvent>

MessageField::MessageField(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent), m_editor(*this)
{
}

QString MessageField::message() const
{
    return m_editor.plainText();
}

void MessageField::setPlainText(const QString& text)
{
    m_editor.setPlainText(text);
}

void MessageField::clear()
{
    m_editor.setPlainText(QString());
}

bool MessageField::isUndoAvailable() const
{
    return m_editor.canUndo();
}

bool MessageField::isRedoAvailable() const
{
    return m_editor.canRedo();
}

void MessageField::undo()
{
    m_editor.undo();
}

void MessageField::redo()
{
    m_editor.redo();
}

QMimeData* MessageField::createMimeDataFromSelection() const
{
    return m_editor.selection(false);
}

void MessageField::insertFromMimeData(const QMimeData* source)
{
    if (source) {
        m_editor.insert(*source);
    }
}

void MessageField::keyPressEvent(QKeyEvent* event)
{
    if (m_editor.keyPress(*event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
