#pragma once

#include <QString>

// The MS Word button's export: reads the recipe, asks where to save it as a .docx named
// after recipeName and writes the document there. Tells the user every outcome itself.
void exportRecipeWord(qint64 recipeId, const QString& recipeName);
