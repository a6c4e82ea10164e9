#include "app/App.h"

#include "base/Exceptions.h"
#include "base/ReplacementFile.h"
#include "platform/Dialogs.h"
#include "platform/UnexpectedError.h"
#include "platform/sqlite/PrivateFolder.h"
#include "store/RecipeSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>

using base::DatabaseException;
using base::IOException;
using platform::Dialogs;
using platform::SQLiteDatabase;

namespace {
void createFolder(const QString& path)
{
    if (!QFileInfo::exists(path) && !QDir().mkdir(path)) {
        throw IOException(QStringLiteral("Could not create folder: ") + path);
    }
}
} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    // The resources live in the static core library: without this reference the linker
    // would leave them out.
    Q_INIT_RESOURCE(resources);
    setApplicationName(QStringLiteral("Pantrelle"));
    setOrganizationName(QStringLiteral("Orvane Software"));
    setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                              .arg(MajorVersion)
                              .arg(MinorVersion)
                              .arg(BugVersion)
                              .arg(NonReleaseVersion));
    setWindowIcon(QIcon(QStringLiteral(":/icons/pantrelle.png")));
    setStyle(QStringLiteral("Fusion"));
    // The windows are laid out for a narrow sans-serif like Arial; Liberation Sans has its
    // metrics, where the desktop's default font would clip the labels.
    setFont(QFont(QStringLiteral("Liberation Sans"), font().pointSize()));
}

App* App::instance()
{
    return static_cast<App*>(QCoreApplication::instance());
}

QString App::dataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(QDir(base).filePath(QStringLiteral("Orvane\u2011Software")))
        .filePath(QStringLiteral("Pantrelle"));
}

QString App::databasePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Pantrelle.sqlite"));
}

void App::Event_Opening()
{
    db = std::make_unique<SQLiteDatabase>();
    const QString folder = dataFolder();
    const QString parent = QFileInfo(folder).path();
    QDir().mkpath(QFileInfo(parent).path()); // the user's data folder itself
    createFolder(parent);
    createFolder(folder);
    // A backup or save killed on its way leaves its temporary file behind, and so does a
    // restore that replaced the database file, beside the file a link leads to.
    base::ReplacementFile::removeLeftovers(folder);
    const QString databaseFolder =
        QFileInfo(base::ReplacementFile::resolvedTarget(databasePath())).path();
    if (databaseFolder != folder) {
        base::ReplacementFile::removeLeftovers(databaseFolder);
    }
    // So does a killed import or restore its private copy of the chosen file.
    platform::PrivateFolder::removeLeftovers();
    db->setDatabaseFile(databasePath());
    if (!QFileInfo::exists(db->DatabaseFile())) {
        try {
            db->CreateDatabase();
        } catch (const IOException& e) {
            Dialogs::instance().messageBox(QStringLiteral("Could not create database: ") +
                                           e.Message);
            return;
        }
        RecipeSchema::createTables(
            *db, [](const QString& text) { Dialogs::instance().messageBox(text); });
    }
    try {
        db->Connect();
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Database connection error: ") + e.Message);
    }
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        platform::reportUnexpected(QString::fromUtf8(e.what()));
    } catch (...) {
        platform::reportUnexpected(QStringLiteral("unknown exception"));
    }
    return false;
}

int App::run()
{
    m_running = true;
    return exec();
}

void App::Quit(int exitCode)
{
    if (m_quitting) {
        return;
    }
    m_quitting = true;
    // Qt remembers an exit for every later event loop, so ask only once the program's own
    // loop runs.
    if (m_running) {
        QCoreApplication::exit(exitCode);
    }
}
