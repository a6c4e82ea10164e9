#pragma once

#include <functional>
#include <sys/types.h>

// A function run in a child process of the test, as another program runs beside this one.
// The child ends when the function returns, is killed when the object goes, and dies with
// the test process, so a failed test leaves none behind. When the system makes no child, the
// constructor throws, which fails the test.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& run);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    pid_t m_pid;
};
