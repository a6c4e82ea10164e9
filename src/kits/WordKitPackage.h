#pragma once

#include <QByteArray>

namespace kits::WordKit {

class Document;

// The .docx bytes of a document: its parts zipped with their content types and
// relationships. Throws WordException when the package cannot be built.
QByteArray packageDocument(const Document& document);

} // namespace kits::WordKit
