#pragma once

#include <QByteArray>

namespace platform::WordKit {

class Document;

// The .docx bytes of a document: its parts zipped with their content types and
// relationships. Throws WordException when the package cannot be built.
QByteArray packageDocument(const Document& document);

} // namespace platform::WordKit
