/*
 * Finds the word spans a spell check should see; checkableWordAt scans them to find the one at a
 * cursor position.
 */
#include "kits/SpellWords.h"

namespace kits {

namespace {
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}
} // namespace

QList<WordSpan> checkableWords(QStringView text)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        // An apostrophe stays in the word only when a word character follows it: in "dogs' don't"
        // the spans are "dogs" and "don't".
        while (i < text.size()) {
            if (isWordCharacter(text[i])) {
                digit = digit || text[i].isNumber();
            } else if (!isApostrophe(text[i]) || i + 1 == text.size() ||
                       !isWordCharacter(text[i + 1])) {
                break;
            }
            ++i;
        }
        if (!digit) {
            words.append({start, i});
        }
    }
    return words;
}

std::optional<WordSpan> checkableWordAt(QStringView text, qsizetype position)
{
    for (const WordSpan& word : checkableWords(text)) {
        // The end is inclusive here: in "cat dog", position 3 touches "cat", which is found first.
        if (word.contains(position)) {
            return word;
        }
    }
    return std::nullopt;
}

} // namespace kits
