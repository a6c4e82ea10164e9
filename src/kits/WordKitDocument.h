#pragma once

#include "kits/WordKitContainer.h"

#include <memory>

namespace kits::WordKit {

// A Word document bound to the file it will be saved as. Nothing touches the file
// before Save.
class Document : public Container {
public:
    // A new document holding one empty paragraph (index 0).
    static std::unique_ptr<Document> Create(const QString& path);

    QString Creator;
    QString LastModifiedBy;
    QString Subject;

    // Footer type 0 is the default footer, the only kind there is; null when the
    // document has none and none is to be created.
    WordKit::Footer* Footer(int footerType, bool createIfNotExists);
    const WordKit::Footer* footer() const { return m_footer.get(); }

    // Writes the whole package at once: an earlier file of that name is replaced only by
    // a complete one.
    void Save();
    const QString& path() const { return m_path; }

private:
    explicit Document(QString path);

    QString m_path;
    std::unique_ptr<WordKit::Footer> m_footer;
};

} // namespace kits::WordKit
