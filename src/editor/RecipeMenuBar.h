#pragma once

#include "platform/widgets/MenuBarDescription.h"

// The recipe editor's menu bar: one visible Edit menu. One description for the run.
class RecipeMenuBar : public platform::MenuBarDescription {
public:
    static RecipeMenuBar* instance();

private:
    RecipeMenuBar();
    void Untitled0();
};
