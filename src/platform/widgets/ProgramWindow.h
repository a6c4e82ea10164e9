#pragma once

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

// The life of a window that has at most one open instance, reached through
// Self::instance(args...): build (constructor) -> register -> Event_Opening(args...) -> show
// when visible by design; the open instance ignores the arguments. A window that closed itself
// while opening is never shown, and the registry forgets a window as soon as its close is accepted.
//
// Self derives from ProgramWindow<Self, QMainWindow/QWidget/QDialog> and may define
// Event_Opening() and Event_Closing().
template <typename Self, typename Base> class ProgramWindow : public Base {
public:
    template <typename... Args> static Self* instance(const Args&... openingArgs)
    {
        return instanceBuiltBy([] { return new Self(); }, openingArgs...);
    }

    // As instance(), for a window whose constructor takes arguments: `build` makes it.
    template <typename Build, typename... Args>
    static Self* instanceBuiltBy(const Build& build, const Args&... openingArgs)
    {
        if (s_open) {
            return s_open;
        }
        Self* window = build();
        s_open = window;
        window->Event_Opening(openingArgs...);
        if (!window->m_closed && window->m_visibleByDesign) {
            window->Show();
        }
        return window;
    }

    // The open instance, or null; never builds one.
    static Self* openInstance() { return s_open; }

    // Makes the window visible and brings it to the front; nothing once it has closed.
    void Show()
    {
        if (m_closed) {
            return;
        }
        this->show();
        this->raise();
        this->activateWindow();
    }

    // Defaults; a window's own versions (public) hide these.
    void Event_Opening() {}
    void Event_Closing() {}

protected:
    explicit ProgramWindow(QWidget* parent = nullptr) : Base(parent)
    {
        this->setAttribute(Qt::WA_DeleteOnClose);
    }

    void setVisibleByDesign(bool visible) { m_visibleByDesign = visible; }

    void closeEvent(QCloseEvent* event) override
    {
        Base::closeEvent(event);
        if (!event->isAccepted()) {
            return;
        }
        m_closed = true;
        if (s_open.data() == static_cast<Self*>(this)) {
            s_open = nullptr;
        }
        static_cast<Self*>(this)->Event_Closing();
    }

private:
    static inline QPointer<Self> s_open;
    bool m_closed = false;
    bool m_visibleByDesign = true;
};

} // namespace platform
