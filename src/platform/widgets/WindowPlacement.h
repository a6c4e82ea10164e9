#pragma once

class QWidget;

namespace platform {

// Where a window first appears: 1 centres it over the program's main window (or the
// screen when there is none), 2 centres it on the primary screen.
void placeWindow(QWidget* window, int defaultLocation);

} // namespace platform
