/*
 * Declares the licence window, with its text view and OK button: Event_Opening fills and places
 * it, and btnOK_Pressed closes it.
 */
#pragma once

#include "platform/widgets/ProgramWindow.h"

#include <QWidget>

class QPlainTextEdit;
namespace platform {
class CustomButton;
}

// Shows the licence agreement; OK closes it.
class winLicense : public platform::ProgramWindow<winLicense, QWidget> {
    Q_OBJECT
public:
    winLicense();

    void Event_Opening();

    QPlainTextEdit* txtLicense = nullptr;
    platform::CustomButton* btnOK = nullptr;

    void btnOK_Pressed();
};
