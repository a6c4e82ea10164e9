/*
 * Prepares and clears the shared application fixture. Each test gets its own temporary data
 * folder, scripted dialogs, a captured debug log and no open database. Teardown closes and deletes
 * leftover windows, then drops the database, the log sink and the dialogs.
 */
#include "AppTest.h"

#include "app/App.h"
#include "base/DebugLog.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QWidget>

void processEvents()
{
    // Deferred deletes are sent on both sides of processEvents, so objects scheduled with
    // deleteLater before or during it are gone when it returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppTest::SetUp()
{
    ASSERT_TRUE(temp.isValid());
    // The application's data folder follows this variable, so each test writes only inside its own
    // temporary folder.
    qputenv("XDG_DATA_HOME", temp.path().toUtf8());
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The fixture keeps a raw pointer for scripting answers, while install receives ownership.
    dialogs = scripted.get();
    platform::Dialogs::install(std::move(scripted));
    base::setDebugLogSink([this](const QString& line) { log << line; });
    // Tests start without a database, and openDatabase makes one when a test needs it.
    App::instance()->db.reset();
}

void AppTest::TearDown()
{
    // Closing first lets windows react as they would for a user, before anything is deleted.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->close();
    }
    processEvents();
    QList<QPointer<QWidget>> leftovers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget()) {
            leftovers << widget;
        }
    }
    // Only parentless windows are deleted, each through a QPointer. One destroyed while another is
    // deleted is then null, and deleting null does nothing.
    for (const QPointer<QWidget>& widget : leftovers) {
        delete widget.data();
    }
    // The database is dropped while the log sink still captures, and before the dialogs go.
    App::instance()->db.reset();
    base::setDebugLogSink({});
    platform::Dialogs::install(nullptr);
    dialogs = nullptr;
}

void AppTest::openDatabase()
{
    App::instance()->Event_Opening();
}

platform::SQLiteDatabase& AppTest::db()
{
    return *App::instance()->db;
}

qint64 AppTest::insertRecipe(const QString& name, const QVariant& servings, const QString& category)
{
    db().ExecuteSQL(QStringLiteral("INSERT INTO Recipes (Name, Description, Servings, Category) "
                                   "VALUES (?, '', ?, ?)"),
                    {name, servings, category});
    // The id is read right after the insert on the same connection.
    return db().LastRowID();
}

QString AppTest::dataPath(const QString& relative) const
{
    return QDir(temp.path()).filePath(relative);
}
