/*
 * Writes a recipe to a .docx file. fillDocument sets the metadata, then adds a bold title with a
 * thin black rule under it, the details, description, ingredients and instructions blocks in that
 * order, and a centred italic footer. CreateWordDocument refuses the recipe database as a target
 * and saves only after the whole body is built. It turns any RuntimeException into a message box
 * rather than letting it reach the caller.
 */
#include "word/WordRecipeDocument.h"

#include "app/DatabaseAccess.h"
#include "base/Exceptions.h"
#include "kits/WordKitDocument.h"
#include "output/RecipePrintRecord.h"
#include "platform/Dialogs.h"
#include "word/WordRecipeBlocks.h"

#include <QFileInfo>

using namespace kits;
using base::RuntimeException;
using platform::Dialogs;

namespace {

constexpr int kOn = 1;
constexpr int kCentred = 1;
constexpr int kRectangle = 3;
constexpr int kInches = 1;
constexpr int kDefaultFooter = 0;

void fillDocument(WordKit::Document& document, const RecipePrintRecord& record,
                  const std::function<QString()>& footerDate)
{
    document.Creator = QStringLiteral("Pantrelle");
    document.LastModifiedBy = QStringLiteral("Pantrelle");
    document.Subject = QStringLiteral("Recipe: ") + record.Name;

    // The title goes into the document's existing first paragraph rather than an appended one.
    WordKit::Run& title = document.Paragraph(0).AppendRun(record.Name);
    title.Bold = kOn;
    title.FontSize = 18;
    WordKit::Shape& rule =
        document.AppendParagraph(QString()).AppendShape(kRectangle, 0.0, 0.0, 6.0, 0.02, kInches);
    rule.SolidFillColor = Qt::black;
    document.AppendParagraph(QString());

    AddRecipeDetailsToWordDocument(document, record);
    // Description and instructions are left out when empty. The ingredients block always appears
    // and shows its placeholder when there are none.
    if (!record.Description.isEmpty()) {
        AddSectionToDocument(document, QStringLiteral("Description"), record.Description);
    }
    AddIngredientsToDocument(document, record.Ingredients);
    if (!record.Instructions.isEmpty()) {
        AddSectionToDocument(document, QStringLiteral("Instructions"), record.Instructions);
    }

    WordKit::Paragraph& footer =
        document.Footer(kDefaultFooter, true)
            ->AppendParagraph(QStringLiteral("Created with Pantrelle - ") + footerDate());
    footer.Run(0).FontSize = 10;
    footer.Run(0).Italic = kOn;
    footer.Alignment = kCentred;
}

} // namespace

void CreateWordDocument(const RecipePrintRecord& record, const QString& path,
                        const std::function<QString()>& footerDate)
{
    try {
        // The file is replaced only by a complete document, never the recipe database.
        refuseRecipeDatabaseFile(path);
        const auto document = WordKit::Document::Create(path);
        fillDocument(*document, record, footerDate);
        document->Save();
        Dialogs::instance().messageBox(QStringLiteral("Word document created successfully: \n") +
                                       QFileInfo(path).fileName());
    } catch (const RuntimeException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error creating Word document: ") +
                                       e.Message);
    }
}
