#pragma once

#include "assistant/SegmentedEditor.h"

#include <QPlainTextEdit>

// The message field of the conversation window. It draws a paragraph too long to lay out on
// every key in segments and keeps the text itself apart (SegmentedEditor.h): whatever leaves the
// field, the message sent, a copy or a drag, holds the text as it was typed or pasted, and keys,
// Undo and Redo act on it as in a plain editor.
class MessageField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MessageField(const QString& text, QWidget* parent = nullptr);

    // The whole text: line ends as "\n", no-break spaces kept.
    QString message() const;
    void setPlainText(const QString& text);
    void clear();

    Q_INVOKABLE bool isUndoAvailable() const;
    Q_INVOKABLE bool isRedoAvailable() const;

public slots:
    void undo();
    void redo();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SegmentedEditor m_editor;
};
