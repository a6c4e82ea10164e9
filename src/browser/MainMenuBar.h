#pragma once

#include "platform/widgets/MenuBarDescription.h"

// File, Edit (hidden) and Help menus of the main window. One description for the run.
class MainMenuBar : public platform::MenuBarDescription {
public:
    static MainMenuBar* instance();

private:
    MainMenuBar();
    void Untitled0();
    void Untitled1();
    void Untitled2();
};
