#pragma once

#include "assistant/segmented/SegmentedArea.h"

#include <QPlainTextEdit>

// The message field of the conversation window. It draws a paragraph too long to lay out on
// every key in segments and keeps the text itself apart (SegmentedArea.h): whatever leaves the
// field, the message sent, a copy or a drag, holds the text as it was typed or pasted.
class MessageField : public SegmentedArea<QPlainTextEdit> {
    Q_OBJECT
public slots:
    // Qt's slots of these names act on the area's document, which keeps no history. Called by
    // name, through a connection or QMetaObject::invokeMethod, these act on the text instead.
    void undo() override { SegmentedArea::undo(); }
    void redo() override { SegmentedArea::redo(); }
    void clear() { SegmentedArea::clear(); }
    void setPlainText(const QString& text) { SegmentedArea::setPlainText(text); }

public:
    explicit MessageField(const QString& text, QWidget* parent = nullptr);

    // The whole text: line ends as "\n", no-break spaces kept.
    QString message() const;
};
