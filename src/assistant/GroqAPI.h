#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkReply;

// Client of the Groq chat-completion service: its settings, one conversation history,
// the model-list and chat requests, and the replies turned into two events.
class GroqAPI : public QObject {
    Q_OBJECT
public:
    using ResponseHandler =
        std::function<void(GroqAPI& sender, const QString& kind, const QJsonArray& data)>;
    using ErrorHandler = std::function<void(GroqAPI& sender, const QString& URL, int HTTPStatus,
                                            const QString& content)>;

    static const QString kChatCompletion;  // "chat.completion"
    static const QString kAvailableModels; // "available.models"

    static QUrl defaultBaseUrl();
    static constexpr std::chrono::milliseconds kRequestTimeout{60000};
    // Far above any answer within MaxTokens: a longer reply is a failed one, read no further.
    static constexpr qint64 kMaxReplyBytes = 1 << 20;

    explicit GroqAPI(const QUrl& baseUrl = defaultBaseUrl(),
                     std::chrono::milliseconds timeout = kRequestTimeout,
                     QObject* parent = nullptr);
    ~GroqAPI() override;

    QString APIKey;
    qint64 MaxTokens = 1024;
    qint64 max_context_tokens = 8192;
    bool Memory = false;
    QString Model = QStringLiteral("llama-3.3-70b-specdec");
    QJsonValue Stop = QJsonValue::Null;
    QString SystemMessage;
    double Temperature = 1.0;
    double TopP = 1.0;

    // Skipped while unset.
    ResponseHandler ResponseReceived;
    ErrorHandler ErrorReceived;

    // Sorts one reply into ResponseReceived or ErrorReceived.
    void Event_ContentReceived(const QString& URL, int HTTPStatus, const QString& content);
    void AddMessage(const QString& role, const QString& content);
    void GetAvailableModels();
    void SendChatCompletionRequest();

    // The service's address, as the client was built with it.
    const QUrl& baseUrl() const { return m_baseUrl; }

    // The history, oldest entry first; read only.
    const QJsonArray& messages() const { return pMessages; }

private:
    QByteArray ConstructRequestBody() const;
    void CheckContextWindowUsage(qint64 totalTokens);

    void setRequestHeader(const QByteArray& name, const QByteArray& value);
    void send(const QByteArray& verb, const QString& path, const QByteArray& content);
    void replyFinished(QNetworkReply* reply);

    QJsonArray pMessages;
    QUrl m_baseUrl;
    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager m_network;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
};
