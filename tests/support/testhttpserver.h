#pragma once
// A small HTTP/1.1 server for the tests, on a free loopback port: it serves
// canned replies by path and misbehaves on purpose where a reply asks for it.
// Each test starts its own and stops it by destroying it. Runs in the test's
// own event loop (no thread): the test waits with QTRY_* or an event loop.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace qs::test {

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        enum class Behaviour {
            Normal,            // headers, body, close
            HangAfterHeaders,  // headers announcing the body, then nothing
            Trickle,           // the body a few bytes at a time
            WrongLength,       // announces more than it sends, then closes
            Held,              // the first trickleBytes of the body, the rest on release()
        };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;   // extra header lines
        Behaviour behaviour = Behaviour::Normal;
        int trickleBytes = 16;   // Trickle: bytes per step
        int trickleMs = 10;      // Trickle: pause between steps
    };

    // Listens on 127.0.0.1 at a free port.
    TestHttpServer();
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>", the form a server root takes.
    QString root() const;

    // The reply for GET path (with its leading slash). Unknown paths get a
    // 404 with a short body.
    void serve(const QByteArray& path, const Reply& reply);
    // Sends the rest of the oldest Held reply to GET path still waiting.
    void release(const QByteArray& path);

    // The request lines received so far ("GET /x HTTP/1.1"), and each whole
    // request head as received.
    QList<QByteArray> requestLines() const { return requestLines_; }
    QList<QByteArray> requestHeads() const { return requestHeads_; }

    static Reply page(const QByteArray& body, int status = 200);
    static Reply redirect(const QByteArray& location, int status = 302);
    // A body of n bytes of text.
    static Reply large(qint64 bytes);
    // A loopback port nobody listens on (a connection there is refused).
    static quint16 refusingPort();

private:
    void onConnection();
    void onReadable(QTcpSocket* s);
    void answer(QTcpSocket* s, const Reply& r, const QByteArray& path);

    QTcpServer* server_ = nullptr;
    QHash<QByteArray, Reply> replies_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requestLines_;
    QList<QByteArray> requestHeads_;
    struct HeldReply {
        QPointer<QTcpSocket> socket;
        QByteArray path;
        QByteArray rest;
    };
    QList<HeldReply> held_;
};

} // namespace qs::test
