/*
 * Turns a QTextDocument into an RTF byte string. writeRtf walks each block and its fragments, and
 * runText writes each fragment's formatting from scratch followed by its escaped text. Colours go
 * into a ColourTable as they are met, so the colour table, and the header that holds it, can only
 * be put together after the whole body is built.
 */
#include "kits/RtfWriter.h"

#include <QFontInfo>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace kits {

namespace {

QByteArray escapedText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit == QChar::LineSeparator) {
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x80) {
            out += char(unit);
        } else if (unit >= 0x80) {
            // RTF numbers are signed 16-bit; characters beyond the BMP go as their two halves.
            out += "\\u" + QByteArray::number(int(qint16(unit))) + ' ';
        }
    }
    return out;
}

// When several flags are set, centre wins over right and right wins over justify; anything else is
// left-aligned.
QByteArray alignment(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter) {
        return "\\qc";
    }
    if (align & Qt::AlignRight) {
        return "\\qr";
    }
    if (align & Qt::AlignJustify) {
        return "\\qj";
    }
    return "\\ql";
}

// Half-points, as RTF counts font sizes.
int halfPoints(const QFont& font)
{
    if (font.pointSizeF() > 0) {
        return int(std::lround(font.pointSizeF() * 2));
    }
    // A font sized only in pixels is taken at 96 pixels to the inch: 16 px gives 12 pt, which is
    // 24 half-points.
    return int(std::lround(QFontInfo(font).pixelSize() * 72.0 / 96.0 * 2));
}

// Colours in the order they are first used; a repeated colour reuses its entry.
class ColourTable {
public:
    int indexOf(const QColor& colour)
    {
        const QRgb rgb = colour.rgb();
        qsizetype index = m_colours.indexOf(rgb);
        if (index < 0) {
            m_colours.append(rgb);
            index = m_colours.size() - 1;
        }
        return int(index) + 1; // entry 0 is the reader's default colour
    }

    QByteArray text() const
    {
        // The lone semicolon right after \colortbl is the empty entry 0.
        QByteArray out = "{\\colortbl;";
        for (const QRgb rgb : m_colours) {
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                   QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                   ';';
        }
        return out + '}';
    }

private:
    QList<QRgb> m_colours;
};

QByteArray runText(const QTextFragment& fragment, const QFont& documentFont, ColourTable& colours)
{
    const QTextCharFormat format = fragment.charFormat();
    const QFont font = format.font().resolve(documentFont);
    // A format with no foreground brush is written as black, so every run has a \cf index.
    const QColor colour = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black)
                                                                     : format.foreground().color();
    QByteArray out = "\\f0\\fs" + QByteArray::number(halfPoints(font));
    // Each property is set or cleared explicitly, since RTF formatting otherwise carries over from
    // the previous run.
    out += font.bold() ? "\\b" : "\\b0";
    out += font.italic() ? "\\i" : "\\i0";
    out += font.underline() ? "\\ul" : "\\ulnone";
    out += "\\cf" + QByteArray::number(colours.indexOf(colour)) + ' ';
    return out + escapedText(fragment.text());
}

} // namespace

QByteArray writeRtf(const QTextDocument& document)
{
    ColourTable colours;
    QByteArray body;
    if (!document.isEmpty()) {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Some readers (pandoc) go back to one fallback character at each \pard.
            body += "\\pard\\uc0" + alignment(block.blockFormat().alignment());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                body += runText(it.fragment(), document.defaultFont(), colours);
            }
            // There is no \par after the last block, so the output does not end with an extra
            // empty paragraph.
            if (block.next().isValid()) {
                body += "\\par\n";
            }
        }
    }
    const QByteArray family = escapedText(QFontInfo(document.defaultFont()).family());
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc0{\\fonttbl{\\f0\\fnil " + family + ";}}" +
           colours.text() + '\n' + body + '}';
}

} // namespace kits
