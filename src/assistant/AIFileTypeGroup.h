#pragma once

#include "platform/FileType.h"

// The file types of the conversation window's save dialogs.
class AIFileTypeGroup {
public:
    AIFileTypeGroup() = delete;

    // Called once at start-up, right after FileTypeGroup1::Initialize.
    static void Initialize();

    // Null before Initialize.
    static const platform::FileType* Text();
    static const platform::FileType* Rtf();
};
