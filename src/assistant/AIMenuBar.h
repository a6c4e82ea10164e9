#pragma once

#include "platform/widgets/MenuBarDescription.h"

// File, Edit and Style menus of the conversation window. One description for the run.
class AIMenuBar : public platform::MenuBarDescription {
public:
    static AIMenuBar* instance();

    // A window's own bar; "Save as Rich Text" carries its index 1 as property "menuIndex".
    QMenuBar* buildFor(QWidget* window) const;

private:
    AIMenuBar();
    void Untitled0();
    void Untitled1();
    void Untitled2();
};
