// Times what an import or restore runs on a chosen file before it reads a row: the private
// copy, then the engine's integrity check, which compares every index with its table, beside
// the quick check that does not, at 20,000 recipes. Run: build/bench/bench_chosen_file.
#include "platform/sqlite/SQLiteDatabase.h"
#include "store/RecipeSchema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {
constexpr int kRecipes = 20000;

QString makeRecipes(const QString& path)
{
    platform::SQLiteDatabase db;
    db.setDatabaseFile(path);
    db.CreateDatabase();
    for (const QString& statement : RecipeSchema::createStatements()) {
        db.ExecuteSQL(statement);
    }
    // About as long as a home cook's recipes: a paragraph of description, a list of
    // ingredients and a page of instructions; an index on the names, as a file may bring.
    db.ExecuteSQL(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Recipes (Name, Description, Ingredients, Instructions, Servings) "
            "SELECT 'Recipe ' || i, hex(randomblob(150)), hex(randomblob(250)), "
            "hex(randomblob(750)), i % 12 FROM n")
            .arg(kRecipes));
    db.ExecuteSQL(QStringLiteral("CREATE INDEX RecipeNames ON Recipes (Name)"));
    return path;
}

double milliseconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main()
{
    QTemporaryDir folder;
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    const QString path = makeRecipes(folder.filePath(QStringLiteral("recipes.sqlite")));
    std::printf("%d recipes, %.1f MB\n", kRecipes, QFileInfo(path).size() / 1e6);
    platform::SQLiteDatabase chosen;
    chosen.setDatabaseFile(path);
    const double copy = milliseconds([&] { chosen.connectPrivateCopy(); });
    QString finding;
    const double integrity = milliseconds([&] { finding = chosen.integrityProblem(); });
    const double quick =
        milliseconds([&] { chosen.SelectSQL(QStringLiteral("PRAGMA quick_check(1)")); });
    std::printf("private copy %8.1f ms\nintegrity check %5.1f ms (%s)\nquick check %9.1f ms\n",
                copy, integrity, finding.isEmpty() ? "sound" : qPrintable(finding), quick);
    return 0;
}
