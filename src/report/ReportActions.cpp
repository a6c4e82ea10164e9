#include "report/ReportActions.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "output/OutputSteps.h"
#include "platform/Dialogs.h"
#include "report/PainterSurface.h"
#include "report/PdfWindow.h"
#include "report/RecipePdf.h"
#include "report/RecipeReport.h"

#include <QBuffer>
#include <QPainter>
#include <QPrinter>

using base::RuntimeException;
using platform::Dialogs;

namespace {

void message(const QString& text)
{
    Dialogs::instance().messageBox(text);
}

// False when the user cancelled or the dialog failed (the failure already told).
bool choosePrinter(QPrinter& printer)
{
    try {
        return Dialogs::instance().printerDialog(printer);
    } catch (const RuntimeException& e) {
        message(QStringLiteral("Could not access printer: ") + e.Message);
        return false;
    }
}

void writePdfAtomically(const QString& path, const RecipePrintRecord& record,
                        const QString& recipeName)
{
    // Drawn in memory first: the PDF writer drops failed writes without a word.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!writeRecipePdf(pdf, record, recipeName)) {
        message(QStringLiteral("Could not create PDF graphics context"));
        return;
    }
    base::saveAtomically(path, pdf.data());
    PdfWindow::instance()->LoadPDF(path);
    PdfWindow::instance()->Show();
}

} // namespace

void printRecipeReport(qint64 recipeId)
{
    QPrinter printer(QPrinter::HighResolution);
    printRecipeReport(recipeId, printer);
}

void printRecipeReport(qint64 recipeId, QPrinter& printer)
{
    const auto record =
        readRecipeForOutput(recipeId, QStringLiteral("Could not load recipe data for printing."));
    if (!record || !choosePrinter(printer)) {
        return;
    }
    try {
        // Printing to a file opens it for writing: it must not be the recipe database.
        refuseRecipeDatabaseFile(printer.outputFileName());
    } catch (const RuntimeException& e) {
        message(QStringLiteral("Error printing recipe: ") + e.Message);
        return;
    }
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        message(QStringLiteral("Could not access printer: The print job could not be started."));
        return;
    }
    try {
        PainterSurface surface(painter, printer);
        DrawRecipeReport(surface, *record);
    } catch (const RuntimeException& e) {
        message(QStringLiteral("Error printing recipe: ") + e.Message);
    }
    // Ends the job: the pages drawn so far go to the printer, also after a failure.
    painter.end();
}

void exportRecipePdf(qint64 recipeId, const QString& recipeName)
{
    const FileOutput pdf{QStringLiteral("Could not load recipe data for PDF creation."),
                         QStringLiteral("Error creating PDF: "), FileTypeGroup1::Pdf(),
                         QStringLiteral(".pdf")};
    runFileOutput(recipeId, recipeName, pdf,
                  [&recipeName](const RecipePrintRecord& record, const QString& path) {
                      writePdfAtomically(path, record, recipeName);
                  });
}
