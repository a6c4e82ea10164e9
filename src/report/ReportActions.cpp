#include "report/ReportActions.h"

#include "app/DatabaseAccess.h"
#include "app/FileTypeGroup1.h"
#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "output/OutputSteps.h"
#include "platform/Dialogs.h"
#include "report/PainterSurface.h"
#include "report/PdfWindow.h"
#include "report/PrintChoices.h"
#include "report/RecipePdf.h"
#include "report/RecipeReport.h"
#include "report/ReportPages.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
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

// Lays the report out for the device, then draws the pages the choices ask for in their
// order, beginning the painter on the first. False after a failure, which it has told: a job
// that could not start, or a page that could not be drawn.
bool drawChosenPages(QPainter& painter, QPagedPaintDevice& device, const PrintChoices& choices,
                     const RecipePrintRecord& record)
{
    try {
        PainterSurface surface(painter, device, leastReportPage());
        ReportPages pages(surface);
        DrawRecipeReport(pages, record);
        pages.drawOnTarget(choices.pageOrder(pages.count()));
        return true;
    } catch (const RuntimeException& e) {
        message((painter.isActive() ? QStringLiteral("Error printing recipe: ")
                                    : QStringLiteral("Could not access printer: ")) +
                e.Message);
        return false;
    }
}

void printOnPrinter(QPrinter& printer, const RecipePrintRecord& record)
{
    QPainter painter;
    drawChosenPages(painter, printer, PrintChoices::of(printer), record);
    // Ends the job: the pages drawn so far go to the printer, also after a failure.
    if (painter.isActive()) {
        painter.end();
    }
}

// Drawn in memory on the printer's paper, then saved as the other outputs are: a failed
// write tells why and leaves an earlier file whole.
void printToPdfFile(const QPrinter& printer, const RecipePrintRecord& record)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    const QPageLayout paper = printer.pageLayout();
    writer.setPageLayout(QPageLayout(paper.pageSize(), paper.orientation(), {}));
    writer.setResolution(printer.resolution());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    QPainter painter;
    // An inactive painter drew nothing: the chosen pages lie past the report's end.
    if (!drawChosenPages(painter, writer, PrintChoices::of(printer), record) ||
        !painter.isActive()) {
        return;
    }
    painter.end();
    try {
        base::saveAtomically(printer.outputFileName(), pdf.data());
    } catch (const RuntimeException& e) {
        message(QStringLiteral("Error printing recipe: ") + e.Message);
    }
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
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToPdfFile(printer, *record);
    } else {
        printOnPrinter(printer, *record);
    }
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
