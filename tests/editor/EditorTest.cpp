/*
 * Sets up editor tests: each starts with an open database and the main window, opens the recipe
 * editor through the main window's openEditor, and can dump a stored recipe row.
 */
#include "EditorTest.h"

#include "browser/MainWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeColumns.h"

const QStringList kAllColumns = QStringList{"id"} + recipeColumnNames();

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

QStringList EditorTest::storedBytes(qint64 id)
{
    QStringList parts;
    for (const QString& column : kAllColumns) {
        // Reading each column as storage class and hex bytes compares exact stored values, not
        // converted text.
        parts << "typeof(\"" + column + "\") || ':' || hex(\"" + column + "\")";
    }
    const platform::DatabaseRow row =
        db().SelectSQL("SELECT " + parts.join(", ") + " FROM Recipes WHERE id = ?", {id}).RowAt(0);
    QStringList bytes;
    for (int i = 0; i < row.ColumnCount(); ++i) {
        bytes << kAllColumns.at(i) + "=" + row.ColumnAt(i).StringValue();
    }
    return bytes;
}
