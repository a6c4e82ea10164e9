/*
 * Shared helpers for tests that drive the program's text controls. setText and textOf treat a line
 * edit, a plain text edit and a rich text edit alike, and TextControlsTest opens the recipe editor
 * or the conversation window, the latter pointed at a local HTTP server. SetUp installs an
 * in-memory key store holding a key and opens the database before any test body runs, so windows
 * that read the key or the recipes find them. conversation() keeps the window it opened in a
 * guarded pointer and hands it back on later calls while that window lives.
 */
#pragma once

#include "assistant/GroqAPI.h"
#include "assistant/wndConversation.h"
#include "browser/MainWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/ApiKeyStore.h"
#include "support/AppTest.h"
#include "support/LocalHttpServer.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

// The control must be one of the three kinds: anything that is neither a line edit nor a plain
// text edit is cast to a rich text edit and used as such.
inline void setText(QWidget* control, const QString& text)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(text);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        area->setPlainText(text);
    } else {
        qobject_cast<QTextEdit*>(control)->setPlainText(text);
    }
}

// Reads plain text back from the same three kinds of control that setText accepts, tried in the
// same order.
inline QString textOf(QWidget* control)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->text();
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        return area->toPlainText();
    }
    return qobject_cast<QTextEdit*>(control)->toPlainText();
}

// The program's windows with text controls: the recipe editor and the conversation window,
// the latter talking to a local server.
class TextControlsTest : public AppTest {
public:
    // Opens the editor in the given mode on a newly inserted recipe named Soup, then returns
    // whatever window the editor class reports as open.
    RecipeWindow* editor(const char* mode)
    {
        MainWindow::instance()->openEditor(QString::fromLatin1(mode),
                                           insertRecipe(QStringLiteral("Soup")));
        return RecipeWindow::openInstance();
    }

    // Opens the conversation window and waits until its model list has been answered.
    wndConversation* conversation()
    {
        // The QPointer turns null once the window is destroyed, so a closed window leads to a new
        // one being opened and waited for.
        if (m_conversation) {
            return m_conversation;
        }
        wndConversation* window = wndConversation::instance(server.baseUrl());
        m_conversation = window;
        // The spy is attached after the window is created, so it counts the replies that finish
        // from here on; exactly one must arrive within five seconds, or the expectation fails and
        // the window is still returned.
        QSignalSpy answered(window->Groq->findChild<QNetworkAccessManager*>(),
                            &QNetworkAccessManager::finished);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.size() == 1; }, 5000));
        return window;
    }

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        platform::ApiKeyStore::install(std::make_unique<platform::MemoryApiKeyStore>());
        platform::ApiKeyStore::instance().write(QStringLiteral("gsk_key"));
        openDatabase();
    }

    LocalHttpServer server;

private:
    QPointer<wndConversation> m_conversation;
};
