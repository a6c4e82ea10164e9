#include "report/ReportFrame.h"

#include "base/Exceptions.h"
#include "output/IngredientLines.h"
#include "output/OutputText.h"
#include "report/ReportSurface.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {
constexpr qint64 kPageTop = 72;
constexpr qint64 kBreakThreshold = 40;
constexpr qint64 kFooterBelowMargin = 15;
constexpr int kFooterFontSize = 10;
const QColor kFooterColor(128, 128, 128);
const QString kBullet = QStringLiteral("\u2022 ");

// Paragraphs end at line ends and at the Unicode line and paragraph separators.
QStringList paragraphsOf(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("[\n\u2028\u2029]"));
    return NormalizeLineEndings(text).split(separator);
}
} // namespace

ReportFrame::ReportFrame(ReportSurface& g, FooterClock clock) : m_g(g), m_clock(std::move(clock)) {}

qint64 ReportFrame::CheckPageBreak(qint64 y, qint64 maxY, qint64 leftMargin, qint64 bottomMargin)
{
    if (y + kBreakThreshold <= maxY) {
        return y;
    }
    PlaceFooterAtBottom(leftMargin, bottomMargin);
    m_g.NextPage();
    m_g.setDrawingColor(Qt::black);
    return kPageTop;
}

void ReportFrame::PlaceFooterAtBottom(qint64 leftMargin, qint64 bottomMargin)
{
    const int size = m_g.FontSize();
    const bool bold = m_g.Bold();
    const QColor color = m_g.DrawingColor();
    m_g.setFontSize(kFooterFontSize);
    m_g.setBold(false);
    m_g.setDrawingColor(kFooterColor);
    const auto baseline = qint64(m_g.Height() - double(bottomMargin) + double(kFooterBelowMargin));
    m_g.DrawText(QStringLiteral("Created with Pantrelle - ") + m_clock(), double(leftMargin),
                 double(baseline));
    m_g.setFontSize(size);
    m_g.setBold(bold);
    m_g.setDrawingColor(color);
}

qint64 ReportFrame::DrawWrappedTextWithPagination(const QString& text, qint64 x, qint64 y,
                                                  qint64 maxWidth, qint64 maxY, qint64 leftMargin,
                                                  qint64 bottomMargin)
{
    // Empty text is no paragraph: it must not start a page that would hold only a footer.
    if (text.isEmpty()) {
        return y;
    }
    for (const QString& paragraph : paragraphsOf(text)) {
        y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
        if (paragraph.trimmed().isEmpty()) {
            y += kLineStep;
            continue;
        }
        y = DrawLines(wrapParagraph(paragraph, double(maxWidth)), x, y, kLineStep, maxY, leftMargin,
                      bottomMargin);
    }
    return y;
}

qint64 ReportFrame::DrawLines(const QStringList& lines, qint64 x, qint64 y, qint64 step,
                              qint64 maxY, qint64 leftMargin, qint64 bottomMargin)
{
    for (const QString& line : lines) {
        y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
        m_g.DrawText(line, double(x), double(y));
        y += step;
    }
    return y;
}

qint64 ReportFrame::DrawIngredientsListWithPagination(const QString& text, qint64 x, qint64 y,
                                                      qint64 maxWidth, qint64 maxY,
                                                      qint64 leftMargin, qint64 bottomMargin)
{
    if (text.isEmpty() || text == QLatin1String("[]")) {
        y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
        m_g.DrawText(QStringLiteral("No ingredients listed"), double(x), double(y));
        return y + kLineStep;
    }
    try {
        const double indent = m_g.TextWidth(kBullet);
        for (const QString& line : ParseIngredientsForPrint(text)) {
            const QStringList pieces = wrapParagraph(line, double(maxWidth) - indent);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
                if (i == 0) {
                    m_g.DrawText(kBullet + pieces[i], double(x), double(y));
                } else {
                    m_g.DrawText(pieces[i], double(x) + indent, double(y));
                }
                y += kLineStep;
            }
        }
    } catch (const base::RuntimeException&) {
        y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
        m_g.DrawText(QStringLiteral("Error reading ingredients"), double(x), double(y));
        y += kLineStep;
    }
    return y;
}

QString ReportFrame::asOneLine(const QString& value)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    return QString(value).replace(lineBreak, QStringLiteral(" "));
}

QStringList ReportFrame::wrapParagraph(const QString& paragraph, double maxWidth) const
{
    QStringList lines;
    QString current;
    for (const QString& word : asOneLine(paragraph).split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (m_g.TextWidth(candidate) <= maxWidth) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty()) {
            lines << current;
        }
        current = word;
        // Each piece takes at least one character, however narrow the width.
        while (!current.isEmpty() && m_g.TextWidth(current) > maxWidth) {
            const QString piece = longestFittingPrefix(current, maxWidth);
            lines << piece;
            current = current.mid(piece.size());
        }
    }
    if (!current.isEmpty()) {
        lines << current;
    }
    return lines;
}

// At least one character (grapheme), so every word makes progress.
QString ReportFrame::longestFittingPrefix(const QString& word, double maxWidth) const
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype fits = graphemes.toNextBoundary();
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next < word.size();
         next = graphemes.toNextBoundary()) {
        if (m_g.TextWidth(word.left(next)) > maxWidth) {
            break;
        }
        fits = next;
    }
    return word.left(fits);
}
