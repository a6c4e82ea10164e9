/*
 * A small HTTP/1.1 server on localhost for tests. It buffers each connection's bytes until the
 * headers and the declared body have arrived, records the request, and answers with the next reply
 * queued for that path. A reply can be normal, sent without a length, dropped, never sent, or cut
 * off halfway through the body. Paths with nothing queued get a default model list or
 * chat-completion JSON.
 */
#include "LocalHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

// Header names are compared case-insensitively and the first match wins. A missing header gives
// empty bytes.
QByteArray LocalHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system choose a free port, which baseUrl reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may cover several sockets, so the loop drains them all.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // When a socket is destroyed its partial buffer is dropped, so m_pending keeps no
            // stale pointer key.
            connect(socket, &QObject::destroyed, this,
                    [this, socket] { m_pending.remove(socket); });
        }
    });
}

QUrl LocalHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void LocalHttpServer::answer(const QByteArray& path, const Reply& reply)
{
    m_replies[path].push_back(reply);
}

int LocalHttpServer::countOf(const QByteArray& path) const
{
    return int(std::count_if(requests.begin(), requests.end(),
                             [&path](const Request& request) { return request.path == path; }));
}

LocalHttpServer::Reply LocalHttpServer::nextReply(const QByteArray& path)
{
    // The last queued reply is never popped and answers every later request. Queuing 429 then 200
    // gives one 429, then 200 from then on.
    std::deque<Reply>& queue = m_replies[path];
    if (queue.empty()) {
        return path == kModelsPath ? Reply{200, modelList({{"llama-3.3-70b-versatile", 131072}})}
                                   : Reply{200, chatReply(QStringLiteral("Hello"))};
    }
    Reply reply = queue.front();
    if (queue.size() > 1) {
        queue.pop_front();
    }
    return reply;
}

void LocalHttpServer::readFrom(QTcpSocket* socket)
{
    // Bytes add up per socket until a whole request is there, and each readyRead starts the parse
    // again from the buffer.
    QByteArray& data = m_pending[socket];
    data += socket->readAll();
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return;
    }
    // The header block is split on '\n', and the trimming below strips each '\r'.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A line without a colon gives colon -1, so its name and value are both the whole trimmed
        // line.
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            contentLength = value.toLongLong();
        }
    }
    // If the headers end at offset 100 and Content-Length is 10, the request is complete once 114
    // bytes are buffered.
    if (data.size() < headerEnd + 4 + contentLength) {
        return;
    }
    request.body = data.mid(headerEnd + 4, contentLength);
    // The buffer is cleared before replying, so any bytes past this body are discarded.
    m_pending.remove(socket);
    const Reply reply = nextReply(request.path);
    // The request is recorded before requestReceived is emitted, so a listener finds it in
    // requests.
    requests.push_back(request);
    respond(socket, reply);
    emit requestReceived();
}

void LocalHttpServer::respond(QTcpSocket* socket, const Reply& reply)
{
    // abort resets the connection with no response at all.
    if (reply.kind == Reply::DropConnection) {
        socket->abort();
        return;
    }
    // The socket stays open with nothing written, so the client waits until its own timeout.
    if (reply.kind == Reply::NeverAnswer) {
        return;
    }
    // An unlisted status gets the reason phrase "Status".
    static const QMap<int, QByteArray> reasons{{200, "OK"},
                                               {201, "Created"},
                                               {400, "Bad Request"},
                                               {401, "Unauthorized"},
                                               {404, "Not Found"},
                                               {429, "Too Many Requests"},
                                               {500, "Internal Server Error"}};
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasons.value(reply.status, "Status") + "\r\n";
    response += "Content-Type: application/json\r\n";
    // Without Content-Length the client must read the body until the connection closes.
    if (reply.kind != Reply::Unsized) {
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    }
    response += "Connection: close\r\n\r\n";
    // Half the body is sent: a 10-byte body sends 5 bytes. A stall then keeps the connection open,
    // and a drop resets it.
    if (reply.kind == Reply::StallMidBody || reply.kind == Reply::DropMidBody) {
        socket->write(response + reply.body.left(reply.body.size() / 2));
        socket->flush();
        if (reply.kind == Reply::DropMidBody) {
            socket->abort();
        }
        return;
    }
    socket->write(response + reply.body);
    // disconnectFromHost waits for written data to be sent before it closes.
    socket->disconnectFromHost();
}

// Each model becomes an object with id, object and context_window, wrapped in a list object.
QByteArray LocalHttpServer::modelList(const QList<std::pair<QString, qint64>>& models)
{
    QJsonArray data;
    for (const auto& [id, contextWindow] : models) {
        data.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("object"), QStringLiteral("model")},
                                {QStringLiteral("context_window"), contextWindow}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("object"), QStringLiteral("list")},
                                     {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

QByteArray LocalHttpServer::chatReply(const QJsonValue& content, qint64 totalTokens)
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), content}};
    const QJsonObject choice{{QStringLiteral("index"), 0},
                             {QStringLiteral("message"), message},
                             {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    // The total is split with the odd token going to completion: 7 gives 3 prompt and 4 completion
    // tokens.
    const QJsonObject usage{{QStringLiteral("prompt_tokens"), totalTokens / 2},
                            {QStringLiteral("completion_tokens"), totalTokens - totalTokens / 2},
                            {QStringLiteral("total_tokens"), totalTokens}};
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), QStringLiteral("chatcmpl-1")},
                                     {QStringLiteral("object"), QStringLiteral("chat.completion")},
                                     {QStringLiteral("choices"), QJsonArray{choice}},
                                     {QStringLiteral("usage"), usage}})
        .toJson(QJsonDocument::Compact);
}

// The error object carries the message and the type invalid_request_error.
QByteArray LocalHttpServer::errorBody(const QString& message)
{
    const QJsonObject error{{QStringLiteral("message"), message},
                            {QStringLiteral("type"), QStringLiteral("invalid_request_error")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), error}})
        .toJson(QJsonDocument::Compact);
}
