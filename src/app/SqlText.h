#pragma once

#include <QString>

// Doubles every single quote, for a value placed between single quotes in SQL text.
QString EscapeSQL(const QString& value);

// True for text SQL may take unquoted as a number: -?[0-9]+(\.[0-9]+)?
bool IsNumeric(const QString& text);
