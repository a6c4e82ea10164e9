/*
 * Centres a window over the visible main window when asked for location 1, else on the primary
 * screen's available area, keeping the frame's size and only moving it.
 */
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {
// Skips except, so a main window being placed never centres on itself; nullptr when no visible one
// exists.
QWidget* mainWindow(QWidget* except)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != except && qobject_cast<QMainWindow*>(widget) &&
            widget->objectName() == u"MainWindow" && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}
} // namespace

void placeWindow(QWidget* window, int defaultLocation)
{
    QRect area;
    if (QWidget* main = defaultLocation == 1 ? mainWindow(window) : nullptr) {
        area = main->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace platform
