#pragma once

#include "kits/SpellChecker.h"
#include "platform/widgets/SpellMarks.h"

#include <QWidget>

class QLineEdit;

namespace platform {

// Spell checking in a one-line text field: a see-through layer over the field draws a red
// wavy line under each misspelt word while the field is editable, and the field's context
// menu offers replacements for them. The field's text is never touched but by a replacement.
class SpellLineMarks : public QWidget {
    Q_OBJECT
public:
    explicit SpellLineMarks(QLineEdit* field,
                            kits::SpellChecker& checker = kits::SpellChecker::shared());

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void recheck();
    void replace(const kits::WordSpan& span, const QString& word, const QString& replacement);

    QLineEdit* m_field;
    SpellMarks m_marks;
    QList<kits::WordSpan> m_marked; // in text order
};

} // namespace platform
