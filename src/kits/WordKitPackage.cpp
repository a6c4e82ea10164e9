/*
 * Builds the .docx zip for a Document in memory. packageParts assembles every part: the fixed
 * styles, the document and core-properties XML, an optional footer, and the content-types list and
 * relationship files that point at them. entriesXml renders the flat list files. zipParts then
 * zips the list into a memory buffer and reads the finished archive back as bytes; any libzip
 * failure is raised through fail as a WordException.
 */
#include "kits/WordKitPackage.h"

#include "base/Exceptions.h"
#include "kits/WordKitDocument.h"
#include "kits/WordKitXml.h"

#include <QList>
#include <QXmlStreamWriter>
#include <zip.h>

namespace kits::WordKit {

namespace {

const QString kRelationshipBase =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kWordTypeBase =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// One file of the package: its name inside the zip, without a leading slash, and its contents.
struct Part {
    QString name;
    QByteArray bytes;
};

struct Relationship {
    QString id;
    QString type;
    QString target;
};

// An empty XML element with its attributes, in the order they are written.
struct Entry {
    QString element;
    QList<std::pair<QString, QString>> attributes;
};

// A package part that is a flat list of empty elements.
QByteArray entriesXml(const QString& ns, const QString& root, const QList<Entry>& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // The declaration carries standalone="yes", and every element is in the one default namespace.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, root);
    for (const Entry& entry : entries) {
        xml.writeEmptyElement(ns, entry.element);
        for (const auto& [name, value] : entry.attributes) {
            xml.writeAttribute(name, value);
        }
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray relationshipsXml(const QList<Relationship>& relationships)
{
    QList<Entry> entries;
    for (const Relationship& relationship : relationships) {
        entries.append({QStringLiteral("Relationship"),
                        {{QStringLiteral("Id"), relationship.id},
                         {QStringLiteral("Type"), relationship.type},
                         {QStringLiteral("Target"), relationship.target}}});
    }
    return entriesXml(
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"),
        QStringLiteral("Relationships"), entries);
}

// Content types by extension, and of the parts named in overrides.
QByteArray contentTypesXml(const QList<std::pair<QString, QString>>& overrides)
{
    const auto byExtension = [](const char* extension, const char* type) {
        return Entry{QStringLiteral("Default"),
                     {{QStringLiteral("Extension"), QLatin1String(extension)},
                      {QStringLiteral("ContentType"), QLatin1String(type)}}};
    };
    // Every .rels and .xml part gets a generic type by its extension; the overrides give the main
    // document, styles, core properties and footer their own types.
    QList<Entry> entries = {
        byExtension("rels", "application/vnd.openxmlformats-package.relationships+xml"),
        byExtension("xml", "application/xml"),
    };
    for (const auto& [partName, type] : overrides) {
        entries.append(
            {QStringLiteral("Override"),
             {{QStringLiteral("PartName"), partName}, {QStringLiteral("ContentType"), type}}});
    }
    return entriesXml(
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"),
        QStringLiteral("Types"), entries);
}

// The document's default look: Arial 11 pt.
QByteArray stylesXml()
{
    // Font and size sit in w:docDefaults, so every run without properties of its own inherits
    // them; sizes are half-points, so 22 is the 11 pt.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" w:cs=\"Arial\"/>"
        "<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
        "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
        "<w:name w:val=\"Normal\"/></w:style>"
        "</w:styles>");
}

QList<Part> packageParts(const Document& document)
{
    QList<std::pair<QString, QString>> overrides = {
        {QStringLiteral("/word/document.xml"), kWordTypeBase + QLatin1String("document.main+xml")},
        {QStringLiteral("/word/styles.xml"), kWordTypeBase + QLatin1String("styles+xml")},
        {QStringLiteral("/docProps/core.xml"),
         QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")},
    };
    QList<Relationship> documentRelationships = {
        {QStringLiteral("rIdStyles"), kRelationshipBase + QLatin1String("styles"),
         QStringLiteral("styles.xml")},
    };
    QList<Part> parts;
    // The footer part, its content type and its relationship exist only when the document has a
    // footer; the relationship id is kFooterRelationshipId.
    if (const Footer* footer = document.footer()) {
        overrides.append(
            {QStringLiteral("/word/footer1.xml"), kWordTypeBase + QLatin1String("footer+xml")});
        documentRelationships.append({QLatin1String(kFooterRelationshipId),
                                      kRelationshipBase + QLatin1String("footer"),
                                      QStringLiteral("footer1.xml")});
        parts.append({QStringLiteral("word/footer1.xml"), footerXml(*footer)});
    }
    const QList<Relationship> packageRelationships = {
        {QStringLiteral("rIdDocument"), kRelationshipBase + QLatin1String("officeDocument"),
         QStringLiteral("word/document.xml")},
        {QStringLiteral("rIdCore"),
         QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                        "core-properties"),
         QStringLiteral("docProps/core.xml")},
    };
    // Prepending in reverse gives the zip order: content types, package relationships, core
    // properties, document relationships, document, styles, and the footer last.
    parts.prepend({QStringLiteral("word/styles.xml"), stylesXml()});
    parts.prepend({QStringLiteral("word/document.xml"), documentXml(document)});
    parts.prepend(
        {QStringLiteral("word/_rels/document.xml.rels"), relationshipsXml(documentRelationships)});
    parts.prepend({QStringLiteral("docProps/core.xml"), corePropertiesXml(document)});
    parts.prepend({QStringLiteral("_rels/.rels"), relationshipsXml(packageRelationships)});
    parts.prepend({QStringLiteral("[Content_Types].xml"), contentTypesXml(overrides)});
    return parts;
}

[[noreturn]] void fail(zip_error_t* error)
{
    // The message is copied before zip_error_fini releases the error.
    const QString message = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    throw base::WordException(QStringLiteral("Could not build the document package: ") + message);
}

// Zips the parts in memory; the archive is only written out once it is complete.
QByteArray zipParts(const QList<Part>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable buffer that receives the archive.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        fail(&error);
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        // The archive did not take over the buffer, so it is freed here.
        zip_source_free(buffer);
        fail(&error);
    }
    // An extra reference keeps the buffer, and the bytes written to it, alive after zip_close.
    zip_source_keep(buffer);
    for (const Part& part : parts) {
        // With a freeing flag of 0, libzip reads part.bytes in place when the archive is closed,
        // so the parts must outlive zip_close.
        zip_source_t* data =
            zip_source_buffer(archive, part.bytes.constData(), part.bytes.size(), 0);
        const QByteArray name = part.name.toUtf8();
        if (!data || zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add rejected still belongs to the caller; zip_discard drops
            // the archive without writing it.
            zip_source_free(data);
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
            zip_discard(archive);
            zip_source_free(buffer);
            fail(&error);
        }
    }
    if (zip_close(archive) < 0) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
        zip_discard(archive);
        zip_source_free(buffer);
        fail(&error);
    }
    QByteArray bytes;
    zip_stat_t stat;
    // The finished archive is read back whole; a short read counts as a failure.
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
        if (read != static_cast<zip_int64_t>(stat.size)) {
            bytes.clear();
        }
    }
    // The source's own error is recorded before freeing the buffer loses it; empty bytes mean a
    // stat, open or read failed.
    zip_error_set(&error, zip_error_code_zip(zip_source_error(buffer)), 0);
    zip_source_free(buffer);
    if (bytes.isEmpty()) {
        fail(&error);
    }
    zip_error_fini(&error);
    return bytes;
}

} // namespace

QByteArray packageDocument(const Document& document)
{
    return zipParts(packageParts(document));
}

} // namespace kits::WordKit
