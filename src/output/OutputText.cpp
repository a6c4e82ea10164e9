#include "output/OutputText.h"

#include <QTextBoundaryFinder>
#include <utility>

QString NormalizeLineEndings(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString GetValueOrDefault(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("Not specified") : value;
}

QString SanitizeFileName(const QString& name)
{
    QString result = name;
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) {
        result.replace(c, QLatin1Char('-'));
    }
    return result;
}

namespace {
// File systems on Linux allow this many bytes in one name.
constexpr qsizetype kFileNameBytes = 255;

// Bytes of the character at i in UTF-8, and its length in UTF-16 units. A lone surrogate
// counts as the replacement character it becomes.
std::pair<qsizetype, qsizetype> utf8Character(const QString& text, qsizetype i)
{
    const char16_t unit = text.at(i).unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return {4, 2};
    }
    return {unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3, 1};
}

// The longest start of the text within that many UTF-8 bytes that ends between two
// graphemes, or between two characters where a single grapheme is already too long.
QString leftInUtf8(const QString& text, qsizetype bytes)
{
    qsizetype end = 0;
    for (qsizetype used = 0; end < text.size();) {
        const auto [size, units] = utf8Character(text, end);
        if (used + size > bytes) {
            break;
        }
        used += size;
        end += units;
    }
    if (end < text.size()) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(end);
        if (!graphemes.isAtBoundary() && graphemes.toPreviousBoundary() > 0) {
            end = graphemes.position();
        }
    }
    return text.left(end);
}
} // namespace

QString offeredFileName(const QString& recipeName, const QString& ending)
{
    const qsizetype room = kFileNameBytes - ending.toUtf8().size();
    return leftInUtf8(SanitizeFileName(recipeName), room) + ending;
}
