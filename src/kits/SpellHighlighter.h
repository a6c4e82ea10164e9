#pragma once

#include "kits/SpellChecker.h"
#include "kits/SpellMarks.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextEdit;

namespace kits {

// Spell checking in a multi-line text control: misspelt words get a red wavy underline while
// the control is editable, and its context menu offers replacements for them. Only the
// look changes, never the text; an edit re-checks only the paragraphs it touched.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SpellHighlighter(QPlainTextEdit* area, SpellChecker& checker = SpellChecker::shared());
    explicit SpellHighlighter(QTextEdit* area, SpellChecker& checker = SpellChecker::shared());

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpellHighlighter(QAbstractScrollArea* area, QTextDocument* document, SpellChecker& checker);

    void contentsChanged();
    void cursorMoved();
    void recheck(const std::optional<WordSpan>& word);
    bool popUpMenu(const QPoint& at, const QPoint& globalPos);
    void replace(const WordSpan& span, const QString& word, const QString& replacement);
    bool editable() const;

    QAbstractScrollArea* m_area;
    SpellMarks m_marks;
    QTextCharFormat m_misspelt;
};

} // namespace kits
