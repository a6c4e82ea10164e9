#pragma once

#include <QList>
#include <QStringView>
#include <optional>

namespace kits {

// Where a word lies in a text: from its first character up to, not including, `end`.
struct WordSpan {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    bool contains(qsizetype position) const { return start <= position && position <= end; }
    bool operator==(const WordSpan&) const = default;
};

// The words worth a spell check: runs of letters, apostrophes allowed between letters. A run
// that holds a digit (a number, "2nd", "350F") is left out whole.
QList<WordSpan> checkableWords(QStringView text);

// The checkable word that `position` lies in or touches at either end.
std::optional<WordSpan> checkableWordAt(QStringView text, qsizetype position);

} // namespace kits
