#pragma once

#include "kits/SpellChecker.h"
#include "platform/widgets/SpellMarks.h"

#include <QSyntaxHighlighter>

class QAbstractScrollArea;
class QPainter;
class QPlainTextEdit;
class QTextBlock;
class QTextLine;
class QTextEdit;

namespace platform {

// Spell checking in a multi-line text control: misspelt words get the red wave of the
// one-line fields while the control is editable, and its context menu offers replacements for them.
// Only the look changes, never the text; an edit re-checks only the paragraphs it touched.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SpellHighlighter(QPlainTextEdit* area,
                              kits::SpellChecker& checker = kits::SpellChecker::shared());
    explicit SpellHighlighter(QTextEdit* area,
                              kits::SpellChecker& checker = kits::SpellChecker::shared());

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpellHighlighter(QAbstractScrollArea* area, QTextDocument* document,
                     kits::SpellChecker& checker);

    void contentsChanged();
    void cursorMoved();
    void recheck(const std::optional<kits::WordSpan>& word);
    bool popUpMenu(const QPoint& at, const QPoint& globalPos);
    void replace(const kits::WordSpan& span, const QString& word, const QString& replacement);
    bool editable() const;
    void paintMarks();
    void paintMarks(QPainter& painter, const QTextBlock& block, const QList<kits::WordSpan>& words,
                    const kits::WordSpan& visible);
    void paintWave(QPainter& painter, const QTextBlock& block, const QTextLine& line,
                   const kits::WordSpan& word);

    QAbstractScrollArea* m_area;
    SpellMarks m_marks;
    QWidget* m_overlay;
};

} // namespace platform
