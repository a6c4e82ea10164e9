#include "assistant/segmented/AccessibleUpdateFilter.h"

#include <QAccessible>
#include <QHash>
#include <QScopedValueRollback>

namespace {
QHash<QObject*, AccessibleUpdateFilter::Handler>& handlers()
{
    static QHash<QObject*, AccessibleUpdateFilter::Handler> all;
    return all;
}
// What Qt called before the filter, and whether the filter is in Qt's chain.
QAccessible::UpdateHandler previous = nullptr;
bool installed = false;
// Set while an event is sent past the handlers.
bool passing = false;
} // namespace

void AccessibleUpdateFilter::add(QObject& object, Handler handler)
{
    if (!installed) {
        previous = QAccessible::installUpdateHandler(&AccessibleUpdateFilter::filter);
        installed = true;
    }
    handlers().insert(&object, std::move(handler));
}

void AccessibleUpdateFilter::remove(QObject& object)
{
    handlers().remove(&object);
    if (!handlers().isEmpty() || !installed) {
        return;
    }
    const QAccessible::UpdateHandler top = QAccessible::installUpdateHandler(previous);
    if (top == &AccessibleUpdateFilter::filter) {
        installed = false;
    } else {
        // One installed after the filter stays, and still hands its events on to it.
        QAccessible::installUpdateHandler(top);
    }
}

void AccessibleUpdateFilter::send(QAccessibleEvent& event)
{
    if (QAccessible::isActive()) {
        const QScopedValueRollback past(passing, true);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleUpdateFilter::filter(QAccessibleEvent* event)
{
    if (!passing) {
        const auto handler = handlers().constFind(event->object());
        if (handler != handlers().cend() && (*handler)(*event)) {
            return;
        }
    }
    pass(event);
}

// On to what Qt would have called without the filter: the handler before it, or the platform,
// which Qt calls only while no handler is installed.
void AccessibleUpdateFilter::pass(QAccessibleEvent* event)
{
    if (previous) {
        previous(event);
        return;
    }
    // Qt applied a table's change to its accessible before it called the filter; a second
    // call would apply it twice. The Linux bridge does nothing else with it.
    if (event->type() == QAccessible::TableModelChanged) {
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&AccessibleUpdateFilter::filter);
}
