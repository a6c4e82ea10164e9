/*
 * Each dialog call is recorded in the matching public field, then answered from the front of its
 * queue through takeOr. An empty queue gives the answer of a user who backs out: Cancel, an empty
 * path, false, or Rejected for a modal window. A test therefore queues answers before the code
 * under test runs and reads the records afterwards.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

namespace {
// The front answer is moved out and popped, so each queued answer is used once. An empty queue
// returns the fallback and changes nothing.
template <typename T> T takeOr(std::deque<T>& queue, T fallback)
{
    if (queue.empty()) {
        return fallback;
    }
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
} // namespace

void ScriptedDialogs::messageBox(const QString& text)
{
    messages << text;
}

platform::Dialogs::Answer ScriptedDialogs::messageDialog(const MessageDialogSpec& question)
{
    dialogs.push_back(question);
    return takeOr(dialogAnswers, Answer::Cancel);
}

QString ScriptedDialogs::saveFile(const platform::FileType& type, const QString& defaultName,
                                  const QString& title)
{
    saveRequests.push_back({type.Name, defaultName, title});
    return takeOr(saveAnswers, QString());
}

QString ScriptedDialogs::openFile(const platform::FileType& type)
{
    openRequests.push_back({type.Name, QString(), QString()});
    return takeOr(openAnswers, QString());
}

bool ScriptedDialogs::printerDialog(QPrinter&)
{
    ++printerDialogs;
    return takeOr(printerAnswers, false);
}

void ScriptedDialogs::openUrl(const QUrl& url)
{
    openedUrls.push_back(url);
}

int ScriptedDialogs::execModal(QDialog& dialog)
{
    ++modalWindows;
    auto answer = takeOr(modalAnswers, std::function<int(QDialog&)>());
    // An empty function, from an empty queue, leaves the dialog unexecuted and reports Rejected.
    return answer ? answer(dialog) : int(QDialog::Rejected);
}
