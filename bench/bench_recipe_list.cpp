// Times the main window's recipe list rebuild against the bare cost of stepping the same
// SELECT through libsqlite3, at 100,000 recipes. Run: make bench (or
// build/bench/bench_recipe_list).
#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "base/DebugLog.h"
#include "browser/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/sqlite/PreparedStatement.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr int kRecipes = 100000;
constexpr int kRuns = 5;

// Inserts every row in one transaction. (i * 7919) % kRecipes gives each number below 100,000
// exactly once but out of order (i = 1 gives 7919), so ORDER BY Name has real sorting to do. One
// row in 13 (i % 13 == 0) is a pie, about 7,693 rows.
void fill(platform::SQLiteDatabase& db)
{
    db.ExecuteSQL(QStringLiteral("BEGIN"));
    platform::PreparedStatement insert = db.Prepare(QStringLiteral(
        "INSERT INTO Recipes (Name, Description, Servings, Category) VALUES (?, '', ?, ?)"));
    for (int i = 0; i < kRecipes; ++i) {
        insert.bindAll(
            {QStringLiteral("Recipe %1 %2").arg((i * 7919) % kRecipes).arg(i % 13 ? "stew" : "pie"),
             i % 12, QStringLiteral("Dinner")});
        insert.ExecuteSQL();
    }
    db.ExecuteSQL(QStringLiteral("COMMIT"));
}

// Steps the statement and touches every column, as any reader of the rows must.
double bareQuery(sqlite3* handle, const QByteArray& sql)
{
    // The timer covers preparing, stepping and finalizing, as the rebuild must do all three.
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
    qint64 sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        sink += sqlite3_column_int64(statement, 0);
        sink += sqlite3_column_bytes(statement, 1);
        sink += sqlite3_column_bytes(statement, 2);
    }
    sqlite3_finalize(statement);
    // Using the sum gives the column reads an effect; the branch prints at most a blank line.
    if (sink == 42) {
        std::puts("");
    }
    return timer.nsecsElapsed() / 1e6;
}

// Keeps the fastest of kRuns runs, so a single slow run from other work on the machine does not
// count.
double best(const std::function<double()>& run)
{
    double result = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        result = std::min(result, run());
    }
    return result;
}

void compare(MainWindow* window, const QString& search)
{
    // With signals blocked, setting the search text runs no handler tied to the field, so only the
    // timed LoadRecipeList calls refill the list.
    window->txtSearch->blockSignals(true);
    window->txtSearch->setText(search);
    window->txtSearch->blockSignals(false);
    QString sql = QStringLiteral("SELECT id, Name, Servings FROM Recipes");
    if (!search.isEmpty()) {
        // The search goes into the bare query's LIKE pattern, so "pie" keeps only the pie rows.
        sql += QStringLiteral(" WHERE Name LIKE '%") + search + QStringLiteral("%'");
    }
    sql += QStringLiteral(" ORDER BY Name");
    const double load = best([&] {
        // The program runs its events between two refills, as a user types.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->LoadRecipeList();
        return timer.nsecsElapsed() / 1e6;
    });
    const double bare =
        best([&] { return bareQuery(App::instance()->db->Handle(), sql.toUtf8()); });
    // A ratio of 1.00 means the rebuild costs no more than stepping the rows.
    std::printf("%-22s rows %6d  LoadRecipeList %8.1f ms  bare query %8.1f ms  ratio %.2f\n",
                search.isEmpty() ? "unfiltered" : qPrintable("search '" + search + "'"),
                window->lstRecipes->rowCount(), load, bare, load / bare);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    // Points the program's data at the temporary folder, so the benchmark starts on a fresh, empty
    // store.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    base::setDebugLogSink([](const QString&) {});
    app.Event_Opening();
    // Filled after Event_Opening, which is where app.db gets set up.
    fill(*app.db);
    MainWindow* window = MainWindow::instance();
    compare(window, QString());
    compare(window, QStringLiteral("pie"));
    return 0;
}
