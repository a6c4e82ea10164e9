/*
 * Tests the GroqAPI client's defaults, its message-history rules, the requests it sends, and how
 * it sorts replies into its ResponseReceived and ErrorReceived handlers. Some tests hand reply
 * text straight to Event_ContentReceived. Others let a LocalHttpServer fixture answer real
 * requests with scripted replies: error statuses, dropped or stalled connections, replies with no
 * length, and oversized ones. A Recorder turns each handler call into one line, so tests compare
 * the order in which events are raised. The fixture's log holds the client's diagnostic lines, and
 * tests compare them with the expected lines.
 */
#include "assistant/GroqAPI.h"
#include "support/AppTest.h"
#include "support/LocalHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Builds one history entry in the role/content shape the client stores and sends, so expected
// arrays read like the calls that produced them.
QJsonObject entry(const QString& role, const QString& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// What the client raised, in order.
struct Recorder {
    // One line per handler call, such as "response chat.completion" or "error /x 401 <body>"; only
    // the URL path of an error is kept, so expectations do not depend on the host.
    QStringList events;
    // The array handed over with the latest response, kept so it can be compared with the client's
    // own history.
    QJsonArray lastData;

    // The lambdas capture this recorder, so it must outlive every reply the client can still
    // raise; attach before sending or feeding replies, or earlier events are lost.
    void attach(GroqAPI& client)
    {
        client.ResponseReceived = [this](GroqAPI&, const QString& kind, const QJsonArray& data) {
            events << QStringLiteral("response ") + kind;
            lastData = data;
        };
        client.ErrorReceived = [this](GroqAPI&, const QString& url, int status,
                                      const QString& content) {
            events
                << QStringLiteral("error %1 %2 %3").arg(QUrl(url).path()).arg(status).arg(content);
        };
    }
};

// Each test gets its own local server, whose recorded requests and queued answers start empty.
class GroqAPITest : public AppTest {
protected:
    LocalHttpServer server;
};
} // namespace

TEST_F(GroqAPITest, ClassDefaults)
{
    GroqAPI client;
    EXPECT_EQ(client.APIKey, QString());
    EXPECT_EQ(client.MaxTokens, 1024);
    EXPECT_EQ(client.max_context_tokens, 8192);
    EXPECT_FALSE(client.Memory);
    EXPECT_EQ(client.Model, QStringLiteral("llama-3.3-70b-specdec"));
    EXPECT_TRUE(client.Stop.isNull());
    EXPECT_EQ(client.SystemMessage, QString());
    EXPECT_EQ(client.Temperature, 1.0);
    EXPECT_EQ(client.TopP, 1.0);
    EXPECT_TRUE(client.messages().isEmpty());
    // Only the scheme of the default base URL is checked.
    EXPECT_EQ(GroqAPI::defaultBaseUrl().scheme(), QStringLiteral("https"));
    EXPECT_EQ(GroqAPI::kRequestTimeout, 60s);
}

TEST_F(GroqAPITest, AddMessageFollowsRoleContentMemoryAndSystemRules)
{
    struct Case {
        const char* name;
        bool memory;
        QString systemMessage;
        QList<std::pair<QString, QString>> messages;
        QJsonArray expected;
        QStringList expectedLog;
    };
    const QString sys = QStringLiteral(" Be brief ");
    // Each case starts a fresh client, so Memory and SystemMessage apply from the first message.
    // Refused messages leave the history as it was and add the logged line. In the blank-content
    // case, with memory off, " \t\n" is refused before the history would be cleared, so "kept"
    // remains as the only entry.
    const Case cases[] = {
        {"roles in any case are stored as given",
         true,
         {},
         {{"User", "a"}, {"SYSTEM", "b"}, {"assistant", "c"}},
         {entry("User", "a"), entry("SYSTEM", "b"), entry("assistant", "c")},
         {}},
        {"unknown and empty roles are refused",
         true,
         {},
         {{"tool", "a"}, {"", "b"}},
         {},
         {"Invalid role provided: tool", "Invalid role provided: "}},
        {"blank content is refused before memory empties the history",
         false,
         {},
         {{"user", "kept"}, {"user", " \t\n"}},
         {entry("user", "kept")},
         {"Content cannot be empty."}},
        {"content keeps its blanks", true, {}, {{"user", "  hi  "}}, {entry("user", "  hi  ")}, {}},
        {"without memory only the newest message stays",
         false,
         {},
         {{"user", "a"}, {"user", "b"}},
         {entry("user", "b")},
         {}},
        {"system message first, once, untrimmed",
         true,
         sys,
         {{"user", "a"}, {"user", "b"}},
         {entry("system", sys), entry("user", "a"), entry("user", "b")},
         {}},
        {"without memory the system message stays first",
         false,
         sys,
         {{"user", "a"}, {"user", "b"}},
         {entry("system", sys), entry("user", "b")},
         {}},
        {"a blank system message adds nothing",
         true,
         QStringLiteral("   "),
         {{"user", "a"}},
         {entry("user", "a")},
         {}},
        {"a system-role message goes to the end",
         true,
         sys,
         {{"system", "x"}},
         {entry("system", sys), entry("system", "x")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the log so each case's expectedLog sees only the lines from its own messages.
        clearLog();
        GroqAPI client;
        client.Memory = c.memory;
        client.SystemMessage = c.systemMessage;
        for (const auto& [role, content] : c.messages) {
            client.AddMessage(role, content);
        }
        EXPECT_EQ(client.messages(), c.expected);
        EXPECT_EQ(log, c.expectedLog);
    }
}

TEST_F(GroqAPITest, SystemMessageSetMidConversationIsInsertedFirst)
{
    GroqAPI client;
    client.Memory = true;
    client.AddMessage(QStringLiteral("user"), QStringLiteral("a"));
    client.SystemMessage = QStringLiteral("sys");
    client.AddMessage(QStringLiteral("user"), QStringLiteral("b"));
    // The system message is checked on every AddMessage: set after "a", it is still placed at
    // index 0, ahead of the earlier entry.
    EXPECT_EQ(client.messages(),
              (QJsonArray{entry("system", "sys"), entry("user", "a"), entry("user", "b")}));
}

TEST_F(GroqAPITest, ChatRequestSendsHeadersAndBodyInOrder)
{
    GroqAPI client(server.baseUrl());
    client.APIKey = QStringLiteral("gsk_test");
    client.Memory = true;
    client.Model = QStringLiteral("llama-3.3-70b-versatile");
    client.AddMessage(QStringLiteral("user"), QStringLiteral("Hi \"chef\""));
    client.SendChatCompletionRequest();
    // Sending is asynchronous; the wait runs the event loop until the server has recorded the
    // request, and fails after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));

    const LocalHttpServer::Request& request = server.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, LocalHttpServer::kChatPath);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer gsk_test");
    // The body's key order is fixed: messages, model, temperature, max_tokens, top_p, stop. A
    // temperature of 1.0 is written as 1, the quotes in the content are escaped, and the null Stop
    // is sent as null.
    EXPECT_EQ(
        request.body,
        R"({"messages":[{"role":"user","content":"Hi \"chef\""}],"model":"llama-3.3-70b-versatile",)"
        R"("temperature":1,"max_tokens":1024,"top_p":1,"stop":null})");

    // The reply's message, extra keys and all, goes back with the next request; a model
    // chosen in between is used and a text stop value is sent as a string.
    QJsonObject reply = entry("assistant", "Hello");
    reply.insert(QStringLiteral("reasoning"), QStringLiteral("r"));
    // Handing the completion straight to Event_ContentReceived appends its first choice's message
    // to the history without a network round trip.
    client.Event_ContentReceived(
        QString(), 200,
        QJsonDocument(QJsonObject{{"object", "chat.completion"},
                                  {"choices", QJsonArray{QJsonObject{{"message", reply}}}},
                                  {"usage", QJsonObject{{"total_tokens", 5}}}})
            .toJson());
    // Fields changed between requests are read when the next request is built, so the second body
    // carries the new model, stop and temperature.
    client.Model = QStringLiteral("other");
    client.Stop = QStringLiteral("END");
    client.Temperature = 0.5;
    client.AddMessage(QStringLiteral("user"), QStringLiteral("More"));
    client.SendChatCompletionRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000));
    EXPECT_EQ(
        server.requests[1].body,
        R"({"messages":[{"role":"user","content":"Hi \"chef\""},)"
        R"({"role":"assistant","content":"Hello","reasoning":"r"},{"role":"user","content":"More"}],)"
        R"("model":"other","temperature":0.5,"max_tokens":1024,"top_p":1,"stop":"END"})");
}

TEST_F(GroqAPITest, ModelRequestIsAGetWithTheSameHeadersAndAnEmptyKeyStillSent)
{
    GroqAPI client(server.baseUrl());
    // A models request carries no message history and no body.
    client.GetAvailableModels();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    const LocalHttpServer::Request& request = server.requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, LocalHttpServer::kModelsPath);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer"); // "Bearer " with the blank trimmed
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(GroqAPITest, RepliesAreSortedIntoEvents)
{
    // Against the default window of 8192 tokens, the 2048 tokens this reply reports work out to
    // the 25% in the expected usage lines.
    const QByteArray completion = LocalHttpServer::chatReply(QStringLiteral("Soup"), 2048);
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QStringList events;
        // How many entries the reply adds to the history; only a completion with at least one
        // choice adds one.
        int historyGrowth;
        QStringList log;
    };
    const QByteArray html = "<html><body>Bad gateway</body></html>";
    // Only status 200 with a parsable JSON object counts as a response. Any other status, even 201
    // carrying a valid completion, goes to ErrorReceived with the raw body. Parse failures log a
    // line, then raise an error with the body. When usage is missing, the entry and the response
    // event have already happened before the error.
    const Case cases[] = {
        {"401 is handed on verbatim",
         401,
         LocalHttpServer::errorBody("Invalid API Key"),
         {"error /x 401 " + LocalHttpServer::errorBody("Invalid API Key")},
         0,
         {}},
        {"201 is an error even with a completion",
         201,
         completion,
         {"error /x 201 " + completion},
         0,
         {}},
        {"a completion joins the history, then the usage line",
         200,
         completion,
         {"response chat.completion"},
         1,
         {"GroqAPI.CheckContextWindowUsage: Percentage Used: 25%"}},
        {"the object is compared without case",
         200,
         QByteArray(completion).replace("\"chat.completion\"", "\"Chat.Completion\""),
         {"response chat.completion"},
         1,
         {"GroqAPI.CheckContextWindowUsage: Percentage Used: 25%"}},
        {"a model list",
         200,
         LocalHttpServer::modelList({{"m", 10}}),
         {"response available.models"},
         0,
         {}},
        {"another object is ignored", 200, R"({"object":"model","id":"m"})", {}, 0, {}},
        {"an HTML page",
         200,
         html,
         {"error /x 200 " + html},
         0,
         {"JSON Parsing Error: illegal value"}},
        {"a top-level array",
         200,
         "[1,2]",
         {"error /x 200 [1,2]"},
         0,
         {"JSON Parsing Error: The text is not a JSON object"}},
        {"no usage: the entry and the event come first",
         200,
         R"({"object":"chat.completion","choices":[{"message":{"role":"assistant","content":"x"}}]})",
         {"response chat.completion",
          R"(error /x 200 {"object":"chat.completion","choices":[{"message":{"role":"assistant","content":"x"}}]})"},
         1,
         {"JSON Parsing Error: Key not found: usage"}},
        {"empty choices",
         200,
         R"({"object":"chat.completion","choices":[]})",
         {R"(error /x 200 {"object":"chat.completion","choices":[]})"},
         0,
         {"JSON Parsing Error: No element at index 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        GroqAPI client;
        Recorder recorder;
        recorder.attach(client);
        client.Event_ContentReceived(QStringLiteral("https://host/x"), c.status,
                                     QString::fromUtf8(c.body));
        EXPECT_EQ(recorder.events, c.events);
        // Each case uses a fresh client with memory off and no system message, so the history size
        // is exactly what the reply added.
        EXPECT_EQ(client.messages().size(), c.historyGrowth);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(GroqAPITest, CompletionHandsOverTheHistoryItselfAndOnlyTheFirstChoice)
{
    GroqAPI client;
    client.Memory = true;
    client.AddMessage(QStringLiteral("user"), QStringLiteral("q"));
    Recorder recorder;
    recorder.attach(client);
    const QJsonArray choices{QJsonObject{{"message", entry("assistant", "first")}},
                             QJsonObject{{"message", entry("assistant", "second")}}};
    client.Event_ContentReceived(
        {}, 200,
        QJsonDocument(QJsonObject{{"object", "chat.completion"},
                                  {"choices", choices},
                                  {"usage", QJsonObject{{"total_tokens", 100}}}})
            .toJson());
    // Only choices[0] is appended, and the data handed to the handler equals the history after
    // that append, earlier user message included.
    EXPECT_EQ(recorder.lastData, (QJsonArray{entry("user", "q"), entry("assistant", "first")}));
    EXPECT_EQ(recorder.lastData, client.messages());
    // 100 of 8192 tokens is 0.01220703, logged as 1.220703%.
    EXPECT_EQ(log, QStringList{"GroqAPI.CheckContextWindowUsage: Percentage Used: 1.220703%"});
}

TEST_F(GroqAPITest, UsageAgainstAZeroContextWindowDoesNotFail)
{
    GroqAPI client; // no handlers attached: the entry and the line still come
    // A zero window makes the usage ratio a floating-point division by zero, so 9000 / 0 gives
    // inf; it is logged as such, and the entry is still added.
    client.max_context_tokens = 0;
    client.Event_ContentReceived({}, 200, QString::fromUtf8(LocalHttpServer::chatReply("x", 9000)));
    EXPECT_EQ(client.messages().size(), 1);
    EXPECT_EQ(log, QStringList{"GroqAPI.CheckContextWindowUsage: Percentage Used: inf%"});
}

TEST_F(GroqAPITest, ReplyOverTheNetworkReachesTheEventsWithItsStatus)
{
    // Answers queued for a path are used by successive requests to it; both statuses are non-200,
    // so both replies become errors.
    server.answer(LocalHttpServer::kModelsPath,
                  {401, LocalHttpServer::errorBody("Invalid API Key")});
    server.answer(LocalHttpServer::kChatPath, {429, LocalHttpServer::errorBody("Slow down")});
    GroqAPI client(server.baseUrl());
    Recorder recorder;
    recorder.attach(client);
    client.GetAvailableModels();
    client.SendChatCompletionRequest();
    // The two requests may finish in either order, hence the checks with contains instead of by
    // index.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.events.size() == 2; }, 5000));
    EXPECT_TRUE(recorder.events.contains("error /openai/v1/models 401 " +
                                         LocalHttpServer::errorBody("Invalid API Key")));
    EXPECT_TRUE(recorder.events.contains("error /openai/v1/chat/completions 429 " +
                                         LocalHttpServer::errorBody("Slow down")));
    // Error statuses log nothing; only parse failures and usage lines reach the log.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GroqAPITest, NoReplyAtAllRaisesNothing)
{
    using Reply = LocalHttpServer::Reply;
    const QByteArray completion = LocalHttpServer::chatReply(QStringLiteral("Soup"));
    server.answer(LocalHttpServer::kChatPath, {0, {}, Reply::DropConnection});
    server.answer(LocalHttpServer::kChatPath, {200, completion, Reply::DropMidBody});
    server.answer(LocalHttpServer::kModelsPath, {0, {}, Reply::NeverAnswer});
    server.answer(LocalHttpServer::kModelsPath, {200, completion, Reply::StallMidBody});
    // The second constructor argument sets the request time-out to 200ms instead of the default
    // 60s, so the NeverAnswer and StallMidBody replies end quickly.
    GroqAPI client(server.baseUrl(), 200ms);
    Recorder recorder;
    recorder.attach(client);
    // The client owns its QNetworkAccessManager as a child; its finished signal counts each of the
    // four requests ending, answered or not.
    QNetworkAccessManager* network = client.findChild<QNetworkAccessManager*>();
    ASSERT_TRUE(network);
    QSignalSpy finished(network, &QNetworkAccessManager::finished);
    // Dropped before and after the status line; no answer, or half of one, until the time-out.
    client.SendChatCompletionRequest();
    client.SendChatCompletionRequest();
    client.GetAvailableModels();
    client.GetAvailableModels();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 4; }, 5000));
    // Lets any handling queued behind the finished signals run before checking that nothing was
    // raised.
    processEvents();
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GroqAPITest, ReplyPastTheSizeBoundIsAFailedReply)
{
    using Reply = LocalHttpServer::Reply;
    constexpr qint64 bound = GroqAPI::kMaxReplyBytes;
    // A completion whose body is exactly this long.
    const auto completionOf = [](qint64 bytes) {
        // frame is the size of a completion with empty content, so padding the content with bytes
        // - frame letters makes the whole body exactly bytes long; a frame of 200 and a target of
        // 1000 would give 800 letters.
        const qint64 frame = LocalHttpServer::chatReply(QString()).size();
        return LocalHttpServer::chatReply(QString(bytes - frame, u'a'));
    };
    const struct {
        const char* name;
        Reply reply;
        // Whether the reply should reach a handler; a reply past the bound raises nothing, not
        // even an error, and adds no history, whatever its status.
        bool answered;
    } cases[] = {
        {"exactly the bound", {200, completionOf(bound)}, true},
        {"one byte more", {200, completionOf(bound + 1)}, false},
        {"no length, within the bound", {200, completionOf(1000), Reply::Unsized}, true},
        {"no length, ten times the bound", {200, completionOf(10 * bound), Reply::Unsized}, false},
        {"an error body past the bound", {500, QByteArray(bound + 1, 'x')}, false},
    };
    // All five answers are queued up front; each loop pass sends one request, which takes the next
    // answer in order.
    for (const auto& c : cases) {
        server.answer(LocalHttpServer::kChatPath, c.reply);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroqAPI client(server.baseUrl());
        Recorder recorder;
        recorder.attach(client);
        QSignalSpy finished(client.findChild<QNetworkAccessManager*>(),
                            &QNetworkAccessManager::finished);
        client.SendChatCompletionRequest();
        // The wait is longer here because a body ten times the bound takes time to send or cut
        // off.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        processEvents();
        EXPECT_EQ(recorder.events,
                  c.answered ? QStringList{"response chat.completion"} : QStringList{});
        EXPECT_EQ(client.messages().size(), c.answered ? 1 : 0);
    }
}

TEST_F(GroqAPITest, ReplyAfterTheClientIsGoneReachesNoHandler)
{
    // NeverAnswer keeps the request open, so the client is destroyed at the end of the inner scope
    // while the request is still pending.
    server.answer(LocalHttpServer::kChatPath, {0, {}, LocalHttpServer::Reply::NeverAnswer});
    bool handled = false;
    {
        GroqAPI client(server.baseUrl());
        client.ResponseReceived = [&](GroqAPI&, const QString&, const QJsonArray&) {
            handled = true;
        };
        client.ErrorReceived = [&](GroqAPI&, const QString&, int, const QString&) {
            handled = true;
        };
        client.SendChatCompletionRequest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    }
    // Runs any late completion or abort after the client is gone; handled staying false shows that
    // neither handler was called.
    processEvents();
    EXPECT_FALSE(handled);
}
