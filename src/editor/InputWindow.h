#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
namespace platform {
class CustomButton;
}

// A modal one-line prompt, made afresh for each question. Accepts only a non-empty entry,
// trimmed; anything but an accepted entry leaves UserCancelled true.
class InputWindow : public QDialog {
    Q_OBJECT
public:
    InputWindow();

    // Opens the prompt and returns once it has closed.
    void ShowModal();
    void Event_Opening();

    bool UserCancelled = false;
    QString UserText;

    QLabel* lblPrompt = nullptr;
    QLineEdit* txtInput = nullptr;
    platform::CustomButton* btnOK = nullptr;
    platform::CustomButton* btnCancel = nullptr;

    bool txtInput_KeyDown(int key);
    void btnOK_Pressed();
    void btnCancel_Pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
