#pragma once

#include <functional>

class QAccessibleEvent;
class QObject;

// Stands between Qt and the platform's accessibility bridge while some object has a handler
// here: Qt's events of that object go to its handler first, which takes them (drops them, or
// sends others in their place) or leaves them; every other event passes as it was.
class AccessibleUpdateFilter {
public:
    // True when the handler took the event.
    using Handler = std::function<bool(QAccessibleEvent&)>;

    static void add(QObject& object, Handler handler);
    static void remove(QObject& object);
    // Sends an event past every handler, while assistive technology listens.
    static void send(QAccessibleEvent& event);

private:
    static void filter(QAccessibleEvent* event);
    static void pass(QAccessibleEvent* event);
};
