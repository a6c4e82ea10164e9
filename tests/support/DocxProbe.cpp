/*
 * Reads a .docx file for tests. It unzips every entry into memory, checks that each is well-formed
 * XML, then parses the body and first footer into paragraphs, runs and tables, and reads the core
 * properties. BlockParser walks QXmlStreamReader, with each method reading child elements until
 * its own element ends. An unzip or well-formedness error returns at once, and parse errors are
 * left as text in DocxProbe::error.
 */
#include "DocxProbe.h"

#include <QXmlStreamReader>
#include <zip.h>

namespace {

// Every entry is added under its name even when it could not be read, and its bytes then stay
// zero-filled at the stat size. A later failure overwrites the message of an earlier one.
QMap<QString, QByteArray> unzip(const QString& path, QStringList* names, QString* error)
{
    QMap<QString, QByteArray> parts;
    int code = 0;
    // zip_open returns null on failure and puts libzip's error code in code.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &code);
    if (!archive) {
        *error = QStringLiteral("cannot open zip (%1)").arg(code);
        return parts;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // The buffer is sized from the entry's uncompressed size, so one zip_fread must fill it
        // exactly.
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file || zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size)) {
            *error = QStringLiteral("cannot read %1").arg(QString::fromUtf8(stat.name));
        }
        if (file) {
            zip_fclose(file);
        }
        *names << QString::fromUtf8(stat.name);
        // last() is the name just appended, which keeps entries and parts under the same keys.
        parts.insert(names->last(), bytes);
    }
    zip_close(archive);
    return parts;
}

class BlockParser {
public:
    explicit BlockParser(const QByteArray& xml) : m_xml(xml) {}

    // The blocks inside the first element named `container` (body, ftr).
    QList<DocxBlock> read(const QString& container, QString* error)
    {
        // Tokens are skipped until the container's start tag. Without one, the result is empty.
        QList<DocxBlock> blocks;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() && m_xml.name() == container) {
                blocks = readBlocks();
                break;
            }
        }
        // Reading to the end makes an error later in the document show in hasError.
        drain();
        if (m_xml.hasError()) {
            *error = m_xml.errorString();
        }
        return blocks;
    }

private:
    void drain()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
        }
    }

    // Reads children until the current element ends. Names are compared by local name, so w:p
    // matches "p". Unknown elements such as section properties are skipped whole, which keeps
    // readNextStartElement on the same level.
    QList<DocxBlock> readBlocks()
    {
        QList<DocxBlock> blocks;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"p") {
                blocks << readParagraph();
            } else if (m_xml.name() == u"tbl") {
                blocks << readTable();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return blocks;
    }

    DocxParagraph readParagraph()
    {
        DocxParagraph paragraph;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"pPr") {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"jc") {
                        // The attribute is looked up by its qualified name "w:val".
                        paragraph.alignment =
                            m_xml.attributes().value(QStringLiteral("w:val")).toString();
                    }
                    // Every pPr child is skipped to its end, jc included, so the next read starts
                    // at a sibling.
                    m_xml.skipCurrentElement();
                }
            } else if (m_xml.name() == u"r") {
                readRun(&paragraph);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return paragraph;
    }

    void readRun(DocxParagraph* paragraph)
    {
        DocxRun run;
        // This separates a run with empty text from one that has no text element.
        bool hasText = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"rPr") {
                while (m_xml.readNextStartElement()) {
                    // The mere presence of b or i sets the flag, and |= keeps it set across later
                    // siblings.
                    run.bold |= m_xml.name() == u"b";
                    run.italic |= m_xml.name() == u"i";
                    if (m_xml.name() == u"sz") {
                        // The size is in half-points, so 24 is 12 pt.
                        run.halfPoints = m_xml.attributes().value(QStringLiteral("w:val")).toInt();
                    }
                    m_xml.skipCurrentElement();
                }
            } else if (name == u"t") {
                // readElementText consumes the end tag itself, so there is no skip here.
                run.text += m_xml.readElementText();
                hasText = true;
            } else if (name == u"tab" || name == u"br") {
                run.text += name == u"tab" ? u'\t' : u'\n';
                hasText = true;
                m_xml.skipCurrentElement();
            } else if (name == u"pict") {
                // A shape is counted on the paragraph, not on the run.
                ++paragraph->shapes;
                m_xml.skipCurrentElement();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A run with no text and no formatting is dropped, for example one that holds only a
        // picture. Its shapes were still counted.
        if (hasText || run.bold || run.italic || run.halfPoints) {
            paragraph->runs << run;
        }
    }

    DocxTable readTable()
    {
        DocxTable table;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"tblGrid") {
                while (m_xml.readNextStartElement()) {
                    // The bool adds 1 for each gridCol and 0 for any other child.
                    table.gridColumns += m_xml.name() == u"gridCol";
                    m_xml.skipCurrentElement();
                }
            } else if (m_xml.name() == u"tr") {
                QList<QList<DocxParagraph>> row;
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"tc") {
                        QList<DocxParagraph> cell;
                        // Cells reuse readBlocks but keep only paragraphs, so a table nested in a
                        // cell is left out.
                        for (const DocxBlock& block : readBlocks()) {
                            if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
                                cell << *paragraph;
                            }
                        }
                        row << cell;
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
                table.rows << row;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return table;
    }

    QXmlStreamReader m_xml;
};

// Reads the root's direct children as local name to text. readElementText reports an error for a
// child that holds elements rather than only text.
QMap<QString, QString> readCoreProperties(const QByteArray& xml, QString* error)
{
    QMap<QString, QString> properties;
    QXmlStreamReader reader(xml);
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            properties.insert(reader.name().toString(), reader.readElementText());
        }
    }
    if (reader.hasError()) {
        *error = reader.errorString();
    }
    return properties;
}

// The blocks of one kind, in order.
template <typename Kind> QList<Kind> blocksOf(const QList<DocxBlock>& blocks)
{
    QList<Kind> result;
    for (const DocxBlock& block : blocks) {
        if (const auto* found = std::get_if<Kind>(&block)) {
            result << *found;
        }
    }
    return result;
}

} // namespace

// Runs are joined with no separator. Tabs and breaks already sit in the run text.
QString DocxParagraph::text() const
{
    QString result;
    for (const DocxRun& run : runs) {
        result += run.text;
    }
    return result;
}

DocxProbe DocxProbe::read(const QString& path)
{
    DocxProbe probe;
    probe.parts = unzip(path, &probe.entries, &probe.error);
    if (!probe.error.isEmpty()) {
        return probe;
    }
    // Every part is parsed as XML, whatever its kind, before anything is interpreted, and the
    // first malformed part is named in the error.
    for (auto it = probe.parts.cbegin(); it != probe.parts.cend(); ++it) {
        QXmlStreamReader wellFormed(it.value());
        while (!wellFormed.atEnd()) {
            wellFormed.readNext();
        }
        if (wellFormed.hasError()) {
            probe.error = it.key() + QStringLiteral(": ") + wellFormed.errorString();
            return probe;
        }
    }
    // A missing part yields empty bytes. Only footer1.xml is read for the footer, and each parser
    // may overwrite probe.error.
    probe.body = BlockParser(probe.parts.value(QStringLiteral("word/document.xml")))
                     .read(QStringLiteral("body"), &probe.error);
    if (probe.parts.contains(QStringLiteral("word/footer1.xml"))) {
        probe.footer = BlockParser(probe.parts.value(QStringLiteral("word/footer1.xml")))
                           .read(QStringLiteral("ftr"), &probe.error);
    }
    probe.coreProperties =
        readCoreProperties(probe.parts.value(QStringLiteral("docProps/core.xml")), &probe.error);
    return probe;
}

QStringList DocxProbe::bodyTexts() const
{
    QStringList texts;
    for (const DocxBlock& block : body) {
        const auto* paragraph = std::get_if<DocxParagraph>(&block);
        // Each table stands as a single "<table>" line, so the list keeps the body's order.
        texts << (paragraph ? paragraph->text() : QStringLiteral("<table>"));
    }
    return texts;
}

QList<DocxParagraph> DocxProbe::bodyParagraphs() const
{
    return blocksOf<DocxParagraph>(body);
}

QList<DocxTable> DocxProbe::tables() const
{
    return blocksOf<DocxTable>(body);
}
