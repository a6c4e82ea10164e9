/*
 * Keeps the four file types of the open and save dialogs in function-local statics. Initialize
 * builds them from a fixed table, owns each one in an array indexed by kind, and lists the same
 * pointers, in kind order, for pAllFileTypes. The accessors read array slots, so each returns null
 * until Initialize has run.
 */
#include "app/FileTypeGroup1.h"

#include <array>
#include <memory>

using platform::FileType;

namespace {
// KindCount sizes the array, and the enum order sets both the order of pAllFileTypes and which
// definition each accessor returns.
enum Kind { PdfKind, HtmlKind, WordKind, SQLiteKind, KindCount };

// A function-local static is built on first use, so Initialize works before the application object
// exists.
std::array<std::unique_ptr<FileType>, KindCount>& stores()
{
    static std::array<std::unique_ptr<FileType>, KindCount> types;
    return types;
}

QList<const FileType*>& allTypes()
{
    static QList<const FileType*> list;
    return list;
}

// Every type built here is marked Imported.
FileType make(const char* name, const char* extensions, const char* macType, const char* conformsTo,
              const char* uti)
{
    FileType type;
    type.Name = QString::fromUtf8(name);
    type.Extensions = QString::fromUtf8(extensions);
    type.MacType = QString::fromUtf8(macType);
    type.Imported = true;
    type.ConformsTo = QString::fromUtf8(conformsTo);
    type.UTI = QString::fromUtf8(uti);
    return type;
}
} // namespace

void FileTypeGroup1::Initialize()
{
    const std::array<FileType, KindCount> definitions{
        make("application/pdf", ".pdf", "PDF ", "public.data, public.composite-content",
             "com.adobe.pdf"),
        make("text/html", ".htm;.html", "TEXT", ", public.data", "public.html"),
        make("application/Word", ".docx", "", ", public.data",
             "org.openxmlformats.wordprocessingml.document"),
        make("application/Sqlite", ".sqlite", "", ", public.data", "public.database"),
    };
    // Cleared first, so calling Initialize again does not list every type twice.
    allTypes().clear();
    for (int kind = 0; kind < KindCount; ++kind) {
        stores()[size_t(kind)] = std::make_unique<FileType>(definitions[size_t(kind)]);
        // The list holds non-owning pointers into the array.
        allTypes().append(stores()[size_t(kind)].get());
    }
}

const FileType* FileTypeGroup1::Pdf()
{
    return stores()[PdfKind].get();
}

const FileType* FileTypeGroup1::Html()
{
    return stores()[HtmlKind].get();
}

const FileType* FileTypeGroup1::Word()
{
    return stores()[WordKind].get();
}

const FileType* FileTypeGroup1::SQLite()
{
    return stores()[SQLiteKind].get();
}

const QList<const FileType*>& FileTypeGroup1::pAllFileTypes()
{
    return allTypes();
}
