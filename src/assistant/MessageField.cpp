/*
 * Creates the field with its starting text and reads the text back through m_editor.
 */
#include "assistant/MessageField.h"

MessageField::MessageField(const QString& text, QWidget* parent)
    : SegmentedArea<QPlainTextEdit>(parent, false)
{
    setPlainText(text);
}

QString MessageField::message() const
{
    return m_editor.plainText();
}
