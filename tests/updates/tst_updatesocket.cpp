#include <QtTest>
#include <QTemporaryDir>
#include "platform/httpsocket.h"
#include "support/filefixture.h"
#include "support/testhttpserver.h"
#include "support/testsupport.h"

using qs::HttpSocket;
using qs::test::TestHttpServer;
using Behaviour = TestHttpServer::Reply::Behaviour;
// QtTest stores the values of a data column in a QVariant, so a Reply used as a column type has to
// be known to the meta-type system.
Q_DECLARE_METATYPE(qs::test::TestHttpServer::Reply)

namespace {
// A socket that writes down its events.
class Recorder : public HttpSocket {
public:
    // Held apart from the socket by shared_ptr: a socket that nobody keeps may be gone before the
    // test looks, and its destructor still has to set the destroyed flag somewhere.
    struct Log {
        QStringList events;       // "page 200", "error 1", "download 404", "progress"
        QByteArray content;
        qint64 lastReceived = 0;
        // Starts at -1, so a total that was never reported differs from a reported 0.
        qint64 lastTotal = -1;
        QByteArray pieces;
        bool destroyed = false;
    };
    explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    ~Recorder() override { log_->destroyed = true; }
    // Optional hook for a test that has to act in the middle of a transfer, for instance by
    // closing the socket it is handed.
    std::function<void(Recorder&)> onProgress;

protected:
    void Event_PageReceived(const QUrl&, int status, const Headers&, const QByteArray& content) override
    {
        log_->events << QStringLiteral("page %1").arg(status);
        log_->content = content;
    }
    void Event_Error(int n) override { log_->events << QStringLiteral("error %1").arg(n); }
    void Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray& piece) override
    {
        // A run of progress events becomes one entry, because how many pieces a body arrives in
        // depends on timing. Three pieces and then the page give "progress", "page 200".
        if (log_->events.isEmpty() || log_->events.last() != QLatin1String("progress")) log_->events << "progress";
        log_->lastReceived = received;
        log_->lastTotal = total;
        log_->pieces += piece;
        // Called last, so the piece is already logged when the callback closes the socket.
        if (onProgress) onProgress(*this);
    }
    void Event_DownloadComplete(const QUrl&, int status, const Headers&, const QString&) override
    {
        log_->events << QStringLiteral("download %1").arg(status);
    }

private:
    std::shared_ptr<Log> log_;
};

// The events once the request has ended (the last event is not progress).
QStringList finalEvents(const std::shared_ptr<Recorder::Log>& log, int timeoutMs = 10000)
{
    // Polls until a final event is logged or the time is up. On a time-out it returns whatever
    // there is without the progress entries, usually an empty list, so a request that hangs fails
    // the caller's comparison instead of blocking the test run.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // The 20 ms bound one round of event handling, so the elapsed time is looked at again even
        // when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!log->events.isEmpty() && log->events.last() != QLatin1String("progress")) break;
    }
    QStringList e = log->events;
    e.removeAll(QStringLiteral("progress"));
    return e;
}

std::shared_ptr<Recorder> get(TestHttpServer& server, const QByteArray& path, const std::shared_ptr<Recorder::Log>& log)
{
    auto s = std::make_shared<Recorder>(log);
    s->Get(QUrl(server.root() + QString::fromLatin1(path)));
    return s;
}

// An earlier file at path, as a download finds it.
bool writeEarlierFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstUpdateSocket : public QObject {
    Q_OBJECT
private slots:
    // An HTTP error status with a body is still a page event carrying that status; "error" is left
    // for requests that fail below HTTP. The event column holds the exact string that Recorder
    // builds, so its number is either a status or a QNetworkReply error code.
    void repliesAndFailures_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("200") << TestHttpServer::page("the list") << "page 200" << QByteArray("the list");
        QTest::newRow("404 with a body") << TestHttpServer::page("<!DOCTYPE HTML>gone", 404) << "page 404" << QByteArray("<!DOCTYPE HTML>gone");
        QTest::newRow("500 with a body") << TestHttpServer::page("oops", 500) << "page 500" << QByteArray("oops");
        QTest::newRow("empty 200") << TestHttpServer::page("") << "page 200" << QByteArray();
        TestHttpServer::Reply shortBody = TestHttpServer::page("part of it");
        shortBody.behaviour = Behaviour::WrongLength;
        // The expected content is empty because the error event brings no body: Log::content keeps
        // its initial value, although part of the page was sent.
        QTest::newRow("cut short") << shortBody << QStringLiteral("error %1").arg(QNetworkReply::RemoteHostClosedError) << QByteArray();
        TestHttpServer::Reply trickle = TestHttpServer::page(QByteArray(200, 't'));
        trickle.behaviour = Behaviour::Trickle;
        QTest::newRow("trickled") << trickle << "page 200" << QByteArray(200, 't');
        // Sent compressed although the request asks for no coding: the bytes
        // as they came, not what they inflate to.
        const QByteArray deflated = qCompress(QByteArray(100000, 'z')).mid(4);
        TestHttpServer::Reply compressed = TestHttpServer::page(deflated);
        // qCompress puts a four-byte length in front of the zlib stream. With that cut off by
        // mid(4), the rest is what HTTP calls deflate, so a client that inflated it would deliver
        // 100000 bytes of 'z' and fail the comparison.
        compressed.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        QTest::newRow("compressed all the same") << compressed << "page 200" << deflated;
    }
    void repliesAndFailures()
    {
        QFETCH(TestHttpServer::Reply, reply);
        QFETCH(QString, event);
        QFETCH(QByteArray, content);
        TestHttpServer server;
        server.serve("/x", reply);
        auto log = std::make_shared<Recorder::Log>();
        auto s = get(server, "/x", log);
        // This has to come before the other checks, since it is what runs the event loop until the
        // reply is in.
        QCOMPARE(finalEvents(log), QStringList{event});
        QCOMPARE(log->content, content);
        QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /x HTTP/1.1"});
        // Header names are case-insensitive, hence toLower. The leading line break ties the match
        // to the start of a header line.
        QVERIFY(server.requestHeads()[0].toLower().contains("\r\naccept-encoding: identity"));
    }

    void progressCountsEveryByte()
    {
        TestHttpServer server;
        TestHttpServer::Reply r = TestHttpServer::page(QByteArray(300, 'p'));
        r.behaviour = Behaviour::Trickle;
        // The body of 300 bytes goes out in pieces of 100, so the received count has to add up
        // over the pieces: a count per piece would end at 100, not at 300.
        r.trickleBytes = 100;
        server.serve("/x", r);
        auto log = std::make_shared<Recorder::Log>();
        auto s = get(server, "/x", log);
        QCOMPARE(finalEvents(log), QStringList{"page 200"});
        QCOMPARE(log->lastReceived, qint64(300));
        QCOMPARE(log->lastTotal, qint64(300));
        // The pieces joined together must give the body again, with nothing lost or delivered
        // twice.
        QCOMPARE(log->pieces, QByteArray(300, 'p'));
    }

    void refusedConnectionIsAnError()
    {
        auto log = std::make_shared<Recorder::Log>();
        auto s = std::make_shared<Recorder>(log);
        s->Get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(TestHttpServer::refusingPort())));
        QCOMPARE(finalEvents(log), QStringList{QStringLiteral("error %1").arg(QNetworkReply::ConnectionRefusedError)});
    }

    void redirects_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin, followed") << true;
        QTest::newRow("another host, refused") << false;
    }
    void redirects()
    {
        QFETCH(bool, sameOrigin);
        TestHttpServer server;
        TestHttpServer other;
        // Both servers answer /y, but with different bodies, so a redirect that went to the wrong
        // one would show in the content.
        other.serve("/y", TestHttpServer::page("elsewhere"));
        server.serve("/y", TestHttpServer::page("here"));
        const QByteArray target = sameOrigin ? server.root().toLatin1() + "/y"
                                             : QByteArray("http://localhost:") + QByteArray::number(other.port()) + "/y";
        server.serve("/x", TestHttpServer::redirect(target));
        auto log = std::make_shared<Recorder::Log>();
        auto s = get(server, "/x", log);
        if (sameOrigin) {
            QCOMPARE(finalEvents(log), QStringList{"page 200"});
            QCOMPARE(log->content, QByteArray("here"));
        } else {
            QCOMPARE(finalEvents(log), QStringList{QStringLiteral("error %1").arg(QNetworkReply::InsecureRedirectError)});
            // The error alone would not tell whether the other host had been asked first. Its
            // empty request list shows that the redirect was refused before a request went out.
            QVERIFY(other.requestLines().isEmpty());
        }
    }

    void timeOuts_data()
    {
        QTest::addColumn<bool>("deadline");   // else the transfer time-out
        QTest::newRow("no byte after the headers") << false;
        QTest::newRow("a trickle past the deadline") << true;
    }
    void timeOuts()
    {
        QFETCH(bool, deadline);
        TestHttpServer server;
        TestHttpServer::Reply r = TestHttpServer::page(QByteArray(10000, 'x'));
        r.behaviour = deadline ? Behaviour::Trickle : Behaviour::HangAfterHeaders;
        // One byte every 50 ms would take 500 seconds for the 10000 bytes. The gaps stay far below
        // the transfer time-out of 5000 ms, so in that row only the deadline of 400 ms can end the
        // request.
        r.trickleBytes = 1;
        r.trickleMs = 50;
        server.serve("/x", r);
        auto log = std::make_shared<Recorder::Log>();
        auto s = std::make_shared<Recorder>(log);
        if (deadline) {
            s->setTransferTimeout(5000);
            s->setDeadline(400);
        } else {
            // Here the silence after the headers has to last 300 ms, and no deadline is set, so
            // the two limits are tested apart. Both end in the same kTimeoutError.
            s->setTransferTimeout(300);
        }
        s->Get(QUrl(server.root() + QStringLiteral("/x")));
        QCOMPARE(finalEvents(log), QStringList{QStringLiteral("error %1").arg(HttpSocket::kTimeoutError)});
    }

    void ownCloseRaisesNothing()
    {
        TestHttpServer server;
        TestHttpServer::Reply r = TestHttpServer::page("x");
        r.behaviour = Behaviour::HangAfterHeaders;
        server.serve("/x", r);
        auto log = std::make_shared<Recorder::Log>();
        auto s = get(server, "/x", log);
        // Close must hit a request that is under way, so the test first waits until the server has
        // seen it.
        QTRY_COMPARE(server.requestLines().size(), 1);
        s->Close();
        // Gives an event that is wrongly raised after Close the time to show up; checking at once
        // would prove nothing.
        QTest::qWait(200);
        QVERIFY(log->events.isEmpty());
        QVERIFY(!s->isRunning());
    }

    void closingFromTheProgressEventEndsIt()
    {
        TestHttpServer server;
        server.serve("/x", TestHttpServer::large(3 * 1024 * 1024));
        auto log = std::make_shared<Recorder::Log>();
        auto s = std::make_shared<Recorder>(log);
        // Closes the socket from inside its own event, while the code that raised the event is
        // still on the stack.
        s->onProgress = [](Recorder& r) { r.Close(); };
        s->Get(QUrl(server.root() + QStringLiteral("/x")));
        QTRY_VERIFY(!log->events.isEmpty());
        QTest::qWait(200);
        // No final event may follow the close. As progress entries are merged, this line does not
        // count the pieces; the size check below shows that the transfer stopped early.
        QCOMPARE(log->events, QStringList{"progress"});
        QVERIFY(log->pieces.size() < 3 * 1024 * 1024);
    }

    void socketOwnsItselfUntilItsLastEvent()
    {
        TestHttpServer server;
        TestHttpServer::Reply r = TestHttpServer::page("late");
        r.behaviour = Behaviour::Trickle;
        // One byte at a time keeps the request running well after the returned pointer is dropped,
        // so the socket has to keep itself alive for the rest.
        r.trickleBytes = 1;
        server.serve("/x", r);
        auto log = std::make_shared<Recorder::Log>();
        get(server, "/x", log);   // nobody keeps it
        QCOMPARE(finalEvents(log), QStringList{"page 200"});
        QCOMPARE(log->content, QByteArray("late"));
        // Waits instead of checking at once, because the socket may let go of itself only after
        // its last event handler has returned.
        QTRY_VERIFY(log->destroyed);
    }

    // At quit every transfer ends, also one nobody but itself holds: the
    // temporary file of a GET into a file goes, the earlier file stays, no
    // event is raised, and a socket that owned itself is let go at once.
    void closeAllEndsEveryTransfer()
    {
        TestHttpServer server;
        TestHttpServer::Reply held = TestHttpServer::page(QByteArray(50000, 'n'));
        held.behaviour = Behaviour::Held;
        held.trickleBytes = 1000;
        server.serve("/f", held);
        TestHttpServer::Reply hang = TestHttpServer::page("list");
        hang.behaviour = Behaviour::HangAfterHeaders;
        server.serve("/list", hang);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Setup.run"));
        QVERIFY(writeEarlierFile(path, "earlier copy"));
        auto fileLog = std::make_shared<Recorder::Log>();
        std::make_shared<Recorder>(fileLog)->Get(QUrl(server.root() + QStringLiteral("/f")), path);   // nobody keeps it
        auto pageLog = std::make_shared<Recorder::Log>();
        auto kept = get(server, "/list", pageLog);
        QTRY_COMPARE(fileLog->lastReceived, qint64(1000));
        QTRY_COMPARE(server.requestLines().size(), 2);
        // The file under way is open (without a name where the file system
        // allows it).
        QCOMPARE(qs::test::openFilesIn(dir.path()), 1);

        HttpSocket::closeAll();
        QVERIFY(fileLog->destroyed);
        QVERIFY(!kept->isRunning());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Setup.run"});
        QCOMPARE(qs::test::openFilesIn(dir.path()), 0);
        server.release("/f");
        QTest::qWait(200);
        QCOMPARE(fileBytes(path), QByteArray("earlier copy"));
        QCOMPARE(fileLog->events, QStringList{"progress"});
        QVERIFY(pageLog->events.isEmpty());
    }

    void getIntoAFile()
    {
        TestHttpServer server;
        server.serve("/f", TestHttpServer::page("file body"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("update.tar.gz"));
        QVERIFY(writeEarlierFile(path, "an older and longer file"));
        auto log = std::make_shared<Recorder::Log>();
        auto s = std::make_shared<Recorder>(log);
        s->Get(QUrl(server.root() + QStringLiteral("/f")), path);
        QCOMPARE(finalEvents(log), QStringList{"download 200"});
        QCOMPARE(fileBytes(path), QByteArray("file body"));

        // A file that cannot be made: an error, after Get has returned.
        auto log2 = std::make_shared<Recorder::Log>();
        auto s2 = std::make_shared<Recorder>(log2);
        s2->Get(QUrl(server.root() + QStringLiteral("/f")), path + QStringLiteral("/inside-a-file"));
        QVERIFY(log2->events.isEmpty());
        QCOMPARE(finalEvents(log2), QStringList{QStringLiteral("error %1").arg(HttpSocket::kFileError)});

        // That late failure belongs to its own request: Close, or a new Get
        // before it is raised, calls it off.
        auto log3 = std::make_shared<Recorder::Log>();
        auto s3 = std::make_shared<Recorder>(log3);
        s3->Get(QUrl(server.root() + QStringLiteral("/f")), path + QStringLiteral("/inside-a-file"));
        s3->Close();
        QTest::qWait(100);
        QVERIFY(log3->events.isEmpty());
        s3->Get(QUrl(server.root() + QStringLiteral("/f")), path + QStringLiteral("/inside-a-file"));
        s3->Get(QUrl(server.root() + QStringLiteral("/f")));
        QCOMPARE(finalEvents(log3), QStringList{"page 200"});
    }
};


// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QS_TEST_MAIN(TstUpdateSocket)
#include "tst_updatesocket.moc"
