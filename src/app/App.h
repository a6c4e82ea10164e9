#pragma once

#include "platform/sqlite/SQLiteDatabase.h"

#include <QApplication>
#include <memory>

// The application object: holds the one connection to the recipe database for the run.
class App : public QApplication {
    Q_OBJECT
public:
    static constexpr int MajorVersion = 1;
    static constexpr int MinorVersion = 9;
    static constexpr int BugVersion = 0;
    static constexpr int NonReleaseVersion = 0;
    static constexpr int StageCode = 3; // final release

    App(int& argc, char** argv);

    static App* instance();

    // Makes the data folder, creates the database on the first run, connects.
    void Event_Opening();

    // ".../Orvane‑Software/Pantrelle" under the user's data folder.
    static QString dataFolder();
    static QString databasePath();

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the program's event loop until Quit.
    int run();
    // Ends the event loop with the code, once, however often it is asked.
    void Quit(int exitCode);
    bool isQuitting() const { return m_quitting; }

    // Null until the opening assigns it; then the same object for the run.
    std::unique_ptr<platform::SQLiteDatabase> db;

private:
    bool m_running = false;
    bool m_quitting = false;
};
