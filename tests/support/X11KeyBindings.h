#pragma once

#include <QtGlobal>
#include <memory>

class QPlatformTheme;

// The keys bound as in the X11 runs while the object lives, on a platform such as offscreen that
// binds them by another scheme, where Ctrl+K, for one, deletes nothing.
class X11KeyBindings {
public:
    X11KeyBindings();
    ~X11KeyBindings();

private:
    Q_DISABLE_COPY(X11KeyBindings)

    QPlatformTheme* m_platformTheme;
    std::unique_ptr<QPlatformTheme> m_x11Theme;
};
