#pragma once

#include "support/AppTest.h"

#include <QStringList>

class RecipeWindow;

// The id and the eleven recipe columns, in the editor's order.
extern const QStringList kAllColumns;

// Opens the recipe editor the way the main window's buttons do.
class EditorTest : public AppTest {
protected:
    void SetUp() override;

    RecipeWindow* openEditor(const QString& mode, qint64 recipeId = 0);
    // Each column of the recipe as "column=storage class:hex bytes".
    QStringList storedBytes(qint64 id);
};
