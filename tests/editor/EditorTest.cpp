#include "EditorTest.h"

#include "browser/MainWindow.h"
#include "editor/RecipeWindow.h"

void EditorTest::SetUp()
{
    AppTest::SetUp();
    openDatabase();
    MainWindow::instance();
}

RecipeWindow* EditorTest::openEditor(const QString& mode, qint64 recipeId)
{
    MainWindow::instance()->openEditor(mode, recipeId);
    RecipeWindow* editor = RecipeWindow::openInstance();
    processEvents();
    return editor;
}
