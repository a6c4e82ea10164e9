#pragma once

#include <QTextEdit>

// The transcript's text area: a copy or a drag takes the words without the invisible breaks
// that let over-long words wrap.
class TranscriptArea : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
