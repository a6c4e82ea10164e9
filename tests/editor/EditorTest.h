#pragma once

#include "support/AppTest.h"

class RecipeWindow;

// Opens the recipe editor the way the main window's buttons do.
class EditorTest : public AppTest {
protected:
    void SetUp() override;

    RecipeWindow* openEditor(const QString& mode, qint64 recipeId = 0);
};
