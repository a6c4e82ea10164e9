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
    const QString menu = QStringLiteral("EditMenu");
    addMenu(menu, QStringLiteral("&Edit"));
    addEntry(menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    addSeparator(menu, QStringLiteral("EditSeparator1"));
    addEntry(menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    addEntry(menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    addEntry(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    addEntry(menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    addSeparator(menu, QStringLiteral("EditSeparator2"));
    addEntry(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
             QStringLiteral("Ctrl+A"));
}
