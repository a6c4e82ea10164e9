#pragma once

#include "assistant/SegmentedEditor.h"

#include <QTextEdit>

// The transcript's text area. It draws long paragraphs in segments and words too long to wrap
// with invisible breaks, and keeps the text itself apart (SegmentedEditor.h): a copy, a drag or
// a save takes the text as it came, and keys, Undo and Redo act on it as in a plain editor.
class TranscriptArea : public QTextEdit {
    Q_OBJECT
public:
    explicit TranscriptArea(QWidget* parent = nullptr);

    // The transcript without what the area adds to draw it.
    const QTextDocument& text() const { return m_editor.text(); }
    // Writes the transcript anew (SegmentedEditor::rewrite).
    void rewrite(const std::function<void(QTextCursor&)>& write);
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
