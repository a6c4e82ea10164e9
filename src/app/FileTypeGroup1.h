#pragma once

#include "platform/FileType.h"

#include <QList>

// The file types of the program's open and save dialogs.
class FileTypeGroup1 {
public:
    FileTypeGroup1() = delete;

    // Called once at start-up, before the application object exists.
    static void Initialize();

    // Null before Initialize.
    static const platform::FileType* Pdf();
    static const platform::FileType* Html();
    static const platform::FileType* Word();
    static const platform::FileType* SQLite();
    static const QList<const platform::FileType*>& pAllFileTypes();
};
