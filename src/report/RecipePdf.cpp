/*
 * Writes one recipe report as a PDF onto any QIODevice. It sets Letter portrait paper with no
 * margins, the title, the creator and an XMP packet that carries the title and the author. It then
 * draws the report through a PainterSurface, on a painter begun on the writer.
 */
#include "report/RecipePdf.h"

#include "kits/XmlText.h"
#include "report/PainterSurface.h"
#include "report/RecipeReport.h"

#include <QPainter>
#include <QPdfWriter>

namespace {

// Qt has no author field; the author goes into the document's XMP packet, which a
// character that XML forbids would make unreadable, title and author alike.
QByteArray xmpMetadata(const QString& title)
{
    const QString packet = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>Pantrelle</rdf:li></rdf:Seq></dc:creator>\n"
        "<xmp:CreatorTool>Pantrelle</xmp:CreatorTool>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>");
    // Strips the characters XML forbids, then escapes markup characters, so a name such as "Fish &
    // Chips" still gives valid XML.
    return packet.arg(kits::xmlSafeText(title).toHtmlEscaped()).toUtf8();
}

} // namespace

bool writeRecipePdf(QIODevice& out, const RecipePrintRecord& record, const QString& name,
                    FooterClock clock)
{
    const QString title = QStringLiteral("Recipe: ") + name;
    QPdfWriter writer(&out);
    // No page margins: the report lays out its own 72-point margins on the full page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {}));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Pantrelle"));
    writer.setDocumentXmpMetadata(xmpMetadata(title));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    PainterSurface surface(painter, writer, leastReportPage());
    DrawRecipeReport(surface, record, std::move(clock));
    // Ending the painter finishes the PDF onto the device.
    painter.end();
    return true;
}
