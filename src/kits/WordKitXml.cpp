/*
 * Turns the kit's document model into WordprocessingML parts. PartWriter streams one part into a
 * byte array. startPart declares the w, r and v namespaces and opens the root, blocks walks a
 * container's paragraphs and tables and goes through each table cell the same way, and endPart
 * closes whatever is still open. documentXml adds the section properties after the body's blocks,
 * and footerXml writes only the footer's blocks. corePropertiesXml uses its own writer for the
 * metadata part. Run text and property values pass through xmlSafeText before they are written.
 */
#include "kits/WordKitXml.h"

#include "base/Exceptions.h"
#include "kits/WordKitDocument.h"
#include "kits/WordKitTable.h"
#include "kits/XmlText.h"

#include <QXmlStreamWriter>

namespace kits::WordKit {

namespace {

// The namespaces every part declares on its root: w for the WordprocessingML elements, r for the
// footer's relationship id, and v for the VML rectangle.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString V = QStringLiteral("urn:schemas-microsoft-com:vml");

// The kit's own numbers for on and centred, compared against Run and Paragraph fields.
constexpr int kOn = 1;
constexpr int kCentred = 1;
// US Letter with 1-inch margins, in twentieths of a point.
constexpr int kPageWidth = 12240;
constexpr int kPageHeight = 15840;
constexpr int kMargin = 1440;
// 12240 - 2 * 1440 = 9360 twips, the width a table spans.
constexpr int kTextWidth = kPageWidth - 2 * kMargin;

// Writes into the caller's byte array, which must outlive the writer. Every start needs a matching
// end before endPart, or the element nesting shifts.
class PartWriter {
public:
    explicit PartWriter(QByteArray* bytes) : m_xml(bytes) {}

    void startPart(const QString& rootName)
    {
        // Namespaces are declared before the root start element, so the declarations land on the
        // root and hold for the whole part.
        m_xml.writeStartDocument(QStringLiteral("1.0"), true);
        m_xml.writeNamespace(W, QStringLiteral("w"));
        m_xml.writeNamespace(R, QStringLiteral("r"));
        m_xml.writeNamespace(V, QStringLiteral("v"));
        m_xml.writeStartElement(W, rootName);
    }

    // Closes every element still open, the root included.
    void endPart() { m_xml.writeEndDocument(); }

    void start(const QString& name) { m_xml.writeStartElement(W, name); }
    void end() { m_xml.writeEndElement(); }

    // An empty element with w: attributes given as name, value pairs.
    void empty(const QString& name,
               std::initializer_list<std::pair<QString, QString>> attributes = {})
    {
        m_xml.writeEmptyElement(W, name);
        for (const auto& [attribute, value] : attributes) {
            // Attributes also go in the w namespace. For example, empty("jc", {{"val", "center"}})
            // gives <w:jc w:val="center"/>.
            m_xml.writeAttribute(W, attribute, value);
        }
    }

    // Paragraphs and tables in order. A cell, a footer and the body must end with a
    // paragraph, so one is added after a closing table or in an empty container.
    void blocks(const Container& container)
    {
        // Starts false, so a container with no items still gets one empty paragraph.
        bool endsWithParagraph = false;
        for (const Container::Item& item : container.items()) {
            if (const auto* paragraph = std::get_if<std::unique_ptr<Paragraph>>(&item)) {
                this->paragraph(**paragraph);
                endsWithParagraph = true;
            } else {
                // Anything that is not a paragraph is a table.
                table(*std::get<std::unique_ptr<Table>>(item));
                endsWithParagraph = false;
            }
        }
        if (!endsWithParagraph) {
            empty(QStringLiteral("p"));
        }
    }

    void sectionProperties(bool hasFooter)
    {
        start(QStringLiteral("sectPr"));
        if (hasFooter) {
            // Written directly because r:id belongs to the relationships namespace, which empty()
            // cannot use.
            m_xml.writeEmptyElement(W, QStringLiteral("footerReference"));
            m_xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("default"));
            m_xml.writeAttribute(R, QStringLiteral("id"), QLatin1String(kFooterRelationshipId));
        }
        // 12240 by 15840 twips is 8.5 by 11 inches.
        empty(QStringLiteral("pgSz"), {{QStringLiteral("w"), QString::number(kPageWidth)},
                                       {QStringLiteral("h"), QString::number(kPageHeight)}});
        const QString margin = QString::number(kMargin);
        // 720 twips, half an inch, used as the header and footer distance from the page edge.
        const QString half = QString::number(kMargin / 2);
        empty(QStringLiteral("pgMar"), {{QStringLiteral("top"), margin},
                                        {QStringLiteral("right"), margin},
                                        {QStringLiteral("bottom"), margin},
                                        {QStringLiteral("left"), margin},
                                        {QStringLiteral("header"), half},
                                        {QStringLiteral("footer"), half},
                                        {QStringLiteral("gutter"), QStringLiteral("0")}});
        end();
    }

private:
    void paragraph(const Paragraph& paragraph)
    {
        start(QStringLiteral("p"));
        // Alignment 0 writes no pPr at all.
        if (paragraph.Alignment == kCentred) {
            start(QStringLiteral("pPr"));
            empty(QStringLiteral("jc"), {{QStringLiteral("val"), QStringLiteral("center")}});
            end();
        } else if (paragraph.Alignment != 0) {
            // Any value other than 0 or 1 stops the whole part with an exception.
            throw base::WordException(
                QStringLiteral("Unsupported alignment: %1").arg(paragraph.Alignment));
        }
        for (const Paragraph::Item& item : paragraph.items()) {
            if (const auto* run = std::get_if<std::unique_ptr<Run>>(&item)) {
                this->run(**run);
            } else {
                shape(*std::get<std::unique_ptr<Shape>>(item));
            }
        }
        end();
    }

    void run(const Run& run)
    {
        start(QStringLiteral("r"));
        // rPr is only opened when some format applies. Bold or Italic values other than 1 count as
        // off, and a FontSize of 0 or below keeps the default size.
        if (run.Bold == kOn || run.Italic == kOn || run.FontSize > 0) {
            start(QStringLiteral("rPr"));
            if (run.Bold == kOn) {
                empty(QStringLiteral("b"));
            }
            if (run.Italic == kOn) {
                empty(QStringLiteral("i"));
            }
            if (run.FontSize > 0) {
                // Word sizes are in half-points, so 12 pt becomes "24". szCs repeats it so
                // complex-script text gets the same size.
                const QString halfPoints = QString::number(run.FontSize * 2);
                empty(QStringLiteral("sz"), {{QStringLiteral("val"), halfPoints}});
                empty(QStringLiteral("szCs"), {{QStringLiteral("val"), halfPoints}});
            }
            end();
        }
        // Characters XML cannot hold are removed before the text is split into text, tab and break
        // elements.
        runText(xmlSafeText(run.Text));
        end();
    }

    // Tabs and line breaks become Word's own tab and break elements.
    void runText(const QString& text)
    {
        // Collects ordinary characters until a tab or break, or the end of the text, flushes them
        // as one text element.
        QString pending;
        const auto flush = [&] {
            if (!pending.isEmpty()) {
                start(QStringLiteral("t"));
                // Keeps leading and trailing spaces, which XML readers would otherwise drop.
                m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                m_xml.writeCharacters(pending);
                end();
                pending.clear();
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\t' || c == u'\n' || c == u'\r') {
                flush();
                empty(c == u'\t' ? QStringLiteral("tab") : QStringLiteral("br"));
                // A CR LF pair makes one break, so "a\r\nb" gives a, br, b. A lone CR or LF also
                // gives one break.
                if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                    ++i;
                }
            } else {
                pending += c;
            }
        }
        // Writes the text after the last tab or break.
        flush();
    }

    // A VML rectangle placed relative to its paragraph: read by every Word version and
    // by LibreOffice.
    void shape(const Shape& shape)
    {
        const auto inches = [](double value) {
            // For example, 1.5 becomes "1.5in".
            return QString::number(value) + QLatin1String("in");
        };
        start(QStringLiteral("r"));
        start(QStringLiteral("pict"));
        m_xml.writeEmptyElement(V, QStringLiteral("rect"));
        // Absolute position offset from the paragraph's text by X and Y, with Width and Height as
        // its size.
        m_xml.writeAttribute(
            QStringLiteral("style"),
            QStringLiteral("position:absolute;margin-left:%1;margin-top:%2;width:%3;height:%4;"
                           "mso-position-horizontal-relative:text;"
                           "mso-position-vertical-relative:text")
                .arg(inches(shape.X), inches(shape.Y), inches(shape.Width), inches(shape.Height)));
        if (shape.SolidFillColor.isValid()) {
            m_xml.writeAttribute(QStringLiteral("filled"), QStringLiteral("t"));
            // name() gives the colour as #rrggbb.
            m_xml.writeAttribute(QStringLiteral("fillcolor"), shape.SolidFillColor.name());
        } else {
            m_xml.writeAttribute(QStringLiteral("filled"), QStringLiteral("f"));
        }
        // The rectangle never has an outline, with or without a fill.
        m_xml.writeAttribute(QStringLiteral("stroked"), QStringLiteral("f"));
        end();
        end();
    }

    // Equal columns across the text width, single borders all round.
    void table(const Table& table)
    {
        // Integer division: 9360 / 3 = 3120. With 7 columns each gets 1337, so the grid totals
        // 9359 twips.
        const QString columnWidth = QString::number(kTextWidth / table.columnCount());
        start(QStringLiteral("tbl"));
        start(QStringLiteral("tblPr"));
        width(QStringLiteral("tblW"), QString::number(kTextWidth));
        start(QStringLiteral("tblBorders"));
        for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            // Border sz is in eighths of a point, so 4 gives half-point lines on all six edges.
            empty(QLatin1String(edge), {{QStringLiteral("val"), QStringLiteral("single")},
                                        {QStringLiteral("sz"), QStringLiteral("4")},
                                        {QStringLiteral("space"), QStringLiteral("0")},
                                        {QStringLiteral("color"), QStringLiteral("000000")}});
        }
        end();
        // Fixed layout keeps the given column widths instead of fitting them to the content.
        empty(QStringLiteral("tblLayout"), {{QStringLiteral("type"), QStringLiteral("fixed")}});
        end();
        start(QStringLiteral("tblGrid"));
        for (int i = 0; i < table.columnCount(); ++i) {
            // The grid and every cell's tcW use the same width, so columns stay equal.
            empty(QStringLiteral("gridCol"), {{QStringLiteral("w"), columnWidth}});
        }
        end();
        for (const auto& row : table.rows()) {
            start(QStringLiteral("tr"));
            for (const auto& cell : row->cells()) {
                start(QStringLiteral("tc"));
                start(QStringLiteral("tcPr"));
                width(QStringLiteral("tcW"), columnWidth);
                end();
                // Cell contents go through blocks, so a cell holding a table still ends with a
                // paragraph.
                blocks(*cell);
                end();
            }
            end();
        }
        end();
    }

    void width(const QString& name, const QString& twips)
    {
        // dxa means twentieths of a point, the unit of every width here.
        empty(name,
              {{QStringLiteral("w"), twips}, {QStringLiteral("type"), QStringLiteral("dxa")}});
    }

    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray documentXml(const Document& document)
{
    QByteArray bytes;
    PartWriter writer(&bytes);
    writer.startPart(QStringLiteral("document"));
    writer.start(QStringLiteral("body"));
    writer.blocks(document);
    // Section properties must follow all blocks as the last child of body. The footer reference is
    // written only when the document has a footer, and its id is kFooterRelationshipId.
    writer.sectionProperties(document.footer() != nullptr);
    // Closes body; endPart then closes the document root.
    writer.end();
    writer.endPart();
    return bytes;
}

QByteArray footerXml(const Footer& footer)
{
    QByteArray bytes;
    PartWriter writer(&bytes);
    // The footer part's root holds the footer's blocks directly, with no body element.
    writer.startPart(QStringLiteral("ftr"));
    writer.blocks(footer);
    writer.endPart();
    return bytes;
}

QByteArray corePropertiesXml(const Document& document)
{
    const QString cp =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeNamespace(cp, QStringLiteral("cp"));
    xml.writeNamespace(dc, QStringLiteral("dc"));
    xml.writeStartElement(cp, QStringLiteral("coreProperties"));
    const auto property = [&](const QString& ns, const QString& name, const QString& value) {
        // Empty values write no element at all.
        if (!value.isEmpty()) {
            xml.writeTextElement(ns, name, xmlSafeText(value));
        }
    };
    property(dc, QStringLiteral("creator"), document.Creator);
    property(cp, QStringLiteral("lastModifiedBy"), document.LastModifiedBy);
    property(dc, QStringLiteral("subject"), document.Subject);
    // Closes coreProperties along with the document.
    xml.writeEndDocument();
    return bytes;
}

} // namespace kits::WordKit
