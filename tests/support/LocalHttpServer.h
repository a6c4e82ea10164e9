#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>
#include <deque>
#include <utility>
#include <vector>

class QTcpSocket;

// A stand-in for the chat service on 127.0.0.1 at a free port. It records every request
// and answers each path from its queue of replies (the last one stays for later requests).
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<std::pair<QByteArray, QByteArray>> headers; // in the order received
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };
    struct Reply {
        // The Mid kinds send the status line, the headers and half the body first.
        // Unsized sends no Content-Length: the body ends with the connection.
        enum Kind { Answer, DropConnection, NeverAnswer, StallMidBody, DropMidBody, Unsized };
        int status = 200;
        QByteArray body;
        Kind kind = Answer;
    };

    static constexpr const char* kModelsPath = "/openai/v1/models";
    static constexpr const char* kChatPath = "/openai/v1/chat/completions";

    LocalHttpServer();

    QUrl baseUrl() const;
    void answer(const QByteArray& path, const Reply& reply);
    // Requests received so far, in order.
    std::vector<Request> requests;
    int countOf(const QByteArray& path) const;

    // Bodies as the service writes them.
    static QByteArray modelList(const QList<std::pair<QString, qint64>>& models);
    static QByteArray chatReply(const QJsonValue& content, qint64 totalTokens = 20);
    static QByteArray errorBody(const QString& message);

signals:
    void requestReceived();

private:
    void readFrom(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Reply& reply);
    Reply nextReply(const QByteArray& path);

    QTcpServer m_server;
    QMap<QByteArray, std::deque<Reply>> m_replies;
    QMap<QTcpSocket*, QByteArray> m_pending;
};
