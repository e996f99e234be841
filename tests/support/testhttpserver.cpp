/*
 * Answers HTTP requests on the loopback interface from a table of replies keyed by path, including
 * replies that stall, trickle or announce a wrong length. A connection's bytes are collected until
 * the request head is complete; the head is then recorded and the matching reply sent. Each
 * connection gets one answer. Everything runs from signals, so the event loop of the server's
 * thread must be turning for a client to be served.
 */
#include "support/testhttpserver.h"
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace qs::test {

namespace {
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

TestHttpServer::TestHttpServer() : server_(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so servers running side by side don't collide;
    // port() tells which.
    if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("test server: cannot listen");
    connect(server_, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
}

TestHttpServer::~TestHttpServer() = default;

quint16 TestHttpServer::port() const { return server_->serverPort(); }

QString TestHttpServer::root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

// The key must equal the request target as sent, query included. A later call for the same path
// wins.
void TestHttpServer::serve(const QByteArray& path, const Reply& reply) { replies_.insert(path, reply); }

TestHttpServer::Reply TestHttpServer::page(const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::redirect(const QByteArray& location, int status)
{
    Reply r;
    r.status = status;
    r.body = "moved";
    r.headers.append({"Location", location});
    return r;
}

TestHttpServer::Reply TestHttpServer::large(qint64 bytes)
{
    Reply r;
    r.body = QByteArray(bytes, 'x');
    return r;
}

quint16 TestHttpServer::refusingPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) qFatal("test server: cannot find a free port");
    // Read before close, since a closed server reports port 0. Connections are refused as long as
    // nothing else takes the port.
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

void TestHttpServer::onConnection()
{
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        pending_.insert(s, {});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QObject::destroyed, this, [this, s] { pending_.remove(s); });
    }
}

void TestHttpServer::onReadable(QTcpSocket* s)
{
    // The entry goes once the head is complete, so bytes arriving later, such as a request body,
    // are ignored and cause no second answer.
    if (!pending_.contains(s)) return;
    QByteArray& in = pending_[s];
    in += s->readAll();
    // A head may arrive in several pieces; until the blank line is there, the bytes wait for the
    // next readyRead.
    const qsizetype end = in.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = in.left(end);
    // Ends the life of what the reference in points to, so head had to be copied out first.
    pending_.remove(s);
    requestHeads_.append(head);
    const QByteArray line = head.left(head.indexOf("\r\n") < 0 ? head.size() : head.indexOf("\r\n"));
    requestLines_.append(line);
    const QList<QByteArray> parts = line.split(' ');
    const QByteArray path = parts.size() >= 2 ? parts[1] : QByteArray();
    answer(s, replies_.value(path, page("no such page", 404)), path);
}

// Finishes one held reply per call, the oldest for that path; with none held it does nothing.
void TestHttpServer::release(const QByteArray& path)
{
    for (qsizetype i = 0; i < held_.size(); ++i) {
        if (held_[i].path != path) continue;
        const HeldReply h = held_.takeAt(i);
        if (h.socket) {
            h.socket->write(h.rest);
            h.socket->disconnectFromHost();
        }
        return;
    }
}

void TestHttpServer::answer(QTcpSocket* s, const Reply& r, const QByteArray& path)
{
    using B = Reply::Behaviour;
    // With WrongLength a body of 50 bytes is announced as 150, and the connection closes after 50.
    const qint64 announced = r.behaviour == B::WrongLength ? r.body.size() + 100 : r.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    head += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n";
    for (const auto& h : r.headers) head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    s->write(head);

    switch (r.behaviour) {
    case B::HangAfterHeaders:
        return;
    case B::Held:
        s->write(r.body.left(r.trickleBytes));
        held_.append({s, path, r.body.mid(r.trickleBytes)});
        return;
    case B::Trickle: {
        // Owned by the socket, so it stops when the socket is deleted. With a 10 byte body and
        // steps of 4 it sends 4, 4 and 2, then closes; the first piece goes out after one
        // interval.
        auto* t = new QTimer(s);
        auto sent = std::make_shared<qsizetype>(0);
        connect(t, &QTimer::timeout, s, [s, t, sent, body = r.body, step = r.trickleBytes] {
            s->write(body.mid(*sent, step));
            *sent += step;
            if (*sent >= body.size()) {
                t->stop();
                s->disconnectFromHost();
            }
        });
        t->start(r.trickleMs);
        return;
    }
    case B::Normal:
    case B::WrongLength:
        s->write(r.body);
        // Closes only after the bytes already written have gone out.
        s->disconnectFromHost();
        return;
    }
}

} // namespace qs::test
