/*
 * Drives the conversation window end to end against a LocalHttpServer, checking its layout,
 * sending, transcript drawing, model list, key handling, menus, saving and font size dialog. The
 * fixture installs an in-memory key store holding a key before any window is made. openWindow then
 * waits until the window's one model list request has finished, so every test starts from an
 * answered window. Tests reach into the window's public members (Groq, the two text areas and the
 * menu actions) and call handlers such as Groq_ResponseReceived directly to draw chosen histories
 * without network traffic. Dialogs are answered and recorded through the fixture's dialogs object,
 * whose messages, save requests and modal answers the tests check.
 */
#include "app/App.h"
#include "assistant/GroqAPI.h"
#include "assistant/wndConversation.h"
#include "assistant/wndFontSize.h"
#include "browser/MainWindow.h"
#include "editor/RecipeWindow.h"
#include "platform/ApiKeyStore.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/PopupMenu.h"
#include "support/AppTest.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <functional>

namespace {
// Builds one history element with a role and content, the shape that messages() returns and that
// requests to the server carry.
QJsonObject entry(const QString& role, const QString& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// The field's plain text, which also holds the placeholder when nothing has been typed.
QString fieldText(const wndConversation& window)
{
    return window.UserMessageTextField->toPlainText();
}

class ConversationWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Ownership moves into install; keyStore keeps a raw pointer so tests can read, write and
        // forget the stored key.
        auto store = std::make_unique<platform::MemoryApiKeyStore>();
        keyStore = store.get();
        // Written before any window exists, so the first window finds a key.
        keyStore->write(QStringLiteral("gsk_secret_key"));
        platform::ApiKeyStore::install(std::move(store));
    }

    // Opens the window and waits until its model list has been answered.
    wndConversation* openWindow()
    {
        // The spy is made right after instance() returns; a reply is delivered only through the
        // event loop, which has not run yet, so the one finished signal for the model list cannot
        // be missed.
        wndConversation* window = wndConversation::instance(server.baseUrl());
        QSignalSpy answered(window->Groq->findChild<QNetworkAccessManager*>(),
                            &QNetworkAccessManager::finished);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.size() == 1; }, 5000));
        processEvents();
        return window;
    }

    void send(wndConversation& window, const QString& text)
    {
        window.UserMessageTextField->setPlainText(text);
        // Return in the field sends the message, as EnterSendsShiftEnterBreaksTheLine checks.
        QTest::keyClick(window.UserMessageTextField, Qt::Key_Return);
    }

    bool waitForChats(int count)
    {
        // Waits up to five seconds for the number of chat requests to equal count exactly.
        return QTest::qWaitFor([&] { return server.countOf(LocalHttpServer::kChatPath) == count; },
                               5000);
    }

    LocalHttpServer server;
    platform::MemoryApiKeyStore* keyStore = nullptr;
};
} // namespace

TEST_F(ConversationWindowTest, OpensOnceWithItsDesignAndAsksForTheModelsOnce)
{
    wndConversation* window = openWindow();
    // The transcript is 330 pixels tall and the field starts 4 pixels below it, in a 693 by 410
    // content area.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pantrelle - AI"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(693, 410));
    EXPECT_EQ(window->ResponsesTextArea->geometry(), QRect(0, 0, 693, 330));
    EXPECT_EQ(window->UserMessageTextField->mapTo(window->centralWidget(), QPoint(0, 0)),
              QPoint(0, 334));
    // A new window shows the placeholder, not an empty field.
    EXPECT_EQ(fieldText(*window), wndConversation::kPlaceholder);
    EXPECT_FALSE(window->ModelsPopupMenu->isVisible());
    // The default model, memory switched on, and the key taken from the installed store.
    EXPECT_EQ(window->Groq->Model, QStringLiteral("llama-3.3-70b-versatile"));
    EXPECT_TRUE(window->Groq->Memory);
    EXPECT_EQ(window->Groq->APIKey, QStringLiteral("gsk_secret_key"));
    EXPECT_EQ(QFontInfo(window->ResponsesTextArea->font()).pixelSize(), 14);

    // Both Ask AI buttons show this same window and ask for nothing more.
    window->ResponsesTextArea->setPlainText(QStringLiteral("kept"));
    // Three ways to reach the assistant: the main window's button, and the recipe window's button
    // once Add Recipe has opened that window.
    MainWindow::instance()->btnAI->click();
    MainWindow::instance()->btnAddRecipe->click();
    ASSERT_TRUE(RecipeWindow::openInstance());
    RecipeWindow::openInstance()->btnAI->click();
    processEvents();
    // All three give back the first instance, with one models request in total and the transcript
    // left untouched.
    EXPECT_EQ(wndConversation::instance(), window);
    EXPECT_EQ(server.countOf(LocalHttpServer::kModelsPath), 1);
    EXPECT_EQ(window->ResponsesTextArea->toPlainText(), QStringLiteral("kept"));
}

TEST_F(ConversationWindowTest, ControlsFollowTheWindowSize)
{
    wndConversation* window = openWindow();
    const struct {
        QSize content;
        QRect transcript;
        int fieldTop;
    } cases[] = {{{900, 600}, {0, 0, 900, 520}, 524}, {{388, 260}, {0, 0, 388, 180}, 184}};
    for (const auto& c : cases) {
        // The menu bar's height is added so the central widget gets exactly the wanted content
        // size.
        window->resize(c.content.width(), c.content.height() + window->menuBar()->height());
        processEvents();
        ASSERT_EQ(window->centralWidget()->size(), c.content);
        EXPECT_EQ(window->ResponsesTextArea->geometry(), c.transcript);
        EXPECT_EQ(window->UserMessageTextField->mapTo(window->centralWidget(), QPoint(0, 0)).y(),
                  c.fieldTop);
        EXPECT_EQ(window->UserMessageTextField->width(), c.content.width());
    }
    // 388 by 260 is the smallest content size, which is the second case above.
    EXPECT_EQ(window->centralWidget()->minimumSizeHint(), QSize(388, 260));
}

TEST_F(ConversationWindowTest, ClosedWindowComesBackNew)
{
    wndConversation* window = openWindow();
    send(*window, QStringLiteral("first"));
    ASSERT_TRUE(waitForChats(1));
    // After closing, openWindow builds a new instance that asks for the models again.
    window->close();
    processEvents();

    window = openWindow();
    EXPECT_EQ(fieldText(*window), wndConversation::kPlaceholder);
    EXPECT_TRUE(window->ResponsesTextArea->toPlainText().isEmpty());
    send(*window, QStringLiteral("second"));
    ASSERT_TRUE(waitForChats(2));
    // The new window's first chat carries only "second", so nothing of the closed conversation
    // goes with it.
    EXPECT_TRUE(server.requests.back().body.startsWith(
        R"({"messages":[{"role":"user","content":"second"}],"model":)"));
}

TEST_F(ConversationWindowTest, EnterSendsShiftEnterBreaksTheLine)
{
    // Chats are never answered in this test, so the field keeps what was sent.
    server.answer(LocalHttpServer::kChatPath, {0, {}, LocalHttpServer::Reply::NeverAnswer});
    wndConversation* window = openWindow();
    QPlainTextEdit* field = window->UserMessageTextField;

    field->setPlainText(QString());
    // Return on an empty field sends nothing and leaves focus in the field.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fieldText(*window), QString());
    EXPECT_EQ(window->focusWidget(), field);

    field->setPlainText(QStringLiteral("a"));
    field->moveCursor(QTextCursor::End);
    // Shift+Return inserts a line break, and Tab inserts a tab character instead of moving focus.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(fieldText(*window), QStringLiteral("a\n\t"));

    send(*window, QStringLiteral("  word  "));
    // Keypad Enter sends just as Return does, giving two requests; the history holds the trimmed
    // "word" twice, while the field keeps its untrimmed text because no answer arrives.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitForChats(2));
    EXPECT_EQ(fieldText(*window), QStringLiteral("  word  "));
    EXPECT_EQ(window->Groq->messages(), (QJsonArray{entry("user", "word"), entry("user", "word")}));

    clearLog();
    // A message of only whitespace still makes a third chat request, writes one log line and
    // leaves the history at two entries.
    send(*window, QStringLiteral("  \n "));
    ASSERT_TRUE(waitForChats(3));
    EXPECT_EQ(log, QStringList{QStringLiteral("Content cannot be empty.")});
    EXPECT_EQ(window->Groq->messages().size(), 2);
}

TEST_F(ConversationWindowTest, ClickEmptiesOnlyThePlaceholder)
{
    wndConversation* window = openWindow();
    QWidget* viewport = window->UserMessageTextField->viewport();
    // The placeholder check ignores letter case, so a click also empties the upper-case form.
    window->UserMessageTextField->setPlainText(wndConversation::kPlaceholder.toUpper());
    QTest::mouseClick(viewport, Qt::LeftButton);
    EXPECT_EQ(fieldText(*window), QString());

    // Any other text, even the placeholder plus one letter, is left as it is.
    window->UserMessageTextField->setPlainText(wndConversation::kPlaceholder + QStringLiteral("x"));
    QTest::mouseClick(viewport, Qt::LeftButton);
    EXPECT_EQ(fieldText(*window), wndConversation::kPlaceholder + QStringLiteral("x"));
}

TEST_F(ConversationWindowTest, ReplyRedrawsTheTranscriptAndClearsTheField)
{
    // Against the default window of 131072 tokens, the 2048 given here yields the logged 2048 /
    // 131072 = 1.5625%.
    server.answer(LocalHttpServer::kChatPath, {200, LocalHttpServer::chatReply("reply", 2048)});
    // Answers are handed out in order: the first send gets "reply" and the second gets the fenced
    // text.
    server.answer(LocalHttpServer::kChatPath,
                  {200, LocalHttpServer::chatReply("```x``` done", 10)});
    wndConversation* window = openWindow();
    clearLog();
    send(*window, QStringLiteral("hi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(*window).isEmpty(); }, 5000));
    // Each turn is drawn as a role heading, its text and blank lines; after the reply the field is
    // empty and keeps focus.
    EXPECT_EQ(window->ResponsesTextArea->toPlainText(),
              QStringLiteral("USER:\nhi\n\nASSISTANT:\nreply\n\n\n"));
    EXPECT_EQ(window->focusWidget(), window->UserMessageTextField);
    EXPECT_EQ(log, QStringList{"GroqAPI.CheckContextWindowUsage: Percentage Used: 1.5625%"});

    send(*window, QStringLiteral("more"));
    // Text typed while waiting is still cleared when the reply arrives.
    window->UserMessageTextField->setPlainText(QStringLiteral("typed while waiting"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(*window).isEmpty(); }, 5000));
    // Code fence marks are not drawn, so "```x``` done" shows as "x done".
    EXPECT_EQ(window->ResponsesTextArea->toPlainText(),
              QStringLiteral(
                  "USER:\nhi\n\nASSISTANT:\nreply\n\n\nUSER:\nmore\n\nASSISTANT:\nx done\n\n\n"));
}

TEST_F(ConversationWindowTest, AnswersWithoutTextOrRoleDrawAndLaterRepliesStillDraw)
{
    // Builds a reply whose message has content but no role, by editing a normal chat reply.
    QJsonObject roleless = QJsonDocument::fromJson(LocalHttpServer::chatReply("fish")).object();
    QJsonArray choices = roleless["choices"].toArray();
    QJsonObject choice = choices[0].toObject();
    choice["message"] = QJsonObject{{"content", "fish"}};
    choices[0] = choice;
    roleless["choices"] = choices;
    const struct {
        QByteArray reply;
        QString shown;
    } replies[] = {{LocalHttpServer::chatReply(QJsonValue::Null), ""},
                   {LocalHttpServer::chatReply(42), ""},
                   {QJsonDocument(roleless).toJson(), "fish"},
                   {LocalHttpServer::chatReply("soup"), "soup"}};
    for (const auto& reply : replies) {
        server.answer(LocalHttpServer::kChatPath, {200, reply.reply});
    }
    wndConversation* window = openWindow();
    clearLog();
    QString expected;
    for (const auto& reply : replies) {
        // requests.size() only makes each question distinct; it also counts the models request.
        const QString question = QStringLiteral("question %1").arg(server.requests.size());
        SCOPED_TRACE(question.toStdString());
        send(*window, question);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(*window).isEmpty(); }, 5000));
        expected += "USER:\n" + question + "\n\nASSISTANT:\n" + reply.shown + "\n\n\n";
        EXPECT_EQ(window->ResponsesTextArea->toPlainText(), expected);
    }
    // None of these answers is treated as a parse error.
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("JSON Parsing Error")));
    // The role-less answer goes back to the service as the assistant's.
    const QJsonArray sent =
        QJsonDocument::fromJson(server.requests.back().body)["messages"].toArray();
    // Four questions plus the three answers before the last give seven messages (q1, a1, q2, a2,
    // q3, a3, q4), so index 5 is the role-less "fish".
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent[5].toObject(), entry("assistant", "fish"));
    for (const QJsonValue& message : sent) {
        // The null and numeric answers also go back with a valid role.
        EXPECT_TRUE(message["role"] == "user" || message["role"] == "assistant");
    }
}

TEST_F(ConversationWindowTest, ModelListSelectsTheConfiguredModel)
{
    wndConversation* window = openWindow();
    GroqAPI& groq = *window->Groq;
    // The default server list holds the configured model with 131072 tokens.
    EXPECT_EQ(groq.max_context_tokens, 131072);

    // Turns a model list body into its data array, the form that Groq_ResponseReceived is handed.
    const auto list = [](const QList<std::pair<QString, qint64>>& models) {
        return QJsonDocument::fromJson(LocalHttpServer::modelList(models))
            .object()["data"]
            .toArray();
    };
    // Each case sets Model and a context of 77, then feeds a list. A match selects its row and
    // takes the list's id and context window. Matching ignores letter case, the first of two equal
    // ids wins, and with no match both settings stay.
    const struct {
        const char* name;
        QString model;
        QJsonArray data;
        int selectedRow;
        QString modelAfter;
        qint64 contextAfter;
    } cases[] = {
        {"second row", "llama-3.3-70b-versatile",
         list({{"other", 1000}, {"llama-3.3-70b-versatile", 4096}}), 1, "llama-3.3-70b-versatile",
         4096},
        {"letter case of the list wins", "LLAMA", list({{"llama", 2000}}), 0, "llama", 2000},
        {"first of two equal ids", "m", list({{"m", 1}, {"m", 2}}), 0, "m", 1},
        {"no match keeps the settings", "absent", list({{"other", 5}}), -1, "absent", 77},
        {"an empty list keeps them too", "absent", {}, -1, "absent", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        groq.Model = c.model;
        groq.max_context_tokens = 77;
        // Called directly with the models tag, so no request is made.
        window->Groq_ResponseReceived(groq, QStringLiteral("AVAILABLE.MODELS"), c.data);
        EXPECT_EQ(window->ModelsPopupMenu->rowCount(), c.data.size());
        EXPECT_EQ(window->ModelsPopupMenu->selectedRowIndex(), c.selectedRow);
        EXPECT_EQ(groq.Model, c.modelAfter);
        EXPECT_EQ(groq.max_context_tokens, c.contextAfter);
    }

    // A malformed element stops the filling; the client reports it without a box.
    clearLog();
    // Fed as raw content so the client's own parsing runs: the first element becomes a row, and
    // the array at index 1 stops the filling.
    groq.Event_ContentReceived({}, 200,
                               R"({"object":"list","data":[{"id":"a","context_window":1},[2]]})");
    EXPECT_EQ(window->ModelsPopupMenu->rowCount(), 1);
    // Model is still "absent" from the last case, so the one row is not selected.
    EXPECT_EQ(window->ModelsPopupMenu->selectedRowIndex(), -1);
    EXPECT_EQ(log, QStringList{"JSON Parsing Error: The element at index 1 is not an object"});
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(ConversationWindowTest, OnlyARejectedKeyIsReported)
{
    wndConversation* window = openWindow();
    // Only status 401 with a JSON error.message equal to "Invalid API Key", in any letter case,
    // opens a box; other statuses, messages and body shapes do not.
    const struct {
        int status;
        QByteArray body;
        bool box;
    } cases[] = {
        {401, LocalHttpServer::errorBody("Invalid API Key"), true},
        {401, LocalHttpServer::errorBody("invalid api key"), true},
        {401, LocalHttpServer::errorBody("Expired"), false},
        {400, LocalHttpServer::errorBody("Invalid API Key"), false},
        {429, LocalHttpServer::errorBody("Invalid API Key"), false},
        {500, LocalHttpServer::errorBody("Invalid API Key"), false},
        {401, "<html>proxy</html>", false},
        {401, R"(["Invalid API Key"])", false},
        {401, R"({"message":"Invalid API Key"})", false},
        {200, "not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        dialogs->messages.clear();
        clearLog();
        window->Groq->Event_ContentReceived(QStringLiteral("https://h/x"), c.status,
                                            QString::fromUtf8(c.body));
        // Reads the message from the body for the expected box text; it is empty for bodies of
        // other shapes, but those cases expect no box.
        const QString message = QJsonDocument::fromJson(c.body)["error"]["message"].toString();
        EXPECT_EQ(
            dialogs->messages,
            c.box ? QStringList{"Location: wndConversation.Groq.ErrorReceived\nError code: 401\n"
                                "Message: " +
                                message}
                  : QStringList{});
        // A 200 with a bad body may log a parse error, so only error statuses are checked for an
        // empty log.
        if (c.status != 200) {
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

TEST_F(ConversationWindowTest, RejectedKeyIsForgottenAndAskedForNextTime)
{
    // The first models request is refused as a rejected key; the second gets a one-model list.
    server.answer(LocalHttpServer::kModelsPath,
                  {401, LocalHttpServer::errorBody("Invalid API Key")});
    server.answer(LocalHttpServer::kModelsPath, {200, LocalHttpServer::modelList({{"m", 1}})});
    wndConversation* window = openWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->messages.size() == 1; }, 5000));
    // The rejected key is erased from the store and is not quoted in the box.
    EXPECT_EQ(keyStore->read(), QString());
    EXPECT_FALSE(dialogs->messages.join(u' ').contains(QStringLiteral("gsk_secret_key")));
    window->close();
    processEvents();

    // The next window asks, with the typed text hidden, and tells that this store keeps the
    // key for the run only; the key is trimmed and stored.
    dialogs->modalAnswers.push_back([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
                  QStringLiteral("No keyring is available: the key is kept only for this run and "
                                 "asked for again at the next start.\n"
                                 "Please enter your Groq API key:"));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("txtKey"));
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        // The surrounding spaces check that the key is trimmed before it is stored.
        field->setText(QStringLiteral("  gsk_new  "));
        return int(QDialog::Accepted);
    });
    window = openWindow();
    EXPECT_EQ(window->Groq->APIKey, QStringLiteral("gsk_new"));
    EXPECT_EQ(keyStore->read(), QStringLiteral("gsk_new"));
    // The new key is used at once, in the next models request.
    EXPECT_EQ(server.requests.back().header("Authorization"), "Bearer gsk_new");
    window->close();
    processEvents();

    // A key with a control character is refused, and the user is told so.
    keyStore->forget();
    dialogs->messages.clear();
    dialogs->modalAnswers.push_back([](QDialog& dialog) {
        // \x01 is the control character; once the key is refused, the client has no key and the
        // store stays empty.
        dialog.findChild<QLineEdit*>(QStringLiteral("txtKey"))->setText(QStringLiteral("gsk\x01x"));
        return int(QDialog::Accepted);
    });
    window = openWindow();
    EXPECT_EQ(dialogs->messages,
              QStringList{"The API key was not used: it holds control characters."});
    EXPECT_EQ(window->Groq->APIKey, QString());
    EXPECT_EQ(keyStore->read(), QString());
    window->close();
    processEvents();

    // A stored key with a line break never reaches a header: the prompt asks instead.
    keyStore->write(QStringLiteral("gsk_a\r\nX-Injected: 1"));
    // Counts modal windows so the test can see the key prompt open exactly once.
    const int promptsBefore = dialogs->modalWindows;
    window = openWindow();
    EXPECT_EQ(dialogs->modalWindows, promptsBefore + 1);
    EXPECT_EQ(window->Groq->APIKey, QString());
    // No extra header is sent from the line break in the stored value.
    EXPECT_TRUE(server.requests.back().header("X-Injected").isEmpty());
    // No log line holds the gsk_ prefix that every test key shares.
    for (const QString& line : log) {
        EXPECT_FALSE(line.contains(QStringLiteral("gsk_")));
    }
}

TEST_F(ConversationWindowTest, MenuBarHasItsMenusAndEntries)
{
    wndConversation* window = openWindow();
    QStringList seen;
    for (QAction* menuAction : window->menuBar()->actions()) {
        // Each entry is recorded as object name, text, shortcut and menuIndex property, joined by
        // '|', with separators shown as '-'.
        seen << menuAction->objectName() + u'|' + menuAction->text();
        for (QAction* action : menuAction->menu()->actions()) {
            seen << action->objectName() + u'|' +
                        (action->isSeparator() ? QStringLiteral("-") : action->text()) + u'|' +
                        action->shortcut().toString() + u'|' +
                        action->property("menuIndex").toString();
            EXPECT_TRUE(action->isVisible());
        }
    }
    // Only FileSaveAsRichText carries a menuIndex; its value, 1, is the argument the tests pass to
    // its action.
    EXPECT_EQ(seen, (QStringList{"FileMenu|&File", "FileSaveConversion|&Save Conversion||",
                                 "FileSaveAsRichText|Save as Rich Text||1", "EditMenu|&Edit",
                                 "EditUndo|&Undo|Ctrl+Z|", "EditSeparator1|-||",
                                 "EditCut|Cu&t|Ctrl+X|", "EditCopy|&Copy|Ctrl+C|",
                                 "EditPaste|&Paste|Ctrl+V|", "EditClear|&Delete||",
                                 "EditSeparator2|-||", "EditSelectAll|Select &All|Ctrl+A|",
                                 "StyleMenu|&Style", "StyleFontSize|Font Size||"}));

    // Edit entries act on the focused text area.
    window->UserMessageTextField->setPlainText(QStringLiteral("abc"));
    window->UserMessageTextField->setFocus();
    // menuEntry finds an action by object name; Select All and then Delete clear the focused
    // field.
    window->menuEntry(QStringLiteral("EditSelectAll"))->trigger();
    window->menuEntry(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(fieldText(*window), QString());
    // Edit entries open no save dialog.
    EXPECT_TRUE(dialogs->saveRequests.empty());
}

TEST_F(ConversationWindowTest, SavesTheTranscriptAsTextAndRtf)
{
    wndConversation* window = openWindow();
    // Draws a two-turn history directly, with an accented letter, a no-break space, braces and a
    // fenced backslash.
    window->Groq_ResponseReceived(
        *window->Groq, GroqAPI::kChatCompletion,
        {entry("user", "caf\u00e9\u00a0{x}"), entry("assistant", "```a\\b```")});
    const QString textPath = dataPath(QStringLiteral("chat.txt"));
    const QString rtfPath = dataPath(QStringLiteral("chat.rtf"));
    // A longer old file is written first, so the exact comparison below proves the save replaces
    // the file instead of writing over its start.
    QFile old(textPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'z'));
    old.close();

    // Four answers: the two menu saves get paths, and the two direct calls get empty answers,
    // which count as cancelled yet still return true.
    dialogs->saveAnswers = {textPath, rtfPath, QString(), QString()};
    window->menuEntry(QStringLiteral("FileSaveConversion"))->trigger();
    window->menuEntry(QStringLiteral("FileSaveAsRichText"))->trigger();
    EXPECT_TRUE(window->FileSaveConversion_Action()); // cancelled
    EXPECT_TRUE(window->FileSaveAsRichText_Action(1));

    ASSERT_EQ(dialogs->saveRequests.size(), 4u);
    EXPECT_EQ(dialogs->saveRequests[0].typeName, QStringLiteral("text/plain"));
    EXPECT_EQ(dialogs->saveRequests[0].title, QStringLiteral("Save Text File"));
    EXPECT_EQ(dialogs->saveRequests[1].typeName, QStringLiteral("RichText/rtf"));
    EXPECT_EQ(dialogs->saveRequests[1].title, QStringLiteral("Save a Rich Text File"));
    QFile text(textPath);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Fences are removed, and each turn ends with blank lines.
    EXPECT_EQ(text.readAll(),
              QStringLiteral("USER:\ncaf\u00e9\u00a0{x}\n\nASSISTANT:\na\\b\n\n\n").toUtf8());
    QFile rtf(rtfPath);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = rtf.readAll();
    EXPECT_TRUE(rtfBytes.contains("caf\\u233 \\u160 \\{x\\}"));
    EXPECT_TRUE(rtfBytes.contains("a\\\\b"));
    // The colour table must hold these two entries.
    EXPECT_TRUE(rtfBytes.contains("\\red103\\green174\\blue46;"));
    EXPECT_TRUE(rtfBytes.contains("\\red0\\green0\\blue255;"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(ConversationWindowTest, CopiesAndSavesKeepOnlyTheTextsOwnZeroWidthSpaces)
{
    // The transcript puts zero-width spaces into long words for its own breaks; copies and saves
    // must drop those and keep only the ones in the text itself.
    const QChar zwsp(0x200B);
    const QString longWord(1200, u'x');
    wndConversation* window = openWindow();
    const auto reply = [window](const QString& content) {
        window->Groq_ResponseReceived(*window->Groq, GroqAPI::kChatCompletion,
                                      {entry("assistant", content)});
    };
    const auto typeInto = [](QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            // Sends key events that carry text but no key code, because no key types a zero-width
            // space.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    };
    // A long word drawn, the caret before its 601st character.
    const auto caretInLongWord = [&] {
        reply(longWord);
        QTextCursor cursor = window->ResponsesTextArea->textCursor();
        // The header is 11 characters; 2 * 600 steps over the first 600 characters and one drawn
        // mark after each, so the caret stands before the 601st character.
        cursor.setPosition(int(QStringLiteral("ASSISTANT:\n").size()) + 2 * 600);
        window->ResponsesTextArea->setTextCursor(cursor);
    };
    // Its 601st character selected.
    const auto selectInLongWord = [&] {
        caretInLongWord();
        QTest::keyClick(window->ResponsesTextArea, Qt::Key_Right, Qt::ShiftModifier);
    };
    const struct {
        const char* name;
        std::function<void()> fill;
        QString text;
    } cases[] = {
        {"typed in a message",
         [&] {
             // Gives this real send its answer.
             server.answer(LocalHttpServer::kChatPath, {200, LocalHttpServer::chatReply("ok")});
             window->UserMessageTextField->clear();
             typeInto(window->UserMessageTextField, "salt" + QString(zwsp) + "pepper");
             QTest::keyClick(window->UserMessageTextField, Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(*window).isEmpty(); }, 5000));
         },
         "USER:\nsalt" + QString(zwsp) + "pepper\n\nASSISTANT:\nok\n\n\n"},
        {"sent in prose", [&] { reply("a" + QString(zwsp) + "b"); },
         "ASSISTANT:\na" + QString(zwsp) + "b\n\n\n"},
        {"sent in a code fence", [&] { reply("```x" + QString(zwsp) + "y```"); },
         "ASSISTANT:\nx" + QString(zwsp) + "y\n\n\n"},
        {"breaks added to a long word", [&] { reply("see " + longWord + " then"); },
         "ASSISTANT:\nsee " + longWord + " then\n\n\n"},
        {"sent at the end of a long word", [&] { reply(longWord + zwsp + "y"); },
         "ASSISTANT:\n" + longWord + zwsp + "y\n\n\n"},
        {"typed into a long word in the transcript",
         [&] {
             caretInLongWord();
             typeInto(window->ResponsesTextArea, zwsp);
         },
         "ASSISTANT:\n" + longWord.left(600) + zwsp + longWord.mid(600) + "\n\n\n"},
        {"typed over a selection in a long word",
         [&] {
             selectInLongWord();
             typeInto(window->ResponsesTextArea, zwsp);
         },
         "ASSISTANT:\n" + longWord.left(600) + zwsp + longWord.mid(601) + "\n\n\n"},
        {"pasted over a selection in a long word",
         [&] {
             selectInLongWord();
             QGuiApplication::clipboard()->setText("a" + QString(zwsp) + "b");
             window->ResponsesTextArea->paste();
         },
         "ASSISTANT:\n" + longWord.left(600) + "a" + zwsp + "b" + longWord.mid(601) + "\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        window->ResponsesTextArea->selectAll();
        window->ResponsesTextArea->copy();
        // Groq_ResponseReceived draws the history it is given, so each case's transcript replaces
        // the one before.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        dialogs->saveAnswers = {dataPath("chat.txt"), dataPath("chat.rtf")};
        window->FileSaveConversion_Action();
        window->FileSaveAsRichText_Action(1);
        EXPECT_EQ(fileBytes(dataPath("chat.txt")), c.text.toUtf8());
        // 8203 is 0x200B in decimal, so the RTF must hold exactly as many as the text does.
        EXPECT_EQ(fileBytes(dataPath("chat.rtf")).count("\\u8203 "), c.text.count(zwsp));
    }
}

TEST_F(ConversationWindowTest, SelectionsInALongWordGiveExactlyTheirCharacters)
{
    QString link = QStringLiteral("https://example.org/");
    // Grows the link ten characters at a time from 20 to exactly 1500, long enough to be broken
    // many times.
    while (link.size() < 1500) {
        link += QStringLiteral("abcdefghij");
    }
    const QString content = "See " + link + " for more.";
    // The 4 is "See ", so linkEnd is 1504, the offset just past the link.
    const qsizetype linkEnd = 4 + link.size();
    const QString drawn = "ASSISTANT:\n" + content + "\n\n\n";
    wndConversation* window = openWindow();
    QTextEdit* area = window->ResponsesTextArea;
    QWidget* viewport = area->viewport();
    // Where the character at that offset of the content stands on the screen, past the header
    // and the marks that the drawing put into the link.
    const auto at = [&](qsizetype offset) {
        // Walks the raw text from just after the header and counts only characters other than
        // zero-width spaces; offset 0 gives position 11.
        const QString raw = area->document()->toRawText();
        qsizetype position = QStringLiteral("ASSISTANT:\n").size();
        for (qsizetype seen = 0; seen < offset; ++position) {
            seen += raw[position] != QChar(0x200B);
        }
        QTextCursor cursor(area->document());
        cursor.setPosition(int(position));
        return area->cursorRect(cursor).center();
    };
    const auto keys = [&](qsizetype offset, Qt::Key key, int count) {
        // Offset, key and count are captured by value because the returned lambda outlives this
        // call.
        return [&, offset, key, count] {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at(offset));
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(area, key, Qt::ShiftModifier);
            }
        };
    };
    const auto drag = [&](qsizetype from, qsizetype to) {
        return [&, from, to] {
            QTest::mousePress(viewport, Qt::LeftButton, {}, at(from));
            // A stop at the midpoint makes the drag pass over breaks between its ends.
            QTest::mouseMove(viewport, at((from + to) / 2));
            QTest::mouseMove(viewport, at(to));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(to));
        };
    };
    const struct {
        const char* name;
        std::function<void()> select;
        QString selected;
    } cases[] = {
        {"drag inside the link", drag(30, 74), content.mid(30, 44)},
        {"drag backwards inside the link", drag(74, 30), content.mid(30, 44)},
        {"drag across the link's start", drag(1, 14), content.mid(1, 13)},
        {"drag across the link's end", drag(linkEnd - 10, linkEnd + 5),
         content.mid(linkEnd - 10, 15)},
        {"drag from the link's first to its last character", drag(4, linkEnd), link},
        {"Shift+Right inside the link", keys(30, Qt::Key_Right, 20), content.mid(30, 20)},
        {"Shift+Right across the link's end", keys(linkEnd - 5, Qt::Key_Right, 9),
         content.mid(linkEnd - 5, 9)},
        {"Shift+Left across the link's start", keys(10, Qt::Key_Left, 8), content.mid(2, 8)},
        {"Shift+Right from the link's first character", keys(4, Qt::Key_Right, 6),
         content.mid(4, 6)},
        {"triple-click in the link",
         [&] {
             // A double click followed by a click makes a triple click, which selects the whole
             // paragraph with its line end.
             QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(100));
             QTest::mouseClick(viewport, Qt::LeftButton, {}, at(100));
         },
         content + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->Groq_ResponseReceived(*window->Groq, GroqAPI::kChatCompletion,
                                      {entry("assistant", content)});
        c.select();
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        QClipboard* clipboard = QGuiApplication::clipboard();
        EXPECT_EQ(clipboard->text(), c.selected);
        // Where the platform has a selection clipboard, it must hold the same text.
        if (clipboard->supportsSelection()) {
            EXPECT_EQ(clipboard->text(QClipboard::Selection), c.selected);
        }

        // Selecting left the window's own breaks as they were.
        dialogs->saveAnswers = {dataPath("chat.txt"), dataPath("chat.rtf")};
        window->FileSaveConversion_Action();
        window->FileSaveAsRichText_Action(1);
        EXPECT_EQ(fileBytes(dataPath("chat.txt")), drawn.toUtf8());
        // Saves still contain none of the drawn marks after the selection.
        EXPECT_FALSE(fileBytes(dataPath("chat.rtf")).contains("\\u8203"));

        // What a drag carries, dropped into the message field and sent.
        QMimeData dragged;
        dragged.setText(clipboard->text());
        QWidget* field = window->UserMessageTextField->viewport();
        const QPoint middle = field->rect().center();
        // An enter event and then a drop, as a real drag into the field would deliver them.
        QDragEnterEvent enter(middle, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(middle, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(field, &drop);
        const int chats = server.countOf(LocalHttpServer::kChatPath);
        QTest::keyClick(window->UserMessageTextField, Qt::Key_Return);
        ASSERT_TRUE(waitForChats(chats + 1));
        const QJsonArray sent =
            QJsonDocument::fromJson(server.requests.back().body)["messages"].toArray();
        // Sending trims the dropped text, as it does typed text.
        EXPECT_EQ(sent.last()["content"].toString(), c.selected.trimmed());
        // Waits for the answer so the next case starts with an empty field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(*window).isEmpty(); }, 5000));
    }
}

TEST_F(ConversationWindowTest, FailedSaveIsReportedAndKeepsTheEarlierFile)
{
    wndConversation* window = openWindow();
    // The file's folder does not exist, so the file cannot be written.
    const QString missingFolder = dataPath(QStringLiteral("missing/chat.txt"));
    dialogs->saveAnswers = {missingFolder, missingFolder};
    // Both actions return true even after failing, and each reports the failure in its own words.
    EXPECT_TRUE(window->FileSaveConversion_Action());
    EXPECT_TRUE(window->FileSaveAsRichText_Action(1));
    ASSERT_EQ(dialogs->messages.size(), 2);
    EXPECT_TRUE(dialogs->messages[0].startsWith(QStringLiteral("Error saving file: ")));
    EXPECT_TRUE(dialogs->messages[1].startsWith(
        QStringLiteral("An error occurred while saving the file: ")));

    // Saving over the open recipe database is refused by name, and the database keeps its bytes.
    openDatabase();
    dialogs->messages.clear();
    dialogs->saveAnswers = {App::databasePath()};
    const QByteArray before = [] {
        QFile file(App::databasePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    window->FileSaveConversion_Action();
    EXPECT_EQ(dialogs->messages,
              QStringList{"Error saving file: The chosen file is the recipe database."});
    QFile database(App::databasePath());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), before);
}

TEST_F(ConversationWindowTest, FontSizeDialogSetsBothAreas)
{
    // The C locale makes "12.5" and "1e30" parse with a dot; the system locale is set back at the
    // end.
    QLocale::setDefault(QLocale::c());
    wndConversation* window = openWindow();
    auto pixelSizes = [&] {
        return std::pair{QFontInfo(window->ResponsesTextArea->font()).pixelSize(),
                         QFontInfo(window->UserMessageTextField->font()).pixelSize()};
    };
    const int defaultSize = QFontInfo(QApplication::font()).pixelSize();

    window->menuEntry(QStringLiteral("StyleFontSize"))->trigger();
    wndFontSize* dialog = wndFontSize::openInstance();
    ASSERT_TRUE(dialog);
    // The dialog starts from the transcript's 14-pixel size.
    EXPECT_EQ(dialog->txtFontSize->text(), QStringLiteral("14"));
    EXPECT_EQ(dialog->size(), QSize(200, 128));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog->btnCancel->geometry(), QRect(9, 86, 80, 22));
    EXPECT_EQ(dialog->btnOK->geometry(), QRect(112, 86, 80, 22));

    // Cancel (Escape) only hides; the same dialog comes back with its text.
    dialog->txtFontSize->setText(QStringLiteral("30"));
    // Escape cancels, which only hides the dialog, so StyleFontSize_Action shows the same dialog
    // with the text that was typed.
    QTest::keyClick(dialog->txtFontSize, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    window->StyleFontSize_Action();
    EXPECT_EQ(wndFontSize::openInstance(), dialog);
    EXPECT_EQ(dialog->txtFontSize->text(), QStringLiteral("30"));

    const struct {
        QString typed;
        std::pair<int, int> pixels;
        QString shownNext;
    } cases[] = {
        {"18", {18, 18}, "18"},
        {"12.5", {13, 13}, "13"},
        {"0", {defaultSize, defaultSize}, "0"},
        {"-5", {defaultSize, defaultSize}, "0"},
        {"abc", {defaultSize, defaultSize}, "0"},
        {"1e30", {400, 400}, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Uses instance() because after OK the dialog is no longer open, as openInstance()
        // returning null below shows.
        wndFontSize* current = wndFontSize::instance();
        current->txtFontSize->setText(c.typed);
        QTest::keyClick(current->txtFontSize, Qt::Key_Return); // Enter presses OK
        processEvents();
        EXPECT_EQ(wndFontSize::openInstance(), nullptr);
        EXPECT_EQ(pixelSizes(), c.pixels);
        EXPECT_EQ(wndFontSize::instance()->txtFontSize->text(), c.shownNext);
    }

    // A redraw keeps the size the user chose.
    wndFontSize::instance()->txtFontSize->setText(QStringLiteral("18"));
    wndFontSize::instance()->btnOK->click();
    // Redrawing the transcript after OK must keep 18 pixels in the drawn text's format.
    window->Groq_ResponseReceived(*window->Groq, GroqAPI::kChatCompletion, {entry("user", "hi")});
    QTextCursor cursor(window->ResponsesTextArea->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    // The character's font is resolved against the document's default, so a size left unset falls
    // back to it.
    EXPECT_EQ(QFontInfo(cursor.charFormat().font().resolve(
                            window->ResponsesTextArea->document()->defaultFont()))
                  .pixelSize(),
              18);
    QLocale::setDefault(QLocale::system());
}

TEST_F(ConversationWindowTest, FontSizeAfterTheConversationClosedGoesToANewWindow)
{
    wndConversation* window = openWindow();
    // The dialog is opened from a window that is then closed.
    window->StyleFontSize_Action();
    window->close();
    processEvents();
    wndFontSize* dialog = wndFontSize::openInstance();
    ASSERT_TRUE(dialog);
    dialog->txtFontSize->setText(QStringLiteral("20"));
    // OK with no conversation open applies the size to the next window, which is built afresh and
    // makes its own models request, the second in total.
    dialog->btnOK->click();
    wndConversation* fresh = openWindow();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(QFontInfo(fresh->UserMessageTextField->font()).pixelSize(), 20);
    EXPECT_EQ(server.countOf(LocalHttpServer::kModelsPath), 2);
}
