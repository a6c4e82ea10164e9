/*
 * Checks pasting into four text controls of the editor and conversation windows, by Ctrl+V and
 * through the window's EditPaste action. For each pair the control starts as "Salt" with the
 * cursor at its end. An empty clipboard and one holding only PNG data must leave it unchanged, and
 * a clipboard with both HTML and plain text must add the plain text.
 */
#include "TextControlsTest.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
class PasteGuardTest : public TextControlsTest {};

void pasteByKey(QWidget* area)
{
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
}

void pasteByMenu(QWidget* area)
{
    // Triggers the action as choosing Edit > Paste would, with the area still focused.
    area->window()->findChild<QAction*>(QStringLiteral("EditPaste"))->trigger();
}
} // namespace

TEST_F(PasteGuardTest, AnEmptyClipboardPastesNothingAndTextIsPastedAsPlainText)
{
    const struct {
        const char* name;
        std::function<QWidget*(PasteGuardTest&)> area;
    } areas[] = {
        {"description", [](PasteGuardTest& t) { return t.editor("Add")->txtDescription; }},
        {"instructions", [](PasteGuardTest& t) { return t.editor("Add")->txtInstructions; }},
        {"message", [](PasteGuardTest& t) { return t.conversation()->UserMessageTextField; }},
        {"transcript", [](PasteGuardTest& t) { return t.conversation()->ResponsesTextArea; }},
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> paste;
    } ways[] = {{"Ctrl+V", pasteByKey}, {"Edit menu", pasteByMenu}};
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const auto& a : areas) {
        QWidget* area = a.area(*this);
        area->activateWindow();
        area->setFocus();
        // Focus is awaited because window activation completes through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }));
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(a.name) + ", " + way.name);
            setText(area, QStringLiteral("Salt"));
            // Ctrl+End puts the cursor after "Salt", so a paste appends.
            QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);

            clipboard->clear();
            way.paste(area);
            auto* image = new QMimeData;
            image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
            // The clipboard takes ownership of the QMimeData.
            clipboard->setMimeData(image);
            way.paste(area);
            EXPECT_EQ(textOf(area), QStringLiteral("Salt"));

            auto* rich = new QMimeData;
            rich->setHtml(QStringLiteral("<b>and</b> pepper"));
            // The plain text carries the leading space, so only it yields "Salt and pepper"; the
            // HTML would give "Saltand pepper".
            rich->setText(QStringLiteral(" and pepper"));
            clipboard->setMimeData(rich);
            way.paste(area);
            EXPECT_EQ(textOf(area), QStringLiteral("Salt and pepper"));
        }
    }
}
