/*
 * While an X11KeyBindings lives, Qt's global platform theme is an X11Theme. It reports the X11
 * keyboard scheme and hands palette, font and every other hint to the theme it replaced. The
 * destructor puts the saved theme back, so nested instances must be destroyed in reverse order of
 * creation.
 */
#include "X11KeyBindings.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

namespace {
// The platform's theme, but for the scheme by which Qt binds keys: Qt asks the theme in place.
class X11Theme : public QPlatformTheme {
public:
    explicit X11Theme(const QPlatformTheme& platform) : m_platform(platform) {}

    QVariant themeHint(ThemeHint hint) const override
    {
        return hint == KeyboardScheme ? QVariant(int(X11KeyboardScheme))
                                      : m_platform.themeHint(hint);
    }
    const QPalette* palette(Palette type) const override { return m_platform.palette(type); }
    const QFont* font(Font type) const override { return m_platform.font(type); }

private:
    const QPlatformTheme& m_platform;
};
} // namespace

// m_platformTheme is declared first and so is initialized first, which lets the wrapper be built
// around the saved theme.
X11KeyBindings::X11KeyBindings()
    : m_platformTheme(QGuiApplicationPrivate::platform_theme),
      m_x11Theme(std::make_unique<X11Theme>(*m_platformTheme))
{
    QGuiApplicationPrivate::platform_theme = m_x11Theme.get();
}

X11KeyBindings::~X11KeyBindings()
{
    QGuiApplicationPrivate::platform_theme = m_platformTheme;
}
