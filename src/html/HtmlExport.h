#pragma once

#include <QString>

// Writes the page text to the file as UTF-8, replacing the file only once the whole text
// is written, and tells the user the outcome. True when the file was saved.
bool SaveHTMLToFile(const QString& text, const QString& path);

// Saves the recipe as an HTML page the user picks, then opens it in the browser.
void exportRecipeHtml(qint64 recipeId, const QString& recipeName);
