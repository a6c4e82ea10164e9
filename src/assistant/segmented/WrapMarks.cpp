/*
 * Writes text into a document so that each word longer than kLongestWrappedWord gets a zero-width
 * space after every grapheme, and maps between the document's characters and the text without
 * those breaks. insert cuts the text at line-break opportunities with longWordsOf, writes the
 * ordinary spans in the format stripped of kHoldsBreaks, and hands each long word to insertWord.
 * insertWord flags the runs that carry breaks and puts the word's own zero-width spaces in
 * unflagged runs. textOf, count and offsetOf walk the stored fragments and treat only the flagged
 * runs' zero-width spaces as breaks, so the flag property is the one rule every function here
 * shares.
 */
#include "assistant/segmented/WrapMarks.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFragment>

#include <vector>

namespace wrapmarks {

namespace {
// A text no longer than this cannot hold a longer word, so longWordsOf returns at once for it and
// insert writes it as one plain run.
constexpr qsizetype kLongestWrappedWord = 1000;
const QChar kBreak(0x200B);
// The runs that hold breaks carry this property, so that a zero-width space of the text itself
// (inserted without it) is told apart from them.
constexpr int kHoldsBreaks = QTextFormat::UserProperty + 1;

using Span = std::pair<qsizetype, qsizetype>;

// The words of the text that are too long to wrap at their ends.
std::vector<Span> longWordsOf(QStringView text)
{
    std::vector<Span> words;
    if (text.size() <= kLongestWrappedWord) {
        return words;
    }
    // Spans run between line-break opportunities, so a span includes any spaces that trail its
    // word.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype from = 0;
    // toNextBoundary gives -1 once no boundary is left, which ends the loop; a span from 200 to
    // 1500 is 1300 units long and is kept, while one from 0 to 200 is not.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at - from > kLongestWrappedWord) {
            words.emplace_back(from, at);
        }
        from = at;
    }
    return words;
}

// The characters with a break after each but the last.
QString withBreaks(QStringView text)
{
    QString marked;
    // One break per grapheme at most, so twice the code units is always enough room.
    marked.reserve(text.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype from = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        marked += text.sliced(from, at - from);
        // No break follows the last grapheme, so the word still ends where it did and wraps at its
        // end like other words.
        if (at < text.size()) {
            marked += kBreak;
        }
        from = at;
    }
    return marked;
}

// A long word with breaks, in a run that says it holds them; the word's own zero-width spaces
// go in as runs of their own without that property.
void insertWord(QTextCursor& cursor, QStringView word, const QTextCharFormat& format)
{
    QTextCharFormat marked = format;
    marked.setProperty(kHoldsBreaks, true);
    // A word with no zero-width space of its own gives own = -1, so end is its size and from
    // becomes size + 1, which stops the loop.
    for (qsizetype from = 0; from < word.size();) {
        const qsizetype own = word.indexOf(kBreak, from);
        const qsizetype end = own < 0 ? word.size() : own;
        if (end > from) {
            cursor.insertText(withBreaks(word.sliced(from, end - from)), marked);
        }
        if (own >= 0) {
            // The word's own zero-width space goes in with the unflagged format, so textOf and
            // count keep it as text.
            cursor.insertText(QString(kBreak), format);
        }
        from = end + 1;
    }
}
} // namespace

void insert(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    // Stripping the flag first keeps a caller's format that already carries it from marking
    // ordinary text as holding breaks.
    const QTextCharFormat plain = withoutBreaks(format);
    qsizetype at = 0;
    for (const auto& [start, end] : longWordsOf(text)) {
        if (start > at) {
            cursor.insertText(text.sliced(at, start - at).toString(), plain);
        }
        insertWord(cursor, text.sliced(start, end - start), plain);
        at = end;
    }
    if (at < text.size()) {
        cursor.insertText(text.sliced(at).toString(), plain);
    }
}

QTextCharFormat withoutBreaks(QTextCharFormat format)
{
    format.clearProperty(kHoldsBreaks);
    return format;
}

QString textOf(const QTextFragment& run, int from, int to)
{
    // from and to are document positions; subtracting the run's start turns them into offsets in
    // the run's own text.
    QString text = run.text().mid(from - run.position(), to - from);
    if (run.charFormat().hasProperty(kHoldsBreaks)) {
        text.remove(kBreak);
    }
    return text;
}

int count(const QTextBlock& block, int from, int to)
{
    int breaks = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        if (!run.charFormat().hasProperty(kHoldsBreaks)) {
            continue;
        }
        // The asked range is clipped to each flagged run, and only runs it overlaps add to the
        // count.
        const int start = std::max(from, run.position());
        const int end = std::min(to, run.position() + run.length());
        if (start < end) {
            breaks += int(
                QStringView(run.text()).sliced(start - run.position(), end - start).count(kBreak));
        }
    }
    return breaks;
}

int offsetOf(const QTextBlock& block, int index)
{
    int seen = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        const int start = run.position() - block.position();
        if (!run.charFormat().hasProperty(kHoldsBreaks)) {
            // In an unflagged run every code unit is text, so the index maps straight to an offset
            // without scanning it.
            if (index < seen + run.length()) {
                return start + index - seen;
            }
            seen += run.length();
            continue;
        }
        const QString text = run.text();
        for (int i = 0; i < text.size(); ++i) {
            // seen advances only on non-break characters, so index counts text alone while i
            // counts stored units.
            if (text[i] != kBreak && seen++ == index) {
                return start + i;
            }
        }
    }
    // An index past the text gives the offset just before the paragraph end.
    return block.length() - 1;
}

} // namespace wrapmarks
