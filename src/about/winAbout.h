#pragma once

#include "platform/widgets/ProgramWindow.h"

#include <QWidget>

class QLabel;
class QUrl;
namespace platform {
class CustomButton;
}

// The About box: the program's name, version and credits, and links to the maker's web
// site and donation page. OK only hides it; it stays the open instance for the run.
class winAbout : public platform::ProgramWindow<winAbout, QWidget> {
    Q_OBJECT
public:
    winAbout();

    void Event_Opening();

    QLabel* lblProgramName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCredits = nullptr;
    QLabel* lblWebSite = nullptr;
    QLabel* lblDonation = nullptr;
    QLabel* picDonation = nullptr;
    platform::CustomButton* btnOK = nullptr;

    void btnOK_Pressed();

private:
    // A label showing the caption as a link that opens the address in the browser.
    QLabel* linkLabel(const char* name, const QUrl& address, const QString& caption);
};
