/*
 * Draws paged report text on a ReportSurface around a running baseline y. Before each line,
 * CheckPageBreak puts the footer on the current page and starts a new page when the line would
 * pass maxY. Text is split into paragraphs at line ends, and each paragraph is wrapped word by
 * word to widths that the surface measures. A word wider than the line is cut at grapheme
 * boundaries, found by a doubling search and then a halving one. Ingredients become bulleted
 * lines, with their continuations indented under the text.
 */
#include "report/ReportFrame.h"

#include "base/Exceptions.h"
#include "output/IngredientLines.h"
#include "output/OutputText.h"
#include "report/ReportSurface.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {
// The footer's baseline sits 15 points below the bottom margin's edge, drawn at 10 points in grey.
constexpr qint64 kFooterBelowMargin = 15;
constexpr int kFooterFontSize = 10;
const QColor kFooterColor(128, 128, 128);
const QString kBullet = QStringLiteral("\u2022 ");

// Where the word's graphemes start, then its length.
std::vector<qsizetype> graphemeBounds(const QString& word)
{
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    // toNextBoundary gives -1 at the end, which stops the loop; for "ab" the bounds are 0, 1 and
    // 2.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bounds.push_back(next);
    }
    return bounds;
}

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
    // A line still fits when y plus kBreakThreshold equals maxY exactly.
    if (y + kBreakThreshold <= maxY) {
        return y;
    }
    PlaceFooterAtBottom(leftMargin, bottomMargin);
    m_g.NextPage();
    m_g.setDrawingColor(Qt::black);
    // Returns kPageTop, the first baseline on a new page, in place of y, so callers must carry on
    // from the returned value.
    return kPageTop;
}

void ReportFrame::PlaceFooterAtBottom(qint64 leftMargin, qint64 bottomMargin)
{
    // The caller's font size, weight and colour are saved and then restored, so the footer can be
    // drawn in the middle of text without changing what follows.
    const int size = m_g.FontSize();
    const bool bold = m_g.Bold();
    const QColor color = m_g.DrawingColor();
    m_g.setFontSize(kFooterFontSize);
    m_g.setBold(false);
    m_g.setDrawingColor(kFooterColor);
    // Measured from the page's foot: a 792-point page with a 72-point margin gives 792 - 72 + 15 =
    // 735.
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
        // A blank paragraph, even one made only of spaces, advances one line without drawing,
        // which keeps the gap between paragraphs.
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
    // Empty text and the text "[]" both count as no ingredients, and either draws one placeholder
    // line.
    if (text.isEmpty() || text == QLatin1String("[]")) {
        y = CheckPageBreak(y, maxY, leftMargin, bottomMargin);
        m_g.DrawText(QStringLiteral("No ingredients listed"), double(x), double(y));
        return y + kLineStep;
    }
    try {
        // Continuation lines start at the bullet's width, so a wrapped ingredient's later lines
        // line up with the text after the bullet.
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
        // Lines drawn before the failure stay, and the error line follows them.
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
    // Words split at every single space, so a run of spaces gives empty words, and these rejoin as
    // the extra spaces of the line.
    for (const QString& word : asOneLine(paragraph).split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (m_g.TextWidth(candidate) <= maxWidth) {
            current = candidate;
            continue;
        }
        // Measured before current is flushed. A word that is too wide alone goes to cutToWidth,
        // and so does any word that failed on an empty line, since it was the whole candidate.
        const bool wordFitsAlone = !current.isEmpty() && m_g.TextWidth(word) <= maxWidth;
        if (!current.isEmpty()) {
            lines << current;
        }
        // cutToWidth pushes every full piece onto lines and returns the last piece, which stays
        // current so the next word can join it.
        current = wordFitsAlone ? word : cutToWidth(word, maxWidth, lines);
    }
    if (!current.isEmpty()) {
        lines << current;
    }
    return lines;
}

// Each piece is the longest run of whole graphemes that fits, and at least one, so every
// word makes progress. A piece's search starts from the length of the one before, so a
// word costs time linear in its length, not in its length times its pieces.
QString ReportFrame::cutToWidth(const QString& word, double maxWidth, QStringList& lines) const
{
    const std::vector<qsizetype> bounds = graphemeBounds(word);
    const auto count = qsizetype(bounds.size()) - 1;
    qsizetype first = 0;
    qsizetype guess = 1;
    while (first < count) {
        const qsizetype last = lastFitting(word, bounds, first, guess, maxWidth);
        if (last == count) {
            break;
        }
        lines << word.mid(bounds[size_t(first)], bounds[size_t(last)] - bounds[size_t(first)]);
        // Example: a 10-grapheme word of which 4 fit gives pieces ending at 4 and 8, the later
        // searches starting from a guess of 4, and then returns the last 2.
        guess = last - first;
        first = last;
    }
    return word.mid(bounds[size_t(first)]);
}

// The end (in graphemes) of the longest piece from first that fits, at least first + 1:
// steps that double from the guess bracket the end, and halving the bracket finds it.
qsizetype ReportFrame::lastFitting(const QString& word, const std::vector<qsizetype>& bounds,
                                   qsizetype first, qsizetype guess, double maxWidth) const
{
    const auto count = qsizetype(bounds.size()) - 1;
    const auto fits = [&](qsizetype last) {
        const qsizetype start = bounds[size_t(first)];
        return m_g.TextWidth(word.mid(start, bounds[size_t(last)] - start)) <= maxWidth;
    };
    qsizetype good = first + 1; // taken even when it does not fit
    qsizetype bad = count + 1;  // past the end
    qsizetype probe = std::clamp(first + guess, good, count);
    qsizetype step = 1;
    if (fits(probe)) {
        good = probe;
        // Each step doubles and is taken from the newest good end; from 4 the probes run 5, 7, 11,
        // until one fails or the word's end fits.
        for (; good < count && bad > count; step *= 2) {
            probe = std::min(good + step, count);
            (fits(probe) ? good : bad) = probe;
        }
    } else {
        bad = probe;
        for (; bad - step > good && bad == probe; step *= 2) {
            probe = bad - step;
            (fits(probe) ? good : bad) = probe;
        }
    }
    // Bisection keeps good fitting and bad failing or past the end, so good ends as the longest
    // fit, or as first + 1 when nothing fits.
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}
