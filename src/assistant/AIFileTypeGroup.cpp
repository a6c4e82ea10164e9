/*
 * Holds the assistant's two save types, plain text and RTF, in file-scope unique pointers that
 * Initialize fills. Text and Rtf return null until then, and a second Initialize replaces both
 * objects.
 */
#include "assistant/AIFileTypeGroup.h"

#include <memory>

using platform::FileType;

namespace {
std::unique_ptr<FileType> pText;
std::unique_ptr<FileType> pRtf;

std::unique_ptr<FileType> make(const char* name, const char* extensions, const char* conformsTo,
                               const char* uti)
{
    auto type = std::make_unique<FileType>();
    type->Name = QString::fromLatin1(name);
    type->Extensions = QString::fromLatin1(extensions);
    // Both types share the TEXT Mac type and are marked imported.
    type->MacType = QStringLiteral("TEXT");
    type->Imported = true;
    type->ConformsTo = QString::fromLatin1(conformsTo);
    type->UTI = QString::fromLatin1(uti);
    return type;
}
} // namespace

void AIFileTypeGroup::Initialize()
{
    pText = make("text/plain", "txt;.text", "public.data, public.content", "public.text");
    pRtf = make("RichText/rtf", ".rtf", "public.text, public.data", "public.rtf");
}

const FileType* AIFileTypeGroup::Text()
{
    return pText.get();
}

const FileType* AIFileTypeGroup::Rtf()
{
    return pRtf.get();
}
