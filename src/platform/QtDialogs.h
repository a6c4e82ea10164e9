/*
 * Declares the Dialogs implementation that answers each call with a real Qt dialog or, for
 * openUrl, the desktop's default application. It holds no state, so one instance serves all calls.
 */
#pragma once

#include "platform/Dialogs.h"

namespace platform {

// The real dialogs: QMessageBox, QFileDialog, QPrintDialog, QDesktopServices.
class QtDialogs : public Dialogs {
public:
    void messageBox(const QString& text) override;
    Answer messageDialog(const MessageDialogSpec& question) override;
    QString saveFile(const FileType& type, const QString& defaultName,
                     const QString& title = {}) override;
    QString openFile(const FileType& type) override;
    bool printerDialog(QPrinter& printer) override;
    void openUrl(const QUrl& url) override;
    int execModal(QDialog& dialog) override;
};

} // namespace platform
