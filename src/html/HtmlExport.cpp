/*
 * Saves a recipe as an HTML page. exportRecipeHtml gives runFileOutput the messages, file type and
 * suffix of the HTML output, together with a callback. The callback renders the record with
 * GenerateRecipeHTML, saves the text through SaveHTMLToFile and opens the page only after a
 * successful save.
 */
#include "html/HtmlExport.h"

#include "app/FileTypeGroup1.h"
#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "html/RecipeHTML.h"
#include "output/OutputSteps.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QUrl>

using platform::Dialogs;

bool SaveHTMLToFile(const QString& text, const QString& path)
{
    try {
        // Only IOException is caught; it is shown to the user and turns into false.
        base::saveAtomically(path, text.toUtf8());
        Dialogs::instance().messageBox(QStringLiteral("HTML file saved successfully: \n") +
                                       QFileInfo(path).fileName());
        return true;
    } catch (const base::IOException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error saving HTML file: ") + e.Message);
        return false;
    }
}

void exportRecipeHtml(qint64 recipeId, const QString& recipeName)
{
    const FileOutput html{QStringLiteral("Could not load recipe data for HTML creation."),
                          QStringLiteral("Error creating HTML: "), FileTypeGroup1::Html(),
                          QStringLiteral(".html")};
    runFileOutput(recipeId, recipeName, html,
                  [](const RecipePrintRecord& record, const QString& path) {
                      // Only a page that was saved is opened; a failed save must not show an
                      // older file of that name.
                      if (SaveHTMLToFile(GenerateRecipeHTML(record), path)) {
                          Dialogs::instance().openUrl(QUrl::fromLocalFile(path));
                      }
                  });
}
