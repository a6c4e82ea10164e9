/*
 * Turns a stored ingredients text into display lines. ParseIngredientsForPrint tries the editor's
 * reader first and falls back to the plain reader when that reports an error. Both paths build
 * each line with composeIngredientLine and keep it through addLine.
 */
#include "output/IngredientLines.h"

#include "base/DebugLog.h"
#include "store/IngredientsText.h"

using base::DebugLog;

namespace {

bool isEmptyList(const QString& text)
{
    // An empty text and "[]" both mean no ingredients and give no lines.
    return text.isEmpty() || text == QLatin1String("[]");
}

void addLine(QStringList& lines, const QString& line)
{
    // Ingredients whose line comes out empty are skipped rather than kept as blank lines. Each
    // line that is kept is logged.
    if (line.isEmpty()) {
        return;
    }
    lines.append(line);
    DebugLog(QStringLiteral("Added ingredient: ") + line);
}

} // namespace

QString ExtractValueFromPair(const QString& piece)
{
    // Only the first colon separates key from value. Later colons are removed, not kept. For
    // example, "quantity": "2" becomes "2".
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return {};
    }
    QString value = piece.mid(colon + 1);
    value.remove(QLatin1Char('"'));
    value.remove(QLatin1Char(':'));
    return value.trimmed();
}

QString composeIngredientLine(const QString& name, const QString& quantity, const QString& unit)
{
    // A quantity of "" or "0" shows only the name; otherwise ("flour", "2", "cups") gives "2 cups
    // flour", and an empty unit gives "2 flour".
    if (quantity.isEmpty() || quantity == QLatin1String("0")) {
        return name.trimmed();
    }
    QString line = quantity;
    if (!unit.isEmpty()) {
        line += QLatin1Char(' ') + unit;
    }
    line += QLatin1Char(' ') + name;
    return line.trimmed();
}

QStringList parsePlainIngredientLines(const QString& ingredientsText)
{
    QStringList lines;
    DebugLog(QStringLiteral("Parsing ingredients JSON for print: ") + ingredientsText);
    if (isEmptyList(ingredientsText)) {
        return lines;
    }

    QString text = ingredientsText;
    // All square brackets are removed, including any inside values, before the text is cut into
    // objects.
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (QString object : text.split(QStringLiteral("},{"))) {
        object.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        DebugLog(QStringLiteral("Processing object: ") + object);
        QString name, quantity, unit;
        for (const QString& rawPiece : object.split(QLatin1Char(','))) {
            const QString piece = rawPiece.trimmed();
            // Keys match without regard to case. A piece holding none of the three keys is
            // ignored, and a later piece with the same key overwrites an earlier one.
            if (piece.contains(QLatin1String("\"name\":"), Qt::CaseInsensitive)) {
                name = ExtractValueFromPair(piece);
            } else if (piece.contains(QLatin1String("\"quantity\":"), Qt::CaseInsensitive)) {
                quantity = ExtractValueFromPair(piece);
            } else if (piece.contains(QLatin1String("\"unit\":"), Qt::CaseInsensitive)) {
                unit = ExtractValueFromPair(piece);
            }
        }
        addLine(lines, composeIngredientLine(name, quantity, unit));
    }
    return lines;
}

QStringList ParseIngredientsForPrint(const QString& ingredientsText)
{
    // The editor's reader decodes escapes and keeps commas, colons and quotes in values;
    // text it cannot read still shows what the plain reader makes of it.
    const IngredientsReading reading = readIngredientsText(ingredientsText);
    if (reading.error) {
        return parsePlainIngredientLines(ingredientsText);
    }
    QStringList lines;
    DebugLog(QStringLiteral("Parsing ingredients JSON for print: ") + ingredientsText);
    for (qsizetype i = 0; i < reading.rows.size(); ++i) {
        // objects[i] is read alongside rows[i] only for the debug log; the line itself comes from
        // the decoded row.
        QString object = reading.objects[i].trimmed();
        object.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        DebugLog(QStringLiteral("Processing object: ") + object);
        const IngredientEntry& row = reading.rows[i];
        addLine(lines, composeIngredientLine(row.name.trimmed(), row.quantity.trimmed(),
                                             row.unit.trimmed()));
    }
    return lines;
}
