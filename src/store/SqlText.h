#pragma once

#include <QString>
#include <QVariant>

// Doubles every single quote, for a value placed between single quotes in SQL text.
QString EscapeSQL(const QString& value);

// The value as an SQL literal: NULL for a null value, else its text between single quotes.
QString sqlLiteral(const QVariant& value);

// The value without U+0000, which would cut SQL text short. Writes one debug line naming
// `source` when it dropped any.
QString withoutNul(const QString& value, const QString& source);

// True for text SQL may take unquoted as a number: -?[0-9]+(\.[0-9]+)?
bool IsNumeric(const QString& text);
