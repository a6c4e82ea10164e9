#pragma once

#include <QString>

class QPrinter;

// Prints the recipe's report on the printer the user picks in the printer dialog.
void printRecipeReport(qint64 recipeId);
// The same on a given printer (its dialog still runs first).
void printRecipeReport(qint64 recipeId, QPrinter& printer);

// Saves the recipe's report as a PDF file the user picks, then shows it in PdfWindow.
void exportRecipePdf(qint64 recipeId, const QString& recipeName);
