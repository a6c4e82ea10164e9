#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {
[[noreturn]] void failWithSystemError(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void runInChild(const std::function<void()>& run, ChildProcess::Then then, int ready)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // An exception must not carry the child on into the rest of the test.
    try {
        run();
    } catch (...) {
        _exit(1);
    }
    if (then == ChildProcess::Then::Exit) {
        _exit(0);
    }
    const char done = 1;
    (void)!::write(ready, &done, 1);
    for (;;) {
        pause();
    }
}
} // namespace

ChildProcess::ChildProcess(const std::function<void()>& run, Then then)
{
    // The test fails on the exception: without the pipe, a child that stays could not say when
    // it is ready.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        failWithSystemError(errno, "no pipe to a child process");
    }
    m_pid = fork();
    // Without a child there is nothing to end, and a kill of pid -1 would end every process the
    // test may signal.
    if (m_pid < 0) {
        const int error = errno;
        ::close(ready[0]);
        ::close(ready[1]);
        failWithSystemError(error, "no child process");
    }
    if (m_pid == 0) {
        runInChild(run, then, ready[1]);
    }
    ::close(ready[1]);
    // One byte once the function has returned; none when the child ended before.
    char done = 0;
    if (then == Then::Stay) {
        (void)!::read(ready[0], &done, 1);
    }
    ::close(ready[0]);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int ChildProcess::wait()
{
    if (m_pid <= 0) {
        return -1;
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
