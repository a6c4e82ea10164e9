#pragma once

#include "kits/SpellChecker.h"
#include "platform/widgets/SpellMarks.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextEdit;

namespace platform {

// Spell checking in a multi-line text control: misspelt words get a red wavy underline while
// the control is editable, and its context menu offers replacements for them. Only the
// look changes, never the text; an edit re-checks only the paragraphs it touched.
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

    QAbstractScrollArea* m_area;
    SpellMarks m_marks;
    QTextCharFormat m_misspelt;
};

} // namespace platform
