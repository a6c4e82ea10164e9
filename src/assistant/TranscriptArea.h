#pragma once

#include <QTextEdit>

// The transcript's text area: a copy or a drag takes the words without the invisible breaks
// that let over-long words wrap, and what the user types or pastes into such a word stays.
class TranscriptArea : public QTextEdit {
    Q_OBJECT
public:
    explicit TranscriptArea(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
