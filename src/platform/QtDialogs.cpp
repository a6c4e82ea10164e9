/*
 * Answers each Dialogs call with a modal Qt dialog parented to the active window, except openUrl,
 * which hands the address to the desktop. Message boxes show plain text under the program's fixed
 * title. saveFile runs its own loop around QFileDialog, so the extension is added, and the
 * overwrite question asked, for the path that is actually returned.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace platform {

namespace {
const QString kTitle = QStringLiteral("Pantrelle");

QMessageBox::Icon toQtIcon(int icon)
{
    // Unknown numbers, NoIcon (-1) among them, show no icon.
    switch (icon) {
    case Dialogs::NoteIcon:
        return QMessageBox::Information;
    case Dialogs::CautionIcon:
        return QMessageBox::Warning;
    case Dialogs::StopIcon:
        return QMessageBox::Critical;
    case Dialogs::QuestionIcon:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt's own overwrite question, in Qt's words; the dialog opens again on No.
bool mayReplace(const QString& path, const QString& title)
{
    QMessageBox box(
        QMessageBox::Warning, title,
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(path).fileName()),
        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // No is the default, so pressing Enter does not replace the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

void QtDialogs::messageBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Dialogs::Answer QtDialogs::messageDialog(const MessageDialogSpec& question)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(kTitle);
    box.setIcon(toQtIcon(question.icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(question.message);
    box.setInformativeText(question.explanation);
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    QAbstractButton* alternate = nullptr;
    if (question.alternateVisible) {
        alternate = box.addButton(question.alternateCaption, QMessageBox::DestructiveRole);
    }
    if (question.cancelVisible) {
        QAbstractButton* cancel =
            question.cancelCaption.isEmpty()
                ? box.addButton(QMessageBox::Cancel)
                : box.addButton(question.cancelCaption, QMessageBox::RejectRole);
        // Escape presses this button, which maps to Cancel below.
        box.setEscapeButton(cancel);
    }
    box.setDefaultButton(action);
    box.exec();
    // Any other outcome, including a close with no button clicked, falls through to Cancel.
    if (box.clickedButton() == action) {
        return Answer::Action;
    }
    if (alternate && box.clickedButton() == alternate) {
        return Answer::Alternate;
    }
    return Answer::Cancel;
}

QString QtDialogs::saveFile(const FileType& type, const QString& defaultName, const QString& title)
{
    // Qt adds a default suffix only to a name without any dot, and a native dialog asks about
    // the name as typed: the extension is added here, and the overwrite question asked here
    // about the file that is really written.
    QString typed = defaultName;
    for (;;) {
        QFileDialog dialog(QApplication::activeWindow(), title, typed, type.filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        // The chosen path is kept so that, after a No to the overwrite question, the dialog
        // reopens on it.
        typed = dialog.selectedFiles().constFirst();
        // With Extensions ".txt", a chosen "/tmp/notes" becomes "/tmp/notes.txt", and it is that
        // file whose existence decides whether to ask.
        const QString path = type.withOwnSuffix(typed, defaultName);
        if (!QFileInfo::exists(path) || mayReplace(path, dialog.windowTitle())) {
            return path;
        }
    }
}

QString QtDialogs::openFile(const FileType& type)
{
    // An empty result means the user cancelled.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                        type.filter());
}

bool QtDialogs::printerDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Settings chosen in the dialog are written into printer.
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

int QtDialogs::execModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace platform
