#pragma once

#include <QString>

// Small text rules every recipe output shares.

// Every CR LF, then every lone CR, becomes LF.
QString NormalizeLineEndings(const QString& text);

// "Not specified" for the empty text; anything else unchanged.
QString GetValueOrDefault(const QString& value);

// The recipe name with each of / \ : * ? " < > | replaced by "-", for default file names.
QString SanitizeFileName(const QString& name);

// The file name a save dialog offers for a recipe: the sanitized name and the ending
// (".pdf", "_Recipe.sqlite"). A name too long for the 255 bytes (UTF-8) a file name may hold
// is cut, between characters the user sees, so that the ending still fits.
QString offeredFileName(const QString& recipeName, const QString& ending);
