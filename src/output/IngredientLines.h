#pragma once

#include <QString>
#include <QStringList>

// The ingredient display lines of a stored ingredients text, one per ingredient, as every
// output shows them.
QStringList ParseIngredientsForPrint(const QString& ingredientsText);

// The plain reader: cuts at "},{" and commas and strips punctuation; reads any text.
QStringList parsePlainIngredientLines(const QString& ingredientsText);

// The value of one "key":value piece: the text after the first colon without quotes and
// colons, trimmed.
QString ExtractValueFromPair(const QString& piece);

// The display line of one ingredient (trimmed; may be empty).
QString composeIngredientLine(const QString& name, const QString& quantity, const QString& unit);
