#pragma once

#include "platform/widgets/ProgramWindow.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

// The small frameless dialog that sets the font size of the conversation's text areas.
// Cancel only hides it; a hidden dialog still counts as open and keeps its text.
class wndFontSize : public platform::ProgramWindow<wndFontSize, QDialog> {
    Q_OBJECT
public:
    wndFontSize();

    QLabel* lblFontSize = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void Event_Opening();
    void btnOK_Pressed();
    void btnCancel_Pressed();

    // Escape presses Cancel.
    void reject() override;

private:
    void Layout();
    void CreateControls0();

    bool m_closing = false;
    // The chat service of the conversation it was opened over, for a window built anew.
    QUrl m_serviceBaseUrl;
};
