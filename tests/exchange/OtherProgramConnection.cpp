/*
 * Plays another program's SQLite connection to a database file from a child process, so that tests
 * can control when its statements run relative to an output. The constructor makes two pipes and
 * starts a ChildProcess. The child opens the file, runs the optional first statement and leaves a
 * detached thread blocked on the again pipe. One byte sent by the parent releases that thread. The
 * byte chooses whether the later statements run plainly or first report through busyHandler that
 * they met a lock, then wait there for a second byte. The child writes the joined results to
 * answer and exits. The parent closes its own write end of answer, so the child's exit ends
 * runLater's read loop.
 */
#include "OtherProgramConnection.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {
// What the child is told to start with: the later statements, or the same waiting in the busy
// handler for the first lock they meet.
constexpr char kRun = 1;
constexpr char kRunWaitingForLock = 2;
// How long the busy handler waits for a lock otherwise, in tries 10 ms apart.
constexpr int kBusyTries = 500;

// Handed to the busy handler: the child's read end of again, its write end of answer, and whether
// the first busy call should report and pause.
struct Pipes {
    int again;
    int answer;
    bool waitForLock;
};

int busyHandler(void* data, int count)
{
    const auto* pipes = static_cast<const Pipes*>(data);
    // Only the first call of a busy episode (count 0) reports; it then blocks until runLater's
    // byte arrives, and returning 1 makes SQLite retry the lock.
    if (pipes->waitForLock && count == 0) {
        (void)!::write(pipes->answer, &kRunWaitingForLock, 1);
        char go = 0;
        (void)!::read(pipes->again, &go, 1);
        return 1;
    }
    ::usleep(10'000);
    // Otherwise retries every 10 ms; after 500 tries, about 5 seconds, returning 0 makes the
    // statement fail with SQLITE_BUSY, whose message resultOf returns.
    return count < kBusyTries ? 1 : 0;
}

// A statement's first column, its values joined by commas, or the engine's message.
QString resultOf(sqlite3* db, const char* sql)
{
    QStringList values;
    char* error = nullptr;
    // The callback runs once per result row and keeps only column 0; a statement returning no rows
    // yields an empty string.
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** columns, char**) {
            static_cast<QStringList*>(out)->append(QString::fromUtf8(columns[0]));
            return 0;
        },
        &values, &error);
    // An error message replaces any rows gathered before it; sqlite3_free does nothing with the
    // null left when there was no error.
    const QString result = error ? QString::fromUtf8(error) : values.join(u',');
    sqlite3_free(error);
    return result;
}
} // namespace

OtherProgramConnection::OtherProgramConnection(const QString& path, const char* first,
                                               std::vector<const char*> later)
{
    EXPECT_EQ(::pipe(m_again), 0);
    EXPECT_EQ(::pipe(m_answer), 0);
    const QByteArray file = QFile::encodeName(path);
    // Only these two descriptors are copied into the child's code: it reads again and writes
    // answer.
    const int again = m_again[0];
    const int answer = m_answer[1];
    m_program = std::make_unique<ChildProcess>(
        [=] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            if (first) {
                // The first statement's result is discarded; it is run only for the state it
                // leaves the connection in, such as having read the file.
                resultOf(db, first);
            }
            // The statements wait on a detached thread, so the child's function returns right
            // after the first statement.
            std::thread([=] {
                char start = 0;
                (void)!::read(again, &start, 1);
                // The start byte sets the mode: kRunWaitingForLock makes the first busy call
                // report back and pause, kRun does not.
                Pipes pipes{again, answer, start == kRunWaitingForLock};
                sqlite3_busy_handler(db, busyHandler, &pipes);
                QStringList results;
                for (const char* sql : later) {
                    results << resultOf(db, sql);
                }
                sqlite3_close(db);
                const QByteArray bytes = results.join(u'\n').toUtf8();
                (void)!::write(answer, bytes.constData(), size_t(bytes.size()));
                // The child ends at once after writing its answer.
                _exit(0);
            }).detach();
        },
        ChildProcess::Then::Stay);
    ::close(m_answer[1]);
}

OtherProgramConnection::~OtherProgramConnection()
{
    ::close(m_again[0]);
    ::close(m_again[1]);
    ::close(m_answer[0]);
}

void OtherProgramConnection::startWaitingForLock()
{
    EXPECT_EQ(::write(m_again[1], &kRunWaitingForLock, 1), 1);
    char waiting = 0;
    // The one byte the busy handler writes confirms that the child is parked in it.
    EXPECT_EQ(::read(m_answer[0], &waiting, 1), 1) << "the connection never waited for a lock";
}

QStringList OtherProgramConnection::runLater()
{
    EXPECT_EQ(::write(m_again[1], &kRun, 1), 1);
    QByteArray answer;
    char block[4096];
    // Reads until end of file, which comes once the child has exited, since the constructor closed
    // the parent's own write end.
    for (ssize_t count; (count = ::read(m_answer[0], block, sizeof block)) > 0;) {
        answer.append(block, count);
    }
    // Split on newlines, one entry per later statement.
    return QString::fromUtf8(answer).split(u'\n');
}
