#pragma once

#include <QByteArray>

namespace kits::WordKit {

class Document;
class Footer;

// The relationship id under which the document part refers to its footer.
inline constexpr char kFooterRelationshipId[] = "rIdFooter1";

// WordprocessingML of the body (word/document.xml), the footer (word/footer1.xml) and the
// core properties (docProps/core.xml).
QByteArray documentXml(const Document& document);
QByteArray footerXml(const Footer& footer);
QByteArray corePropertiesXml(const Document& document);

} // namespace kits::WordKit
