#pragma once

#include "support/ChildProcess.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Another program's connection to a database file, in a child process: it opens the file,
// runs its first statement (none: it only opens it), then idles, keeping what it read, until it
// is asked to run the others. Then it closes the file. While it idles it holds no lock, except
// on the shared memory of a file in WAL mode that it has read.
class OtherProgramConnection {
public:
    OtherProgramConnection(const QString& path, const char* first, std::vector<const char*> later);
    ~OtherProgramConnection();
    OtherProgramConnection(const OtherProgramConnection&) = delete;
    OtherProgramConnection& operator=(const OtherProgramConnection&) = delete;

    // Starts the later statements while a lock of this process keeps them off the file, and
    // returns once the connection's busy handler waits; it waits on until runLater.
    void startWaitingForLock();
    // What the later statements gave, one line each.
    QStringList runLater();

private:
    int m_again[2] = {-1, -1};
    int m_answer[2] = {-1, -1};
    std::unique_ptr<ChildProcess> m_program;
};
