#pragma once

#include "platform/FileType.h"

#include <QString>
#include <QUrl>
#include <memory>

class QDialog;
class QPrinter;

namespace platform {

// Everything that waits for the user or hands work to the desktop goes through here,
// so tests can answer it. Message texts are plain text, never markup.
class Dialogs {
public:
    // Icons of a message dialog, as the program numbers them.
    enum Icon { NoIcon = -1, NoteIcon = 0, CautionIcon = 1, StopIcon = 2, QuestionIcon = 3 };
    enum class Answer { Action, Cancel, Alternate };

    struct MessageDialogSpec {
        int icon = NoteIcon;
        QString actionCaption = QStringLiteral("OK");
        bool cancelVisible = false;
        QString cancelCaption; // empty: the platform's own caption
        bool alternateVisible = false;
        QString alternateCaption;
        QString message;
        QString explanation;

        // A question with an action button and the platform's cancel button.
        static MessageDialogSpec confirmation(int icon, const QString& actionCaption,
                                              const QString& message, const QString& explanation)
        {
            MessageDialogSpec question;
            question.icon = icon;
            question.actionCaption = actionCaption;
            question.cancelVisible = true;
            question.message = message;
            question.explanation = explanation;
            return question;
        }
    };

    virtual ~Dialogs() = default;

    virtual void messageBox(const QString& text) = 0;
    // Closing the dialog any other way than by a button counts as Cancel.
    virtual Answer messageDialog(const MessageDialogSpec& question) = 0;
    // The chosen path with the extension FileType::withOwnSuffix gives it, or empty when
    // cancelled. An empty title keeps the platform's own.
    virtual QString saveFile(const FileType& type, const QString& defaultName,
                             const QString& title = {}) = 0;
    virtual QString openFile(const FileType& type) = 0;
    // Lets the user choose and set up a printer; false when cancelled.
    virtual bool printerDialog(QPrinter& printer) = 0;
    // Opens a file or web address in the user's default application.
    virtual void openUrl(const QUrl& url) = 0;
    // Runs one of the program's own modal windows; returns QDialog::Accepted or Rejected.
    virtual int execModal(QDialog& dialog) = 0;

    static Dialogs& instance();
    // Installs the seam (tests install a scripted one); null restores the Qt one.
    static void install(std::unique_ptr<Dialogs> dialogs);
};

} // namespace platform
