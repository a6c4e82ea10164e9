#include "assistant/GroqAPI.h"

#include "assistant/JsonRead.h"
#include "assistant/OrderedJson.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "platform/UnexpectedError.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using base::DebugLog;

const QString GroqAPI::kChatCompletion = QStringLiteral("chat.completion");
const QString GroqAPI::kAvailableModels = QStringLiteral("available.models");

namespace {
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString kAssistant = QStringLiteral("assistant");

bool isKnownRole(const QString& role)
{
    return sameText(role, QStringLiteral("user")) || sameText(role, kAssistant) ||
           sameText(role, QStringLiteral("system"));
}

// Connection, proxy and protocol failures and aborted replies (a time-out, an oversized
// body): whatever arrived before them is no whole reply.
bool cutShort(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           (error >= QNetworkReply::ProtocolUnknownError &&
            error <= QNetworkReply::ProtocolFailure);
}
} // namespace

QUrl GroqAPI::defaultBaseUrl()
{
    return QUrl(QStringLiteral("https://api.groq.com"));
}

GroqAPI::GroqAPI(const QUrl& baseUrl, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_baseUrl(baseUrl), m_timeout(timeout), m_network(this)
{
    setObjectName(QStringLiteral("Groq"));
}

GroqAPI::~GroqAPI()
{
    // A reply still under way must not reach the handlers of an owner that is gone.
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

void GroqAPI::AddMessage(const QString& role, const QString& content)
{
    if (!isKnownRole(role)) {
        DebugLog(QStringLiteral("Invalid role provided: ") + role);
        return;
    }
    if (content.trimmed().isEmpty()) {
        DebugLog(QStringLiteral("Content cannot be empty."));
        return;
    }
    if (!Memory) {
        pMessages = QJsonArray();
    }
    const bool startsWithSystem =
        !pMessages.isEmpty() &&
        sameText(pMessages.first().toObject().value(QStringLiteral("role")).toString(),
                 QStringLiteral("system"));
    if (!SystemMessage.trimmed().isEmpty() && !startsWithSystem) {
        pMessages.insert(0, QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                        {QStringLiteral("content"), SystemMessage}});
    }
    pMessages.append(
        QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}});
}

QByteArray GroqAPI::ConstructRequestBody() const
{
    return json::writeCompactObject({
        {QStringLiteral("messages"), pMessages},
        {QStringLiteral("model"), Model},
        {QStringLiteral("temperature"), Temperature},
        {QStringLiteral("max_tokens"), MaxTokens},
        {QStringLiteral("top_p"), TopP},
        {QStringLiteral("stop"), Stop},
    });
}

void GroqAPI::SendChatCompletionRequest()
{
    const QByteArray body = ConstructRequestBody();
    setRequestHeader("Content-Type", "application/json");
    setRequestHeader("Authorization", "Bearer " + APIKey.toUtf8());
    send("POST", QStringLiteral("/openai/v1/chat/completions"), body);
}

void GroqAPI::GetAvailableModels()
{
    setRequestHeader("Content-Type", "application/json");
    setRequestHeader("Authorization", "Bearer " + APIKey.toUtf8());
    send("GET", QStringLiteral("/openai/v1/models"), {});
}

void GroqAPI::setRequestHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

void GroqAPI::send(const QByteArray& verb, const QString& path, const QByteArray& content)
{
    QUrl url = m_baseUrl;
    url.setPath(url.path() + path);
    QNetworkRequest request(url);
    // A redirect is a reply of its own; certificates are always verified.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : m_headers) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* reply =
        verb == "GET" ? m_network.get(request) : m_network.post(request, content);
    // The time-out covers the whole request, not only a pause in the transfer.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start(m_timeout);
    // Reading stops past the bound: at the announced length, or at the bytes read so far
    // when there is none; the buffer keeps Qt from reading far ahead meanwhile.
    reply->setReadBufferSize(kMaxReplyBytes + 1);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void GroqAPI::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || cutShort(reply->error())) {
        // No reply at all, or a time-out or an oversized body after the status line.
        return;
    }
    // A body that arrived whole before reading could be stopped.
    const QByteArray body = reply->read(kMaxReplyBytes + 1);
    if (body.size() > kMaxReplyBytes) {
        return;
    }
    try {
        Event_ContentReceived(reply->request().url().toString(), status.toInt(),
                              QString::fromUtf8(body));
    } catch (const std::exception& e) {
        platform::reportUnexpected(QString::fromUtf8(e.what()));
    }
}

void GroqAPI::Event_ContentReceived(const QString& URL, int HTTPStatus, const QString& content)
{
    if (HTTPStatus != 200) {
        if (ErrorReceived) {
            ErrorReceived(*this, URL, HTTPStatus, content);
        }
        return;
    }
    try {
        const QJsonObject reply = json::parseObject(content);
        const QString object = json::string(reply, QStringLiteral("object"));
        if (sameText(object, kChatCompletion)) {
            const QJsonArray choices = json::array(reply, QStringLiteral("choices"));
            const QJsonObject choice = json::objectAt(choices, 0);
            QJsonObject message = json::object(choice, QStringLiteral("message"));
            // The request asked for the assistant's answer. Without a role of its own the entry
            // would stop every later drawing and go back to the service in every request.
            if (!isKnownRole(message.value(QStringLiteral("role")).toString())) {
                message.insert(QStringLiteral("role"), kAssistant);
            }
            pMessages.append(message);
            if (ResponseReceived) {
                ResponseReceived(*this, kChatCompletion, pMessages);
            }
            const QJsonObject usage = json::object(reply, QStringLiteral("usage"));
            CheckContextWindowUsage(json::int64(usage, QStringLiteral("total_tokens")));
        } else if (sameText(object, QStringLiteral("list"))) {
            const QJsonArray data = json::array(reply, QStringLiteral("data"));
            if (ResponseReceived) {
                ResponseReceived(*this, kAvailableModels, data);
            }
        }
    } catch (const base::JSONException& e) {
        DebugLog(QStringLiteral("JSON Parsing Error: ") + e.Message);
        if (ErrorReceived) {
            ErrorReceived(*this, URL, 200, content);
        }
    }
}

void GroqAPI::CheckContextWindowUsage(qint64 totalTokens)
{
    const double percentage = double(totalTokens) / double(max_context_tokens) * 100.0;
    DebugLog(QStringLiteral("GroqAPI.CheckContextWindowUsage: Percentage Used: ") +
             QString::number(percentage, 'g', 7) + u'%');
}
