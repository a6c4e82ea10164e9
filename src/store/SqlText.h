#pragma once

#include <QString>
#include <QVariant>

// Doubles every single quote, for a value placed between single quotes in SQL text. A value
// holding U+0000, which no SQL literal can hold, becomes '||replace(replace('…','\0',char(0)),
// '\1','\')||' with each U+0000 written as \0 and each backslash as \1: the quoted value
// stays one expression of the same depth however many it holds.
QString EscapeSQL(const QString& value);

// The value as an SQL literal: NULL for a null value, else its text between single quotes.
QString sqlLiteral(const QVariant& value);

// The value without U+0000, which no value the user types, imports or is shown brings into
// the database. Writes one debug line naming `source` when it dropped any.
QString withoutNul(const QString& value, const QString& source);
// The debug line of a U+0000 dropped from `source`, for a caller that drops it itself.
void logDroppedNul(const QString& source);

// True for text SQL may take unquoted as a number: -?[0-9]+(\.[0-9]+)?
bool IsNumeric(const QString& text);
