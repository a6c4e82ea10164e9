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
    MainWindow* main = MainWindow::instance();
    main->Mode = mode;
    main->EditRecipeID = recipeId;
    RecipeWindow* editor = RecipeWindow::instance();
    editor->Show();
    processEvents();
    return editor;
}
