/*
 * Describes the conversation window's menu bar once per run and builds a separate bar from that
 * description for each window. The constructor adds the File, Edit and Style menus in that order
 * through the three Untitled steps, and buildFor then tags an action on each bar it builds.
 */
#include "assistant/AIMenuBar.h"

#include <QAction>
#include <QMenuBar>
#include <memory>

AIMenuBar* AIMenuBar::instance()
{
    // Stored only once the bar is complete; a failed build leaves nothing behind.
    static std::unique_ptr<AIMenuBar> bar;
    if (!bar) {
        bar.reset(new AIMenuBar());
    }
    return bar.get();
}

AIMenuBar::AIMenuBar()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

QMenuBar* AIMenuBar::buildFor(QWidget* window) const
{
    QMenuBar* bar = build(window);
    // The property goes on the action of the built bar, not on the description, so every window's
    // bar carries it. The value 1 is the entry's position in File, counting from 0.
    bar->findChild<QAction*>(QStringLiteral("FileSaveAsRichText"))->setProperty("menuIndex", 1);
    return bar;
}

void AIMenuBar::Untitled0()
{
    const QString menu = QStringLiteral("FileMenu");
    addMenu(menu, QStringLiteral("&File"));
    addEntry(menu, QStringLiteral("FileSaveConversion"), QStringLiteral("&Save Conversion"));
    addEntry(menu, QStringLiteral("FileSaveAsRichText"), QStringLiteral("Save as Rich Text"));
}

void AIMenuBar::Untitled1()
{
    addEditMenu(true);
}

void AIMenuBar::Untitled2()
{
    const QString menu = QStringLiteral("StyleMenu");
    addMenu(menu, QStringLiteral("&Style"));
    addEntry(menu, QStringLiteral("StyleFontSize"), QStringLiteral("Font Size"));
}
