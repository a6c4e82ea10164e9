#include "FileSizeLimit.h"

#include <cerrno>
#include <csignal>
#include <system_error>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Without this the process would be killed instead of the write failing.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

QString FileSizeLimit::reason()
{
    return QString::fromStdString(std::generic_category().message(EFBIG));
}
