#include "exchange/RecipeEditorQuery.h"

#include <QApplication>
#include <QWidget>

bool IsRecipeEditorOpen()
{
    // Asked by name so the restore needs nothing of the editor's own code.
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->objectName() == QLatin1String("RecipeWindow") && window->isVisible();
    });
}
