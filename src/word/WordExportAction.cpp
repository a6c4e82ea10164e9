/*
 * Exports one recipe as a .docx file: runFileOutput gets the load-failure message, the error
 * prefix, the file type and extension, and a writer that builds the document at the chosen path.
 */
#include "word/WordExportAction.h"

#include "app/FileTypeGroup1.h"
#include "output/FooterDate.h"
#include "output/OutputSteps.h"
#include "word/WordRecipeDocument.h"

void exportRecipeWord(qint64 recipeId, const QString& recipeName)
{
    const FileOutput word{QStringLiteral("Could not load recipe data for Word document creation."),
                          QStringLiteral("Error creating Word document: "), FileTypeGroup1::Word(),
                          QStringLiteral(".docx")};
    runFileOutput(recipeId, recipeName, word,
                  [](const RecipePrintRecord& record, const QString& path) {
                      CreateWordDocument(record, path, currentFooterDate);
                  });
}
