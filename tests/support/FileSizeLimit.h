#pragma once

#include <QString>
#include <sys/resource.h>

// While it lives, no file of the process grows past the limit: a write beyond it fails with
// EFBIG as a write to a full disk fails with ENOSPC, without mounting a small file system.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The system's words for the failure, as the user must read them.
    static QString reason();

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
