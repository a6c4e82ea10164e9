#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "assistant/AIFileTypeGroup.h"
#include "browser/MainMenuBar.h"
#include "browser/MainWindow.h"
#include "platform/UnexpectedError.h"

int main(int argc, char* argv[])
{
    FileTypeGroup1::Initialize();
    AIFileTypeGroup::Initialize();
    App app(argc, argv);
    MainMenuBar::instance();
    try {
        app.Event_Opening();
    } catch (const std::exception& e) {
        // The program goes on with the database unconnected.
        platform::reportUnexpected(QString::fromUtf8(e.what()));
    }
    try {
        MainWindow::instance();
    } catch (const std::exception& e) {
        // Without its main window the program has nothing to run.
        platform::reportUnexpected(QString::fromUtf8(e.what()));
        return 1;
    }
    return app.run();
}
