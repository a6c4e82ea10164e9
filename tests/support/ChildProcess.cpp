#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

ChildProcess::ChildProcess(const std::function<void()>& run) : m_pid(fork())
{
    // The test fails on the exception; without a child there is nothing to end, and a kill of
    // pid -1 would end every process the test may signal.
    if (m_pid < 0) {
        throw std::system_error(errno, std::generic_category(), "no child process");
    }
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // An exception must not carry the child on into the rest of the test.
        try {
            run();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
}

ChildProcess::~ChildProcess()
{
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}
