/*
 * A new document holds one empty paragraph and no footer. A footer is made on first request, only
 * of the default type, and is null when not yet made and not asked for. Save builds the whole
 * package in memory before writing, so a packaging failure leaves the file untouched, and it
 * reports write failures as WordException naming the path.
 */
#include "platform/WordKitDocument.h"

#include "platform/AtomicSave.h"
#include "platform/Exceptions.h"
#include "platform/WordKitPackage.h"

namespace platform::WordKit {

namespace {
constexpr int kDefaultFooter = 0;
} // namespace

Document::Document(QString path) : m_path(std::move(path))
{
    AppendParagraph(QString());
}

std::unique_ptr<Document> Document::Create(const QString& path)
{
    return std::unique_ptr<Document>(new Document(path));
}

Footer* Document::Footer(int footerType, bool createIfNotExists)
{
    if (footerType != kDefaultFooter) {
        throw WordException(QStringLiteral("Unsupported footer type: %1").arg(footerType));
    }
    if (!m_footer && createIfNotExists) {
        m_footer = std::make_unique<WordKit::Footer>();
    }
    return m_footer.get();
}

void Document::Save()
{
    const QByteArray bytes = packageDocument(*this);
    try {
        saveAtomically(m_path, bytes);
    } catch (const IOException& e) {
        throw WordException(QStringLiteral("Could not save %1: %2").arg(m_path, e.Message));
    }
}

} // namespace platform::WordKit
