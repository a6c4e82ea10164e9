#pragma once

#include <QByteArray>
#include <QString>

namespace kits::WordKit {

class Document;
class Footer;

// The relationship id under which the document part refers to its footer.
inline constexpr char kFooterRelationshipId[] = "rIdFooter1";

// The text without the characters XML 1.0 cannot hold (control characters other than
// tab, line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF).
QString xmlSafeText(const QString& text);

// WordprocessingML of the body (word/document.xml), the footer (word/footer1.xml) and the
// core properties (docProps/core.xml).
QByteArray documentXml(const Document& document);
QByteArray footerXml(const Footer& footer);
QByteArray corePropertiesXml(const Document& document);

} // namespace kits::WordKit
