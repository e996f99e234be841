#include "platform/httpsocket.h"
#include "platform/guard.h"
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace qs {

namespace {
// Error numbers Qt gives a complete HTTP reply with an error status (4xx,
// 5xx): the reply is there, with its body. Every other error is a failure of
// the transfer itself.
bool isHttpStatusError(int e)
{
    return (e >= 201 && e <= 299) || (e >= 401 && e <= 499);
}

// Qt keeps no more than this much of a reply unread before it waits for
// the reader.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Every socket that exists, for closeAll. Never destroyed: a socket kept in
// a global may end after every other static has gone.
QList<HttpSocket*>& liveSockets()
{
    static auto* sockets = new QList<HttpSocket*>;
    return *sockets;
}

// Releases a socket's hold on itself at the next turn of the event loop, so
// that it never ends inside one of its own handlers.
void releaseLater(std::shared_ptr<HttpSocket> keep)
{
    if (!keep) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [keep = std::move(keep)]() mutable { keep.reset(); });
}
} // namespace

HttpSocket::HttpSocket()
{
    liveSockets().append(this);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &HttpSocket::onDeadline);
    openFailure_.setSingleShot(true);
    openFailure_.setInterval(0);
    connect(&openFailure_, &QTimer::timeout, this, [this] { fail(kFileError); });
}

HttpSocket::~HttpSocket()
{
    liveSockets().removeOne(this);
    dropReply();
}

void HttpSocket::closeAll()
{
    // A socket let go here may end at once and leave the list: it is
    // walked over a copy, each socket read through a guard.
    QList<QPointer<HttpSocket>> all;
    for (HttpSocket* s : liveSockets()) all << s;
    for (const QPointer<HttpSocket>& s : all) {
        if (!s) continue;
        // Taken before Close, which would leave the release to a later turn
        // of the loop.
        std::shared_ptr<HttpSocket> keep = std::move(s->self_);
        s->Close();
    }
}

QNetworkAccessManager* HttpSocket::manager()
{
    static QPointer<QNetworkAccessManager> m;
    if (!m) m = new QNetworkAccessManager(QCoreApplication::instance());
    return m;
}

void HttpSocket::Get(const QUrl& url)
{
    Close();
    intoFile_ = false;
    start(url);
}

void HttpSocket::Get(const QUrl& url, const QString& path)
{
    Close();
    intoFile_ = true;
    file_.setTarget(path);
    if (!file_.open()) {
        // Reported like a failed transfer, and as late: the caller's code
        // after Get runs first, as it would for a request.
        self_ = weak_from_this().lock();
        openFailure_.start();
        return;
    }
    start(url);
}

void HttpSocket::start(const QUrl& url)
{
    body_.clear();
    received_ = 0;
    QNetworkRequest request(url);
    // No content coding on the way: a file is saved as the server sends it
    // and its length is checked against the length announced, and every
    // limit on a reply counts the bytes that really arrive (Qt would inflate
    // a compressed page before anyone could count it). Qt inflates only what
    // it asked to have compressed, so a server that compresses all the same
    // delivers bytes that are counted as they come and read as they are.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (timeoutMs_ > 0) request.setTransferTimeout(timeoutMs_);
    reply_ = manager()->get(request);
    reply_->setReadBufferSize(kReadBufferBytes);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpSocket::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &HttpSocket::onFinished);
    if (deadlineMs_ > 0) deadline_.start(deadlineMs_);
    self_ = weak_from_this().lock();
}

void HttpSocket::Close()
{
    dropReply();
    file_.discard();
    body_.clear();
    releaseLater(std::move(self_));
}

void HttpSocket::fail(int errorNumber)
{
    std::shared_ptr<HttpSocket> keep = std::move(self_);
    dropReply();
    file_.discard();
    body_.clear();
    raiseError(errorNumber);
    releaseLater(std::move(keep));
}

void HttpSocket::dropReply()
{
    deadline_.stop();
    openFailure_.stop();
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    disconnect(r, nullptr, this, nullptr);
    r->abort();
    r->deleteLater();
}

template <class F>
void HttpSocket::raise(const char* event, F&& f)
{
    float marker = 0;
    const QByteArray location = QByteArray(metaObject()->className()) + '.' + event;
    qs::guarded(location.constData(), marker, std::forward<F>(f));
}

void HttpSocket::onReadyRead()
{
    // A reply Qt has ended by its time-out is no longer open for reading.
    if (!reply_ || !reply_->isOpen()) return;
    const QByteArray piece = reply_->readAll();
    if (piece.isEmpty()) return;
    received_ += piece.size();
    if (intoFile_) {
        if (!file_.write(piece)) {
            fail(kFileError);
            return;
        }
    } else {
        body_.append(piece);
    }
    bool announced = false;
    qint64 total = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    if (!announced || total < 0) total = 0;
    raise("ReceiveProgress", [&] { Event_ReceiveProgress(received_, total, piece); });
}

void HttpSocket::onFinished()
{
    if (!reply_) return;
    onReadyRead();   // what arrived with the end
    if (!reply_) return;  // closed by the progress handler
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    deadline_.stop();
    disconnect(r, nullptr, this, nullptr);
    r->deleteLater();

    std::shared_ptr<HttpSocket> keep = std::move(self_);
    const int error = r->error();
    const QVariant statusAttribute = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QUrl url = r->request().url();
    if (intoFile_ && error == QNetworkReply::NoError) {
        // Only a whole file of a 2xx reply takes the target's name; an empty
        // one is no file either, and must not replace an earlier copy.
        bool announced = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (status < 200 || status > 299 || received_ == 0 || (announced && length != received_)) {
            file_.discard();
            raiseError(kNotTheFileError);
        } else if (!file_.commit()) {
            raiseError(kFileError);
        } else {
            const Headers headers = r->rawHeaderPairs();
            const QString path = file_.target();
            raise("DownloadComplete", [&] { Event_DownloadComplete(url, status, headers, path); });
        }
    } else if (intoFile_) {
        // An error status (4xx, 5xx) is no installer; a failure is none either.
        file_.discard();
        raiseError(status > 0 && isHttpStatusError(error) ? kNotTheFileError
                   : error == QNetworkReply::OperationCanceledError ? kTimeoutError
                                                                    : error);
    } else if (error == QNetworkReply::NoError || (status > 0 && isHttpStatusError(error))) {
        const Headers headers = r->rawHeaderPairs();
        const QByteArray content = std::exchange(body_, {});
        raise("PageReceived", [&] { Event_PageReceived(url, status, headers, content); });
    } else {
        // The program's own Close raises nothing, so a cancelled transfer
        // here is Qt's transfer time-out.
        raiseError(error == QNetworkReply::OperationCanceledError ? kTimeoutError : error);
    }
    releaseLater(std::move(keep));
}

void HttpSocket::onDeadline()
{
    if (!reply_) return;
    fail(kTimeoutError);
}

void HttpSocket::raiseError(int errorNumber)
{
    raise("Error", [&] { Event_Error(errorNumber); });
}

void HttpSocket::Event_PageReceived(const QUrl&, int, const Headers&, const QByteArray&) {}
void HttpSocket::Event_Error(int) {}
void HttpSocket::Event_ReceiveProgress(qint64, qint64, const QByteArray&) {}
void HttpSocket::Event_DownloadComplete(const QUrl&, int, const Headers&, const QString&) {}

} // namespace qs
