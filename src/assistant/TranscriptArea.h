#pragma once

#include <QTextEdit>

// The transcript's text area: a copy or a drag takes the words without the invisible breaks
// that let over-long words wrap and without the breaks between segments of a long paragraph;
// keys step over those breaks as over no character; and what the user types or pastes into
// such a word stays, zero-width spaces included. Selecting never changes a break.
class TranscriptArea : public QTextEdit {
    Q_OBJECT
public:
    explicit TranscriptArea(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ownFormatAtCaret();
};
