#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

// The message field of the conversation window. A paragraph too long to lay out on every key
// is kept in segments (ParagraphSegments.h); whatever leaves the field, the message sent, a
// copy or a drag, holds the text as it was typed or pasted, and a key that moves over or
// deletes one character never stops at a break between segments.
class MessageField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MessageField(const QString& text, QWidget* parent = nullptr);

    // The whole text: line ends as "\n", no-break spaces kept.
    QString message() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void contentsChanged(int from, int added);
    void tidy();

    // What changed since the last tidying; null when nothing did.
    QTextCursor m_changed;
    bool m_tidying = false;
};
