/*
 * Helpers for tests that read a QTextDocument whose blocks may split one paragraph into segments
 * and may hold zero-width spaces (U+200B). viewPosition and shownText walk the blocks in order,
 * add no paragraph break where segments::continuesParagraph joins a block to the one before, and
 * skip zero-width spaces, so their positions and text match the plain text. prose builds long
 * input, and difference reports where two long strings part.
 */
#include "SegmentedTexts.h"

#include "assistant/segmented/ParagraphSegments.h"

#include <QTextBlock>
#include <QTextDocument>

namespace segmentedtexts {

QString prose(qsizetype length)
{
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("Brown the onions slowly in butter. ");
    }
    return text.left(length);
}

int viewPosition(const QTextDocument& view, int textPosition)
{
    int text = 0;
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        const QString characters = block.text();
        const qsizetype length = characters.size() - characters.count(QChar(0x200B));
        const bool joined = segments::continuesParagraph(block.next());
        if (textPosition <= text + length) {
            int at = 0;
            for (int seen = 0; seen < textPosition - text; ++at) {
                seen += characters[at] == QChar(0x200B) ? 0 : 1;
            }
            return block.position() + at;
        }
        // The extra 1 stands for the paragraph break, which is left out when the next block
        // continues this paragraph.
        text += int(length) + (joined ? 0 : 1);
    }
    // A position past the text maps to the document's last place.
    return view.characterCount() - 1;
}

QString shownText(const QTextDocument& view, int to)
{
    QString text;
    for (QTextBlock block = view.begin(); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block != view.begin() && !segments::continuesParagraph(block)) {
            text += u'\n';
        }
        // The last block reached is cut at `to`, so only [0, to) is taken.
        text += block.text().left(to - block.position());
    }
    // Line separators inside a block read as ordinary newlines.
    return text.remove(QChar(0x200B)).replace(QChar::LineSeparator, u'\n');
}

std::string difference(const QString& text, const QString& expected)
{
    // at ends as the length of the common prefix, and up to 20 characters of each string from
    // there are shown.
    qsizetype at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at]) {
        ++at;
    }
    return QStringLiteral("%1 characters where %2 are expected, apart from %3: \"%4\" for \"%5\"")
        .arg(text.size())
        .arg(expected.size())
        .arg(at)
        .arg(text.mid(at, 20), expected.mid(at, 20))
        .toStdString();
}

} // namespace segmentedtexts
