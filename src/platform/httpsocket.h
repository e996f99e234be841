#pragma once
// The HTTP client socket: an asynchronous GET into memory or into a file
// over the program's one QNetworkAccessManager, with events for a completed
// page, a failure, each piece received and a completed file download. Every
// event arrives on the user-interface thread from the event loop.
//
// What counts as what: a complete HTTP reply is a page (or a completed
// download) whatever its status, 404 and 500 included, so that the receiver
// judges it by its body; a transport failure (no connection, a reply cut
// short, a refused redirect, a time-out, a certificate that does not verify)
// is an error. The program's own Close raises no event at all.
//
// Safety: redirects are followed only to the same origin; certificates are
// always checked (nothing here can switch that off); every request has a
// transfer time-out, and a GET into memory may have a deadline for the whole
// transfer as well. Requests ask for no content coding, so the bytes the
// events count are the bytes that arrived.
//
// A GET into a file writes a temporary file in the target's folder (unnamed
// where the file system allows, so that no end of the program leaves it
// behind; see DownloadFile) and makes it the target only when the reply is
// complete, its status is 2xx, its body is not empty and its length matches
// the Content-Length announced; anything else (an error status, an empty or
// short body, a failure, Close) removes the temporary file, leaves an earlier
// file of the target's name as it was and ends in Event_Error.
// A link, a folder or anything but a plain file at the target is never
// written through or replaced. The saved file has mode 0644 less the umask.
//
// Ownership: a socket made with std::make_shared owns itself while its
// request runs and lets go after its last event has been handled, so a
// caller may drop its reference at once; one that keeps a reference keeps
// the socket (and its fields) for as long as it likes. Such a socket is out
// of everyone's reach but its own: closeAll ends it at quit.
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include "platform/downloadfile.h"

class QNetworkAccessManager;

namespace qs {

class HttpSocket : public QObject, public std::enable_shared_from_this<HttpSocket> {
    Q_OBJECT
public:
    using Headers = QList<QNetworkReply::RawHeaderPair>;

    // Transfer time-out of a new socket: no byte for this long ends the
    // request as an error.
    static constexpr int kDefaultTimeoutMs = 30000;

    HttpSocket();
    ~HttpSocket() override;

    // Starts a GET into memory; the body arrives with Event_PageReceived.
    // A request still running is closed first.
    void Get(const QUrl& url);
    // Starts a GET into the file at path (see above); Event_DownloadComplete
    // follows once the complete file bears that name. A target that cannot
    // be saved at ends in Event_Error.
    void Get(const QUrl& url, const QString& path);
    // Ends the transfer under way, if any; raises no event.
    void Close();
    bool isRunning() const { return reply_ != nullptr; }

    // No byte received for ms milliseconds ends the request (0: no limit).
    void setTransferTimeout(int ms) { timeoutMs_ = ms; }
    // The whole transfer must end within ms milliseconds (0: no limit).
    void setDeadline(int ms) { deadlineMs_ = ms; }

    // The error number of a transfer that ran out of time.
    static constexpr int kTimeoutError = QNetworkReply::TimeoutError;
    // The error number of a file that could not be written.
    static constexpr int kFileError = QNetworkReply::UnknownContentError;
    // The error number of a download whose reply is complete but is no file:
    // a status other than 2xx, no byte at all, or fewer or more bytes than
    // announced.
    static constexpr int kNotTheFileError = QNetworkReply::ProtocolFailure;

    // The program's one network access manager.
    static QNetworkAccessManager* manager();

    // Ends every transfer under way, as Close does for each (a GET into a
    // file removes its temporary file and leaves an earlier file of the
    // target's name as it was), and lets go at once of the sockets that own
    // themselves. For the quit, after the event loop has ended: no socket's
    // event is being handled then, and no later turn of the loop would let
    // them go.
    static void closeAll();

protected:
    // A GET into memory has completed (status 0 when the reply had none).
    virtual void Event_PageReceived(const QUrl& url, int httpStatus, const Headers& headers, const QByteArray& content);
    // The request failed; errorNumber is a QNetworkReply::NetworkError.
    virtual void Event_Error(int errorNumber);
    // A piece of the body has arrived: received counts every byte so far,
    // total is the announced Content-Length or 0 when none was announced.
    virtual void Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray& newBytes);
    // A GET into a file has completed; the file is closed.
    virtual void Event_DownloadComplete(const QUrl& url, int httpStatus, const Headers& headers, const QString& path);

private:
    void start(const QUrl& url);
    void onReadyRead();
    void onFinished();
    void onDeadline();
    void raiseError(int errorNumber);
    // Detaches and ends the reply without letting it raise anything.
    void dropReply();
    // Ends the transfer as a failure: the reply, the temporary file and the
    // body go, Event_Error is raised, and the socket lets go of itself once
    // the event has been handled.
    void fail(int errorNumber);
    template <class F> void raise(const char* event, F&& f);

    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    DownloadFile file_;
    bool intoFile_ = false;
    qint64 received_ = 0;
    int timeoutMs_ = kDefaultTimeoutMs;
    int deadlineMs_ = 0;
    QTimer deadline_;
    // A file that could not be opened fails a moment after Get, as a request
    // would; Close or a new Get calls that off.
    QTimer openFailure_;
    std::shared_ptr<HttpSocket> self_;
};

} // namespace qs
