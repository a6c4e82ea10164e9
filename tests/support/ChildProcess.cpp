#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::function<void()>& run, Then then)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ready[0] = ready[1] = -1;
    }
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        run();
        if (then == Then::Exit) {
            _exit(0);
        }
        const char done = 1;
        (void)!::write(ready[1], &done, 1);
        for (;;) {
            pause();
        }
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
