/*
 * Builds the resizable licence window: a read-only text view anchored to all four edges, so it
 * grows and shrinks with the window, and an OK button held at the bottom-right corner.
 * Event_Opening loads the licence text again on each opening, resizes the window to its size hint
 * and places it.
 */
#include "about/winLicense.h"

#include "about/AboutResources.h"
#include "about/OkButton.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "platform/widgets/WindowPlacement.h"

#include <QPlainTextEdit>

using platform::AnchoredLayout;
using platform::CustomButton;

winLicense::winLicense()
{
    setObjectName(QStringLiteral("winLicense"));
    setWindowTitle(QStringLiteral("License Agreement"));
    auto* layout = new AnchoredLayout(this, {640, 420}, {400, 240}, {32000, 32000});

    txtLicense = new QPlainTextEdit;
    txtLicense->setObjectName(QStringLiteral("txtLicense"));
    txtLicense->setReadOnly(true);
    txtLicense->setFont(platform::designFont(12));
    layout->addWidget(txtLicense, {20, 20, 600, 346},
                      AnchoredLayout::Left | AnchoredLayout::Top | AnchoredLayout::Right |
                          AnchoredLayout::Bottom);

    btnOK = newOkButton();
    layout->addWidget(btnOK, {560, 380, 60, 22}, AnchoredLayout::Right | AnchoredLayout::Bottom);
    connect(btnOK, &CustomButton::clicked, this, &winLicense::btnOK_Pressed);
}

void winLicense::Event_Opening()
{
    // Empty when the licence resource cannot be read.
    txtLicense->setPlainText(AboutResources::licenseText());
    resize(sizeHint());
    platform::placeWindow(this, 2);
}

void winLicense::btnOK_Pressed()
{
    // Closes, unlike the About window, which only hides.
    close();
}
