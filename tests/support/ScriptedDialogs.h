#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Answers every dialog from queues and records what the user would have seen.
// An empty queue answers like a user who cancels.
class ScriptedDialogs : public platform::Dialogs {
public:
    struct FileRequest {
        QString typeName;
        QString defaultName;
        QString title;
    };

    // Recorded.
    QStringList messages;                   // every message box text, in order
    std::vector<MessageDialogSpec> dialogs; // every message dialog shown
    std::vector<FileRequest> saveRequests;
    std::vector<FileRequest> openRequests;
    int printerDialogs = 0;
    std::vector<QUrl> openedUrls;
    int modalWindows = 0;

    // Queued answers.
    std::deque<Answer> dialogAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;
    std::deque<bool> printerAnswers;
    // Each runs one modal window (fill its fields, return QDialog::Accepted or Rejected).
    std::deque<std::function<int(QDialog&)>> modalAnswers;

    void messageBox(const QString& text) override;
    Answer messageDialog(const MessageDialogSpec& question) override;
    QString saveFile(const platform::FileType& type, const QString& defaultName,
                     const QString& title = {}) override;
    QString openFile(const platform::FileType& type) override;
    bool printerDialog(QPrinter& printer) override;
    void openUrl(const QUrl& url) override;
    int execModal(QDialog& dialog) override;
};
