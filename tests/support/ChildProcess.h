#pragma once

#include <functional>
#include <sys/types.h>

// A function run in a child process of the test, as another program runs beside this one.
// The child is killed when the object goes, and dies with the test process, so a failed test
// leaves none behind. When the system makes no child, the constructor throws, which fails the
// test.
class ChildProcess {
public:
    enum class Then {
        // The child ends when the function returns: with 0, or with 1 when it throws.
        Exit,
        // The constructor returns once the function has returned; the child then stays as the
        // function left it, its files and locks included, until it is killed.
        Stay,
    };

    explicit ChildProcess(const std::function<void()>& run, Then then = Then::Exit);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child to end: its exit code, or -1 when a signal ended it.
    int wait();

private:
    pid_t m_pid;
};
