/*
 * Builds a document on top of Container, with an optional default footer, and writes it out by
 * packaging it and then saving atomically.
 */
#include "kits/WordKitDocument.h"

#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "kits/WordKitPackage.h"

namespace kits::WordKit {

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
        throw base::WordException(QStringLiteral("Unsupported footer type: %1").arg(footerType));
    }
    // The footer is created on the first request only; later calls return the same one.
    if (!m_footer && createIfNotExists) {
        m_footer = std::make_unique<WordKit::Footer>();
    }
    return m_footer.get();
}

void Document::Save()
{
    const QByteArray bytes = packageDocument(*this);
    // File errors are reported again as a WordException that carries the path.
    try {
        base::saveAtomically(m_path, bytes);
    } catch (const base::IOException& e) {
        throw base::WordException(QStringLiteral("Could not save %1: %2").arg(m_path, e.Message));
    }
}

} // namespace kits::WordKit
