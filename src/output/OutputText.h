#pragma once

#include <QString>

// Small text rules every recipe output shares.

// Every CR LF, then every lone CR, becomes LF.
QString NormalizeLineEndings(const QString& text);

// "Not specified" for the empty text; anything else unchanged.
QString GetValueOrDefault(const QString& value);

// The recipe name with each of / \ : * ? " < > | replaced by "-", for default file names.
QString SanitizeFileName(const QString& name);
