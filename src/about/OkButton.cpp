/*
 * Makes a new green OK button, named btnOK, on each call, so every window that asks for one gets
 * its own.
 */
#include "about/OkButton.h"

#include "platform/widgets/CustomButton.h"

platform::CustomButton* newOkButton()
{
    auto* button = new platform::CustomButton(QStringLiteral("OK"),
                                              {{128, 255, 128}, {200, 255, 200}, {0, 202, 0}});
    button->setObjectName(QStringLiteral("btnOK"));
    return button;
}
