#include "editor/RecipeMenuBar.h"

#include <memory>

RecipeMenuBar* RecipeMenuBar::instance()
{
    // Stored only once the bar is complete; a failed build leaves nothing behind.
    static std::unique_ptr<RecipeMenuBar> bar;
    if (!bar) {
        bar.reset(new RecipeMenuBar());
    }
    return bar.get();
}

RecipeMenuBar::RecipeMenuBar()
{
    Untitled0();
}

void RecipeMenuBar::Untitled0()
{
    addEditMenu(true);
}
