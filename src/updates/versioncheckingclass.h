#pragma once
// The update feature's HTTP socket: either the update-list socket of a
// check (FileType 0: the list into memory, read when it arrives) or the
// download socket of an update file (FileType 1: into a file in the user's
// desktop folder, with its progress window). The transport, its limits and
// the ownership rules are those of qs::HttpSocket.
#include <QPointer>
#include <QTimer>
#include <memory>
#include "platform/httpsocket.h"
#include "platform/types.h"
#include "updates/progressthrottle.h"

class FTProgressWnd;
namespace VersionChecking {
struct DownloadRun;
}

class VersionCheckingClass : public qs::HttpSocket {
    Q_OBJECT
public:
    VersionCheckingClass();
    ~VersionCheckingClass() override;

    QString XContactEmail;    // the support contact the list gave
    QString XContactPhone;
    Integer FileType = 0;     // 0 the update list, 1 an update file
    QPointer<FTProgressWnd> MyProgressWnd;  // this transfer's progress window
    Integer XInstalling = 0;  // a download: index in gUpdatesAvail of its entry
    bool Silent = false;      // a download that shows no progress
    // A download: the run it belongs to, whose entry XInstalling it fetches
    // and whose entries its window counts.
    std::shared_ptr<VersionChecking::DownloadRun> Run;
    // A download whose end has been asked for (its Cancel, or its failure):
    // the 730 that ends it is queued or has run.
    bool EndAsked = false;
    // The user asked for this check (Check Now). A check the program made by
    // itself fails silently: it is tried again at the next start.
    bool UserAsked = false;
    // A newer check has been sent since this one: the updates window shows
    // the newer answer only, and this one's reply is dropped unread.
    bool Superseded = false;

    // The socket's events (public so that tests can raise them).
    void Event_PageReceived(const QUrl& url, int httpStatus, const Headers& headers, const QByteArray& content) override;
    void Event_Error(int errorNumber) override;
    void Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray& newBytes) override;
    void Event_DownloadComplete(const QUrl& url, int httpStatus, const Headers& headers, const QString& path) override;

    // A download's request has been sent: its window shows which file of
    // how many, a busy bar and Cancel until the first piece arrives.
    void showRequestSent();
    // A check: a newer one has been sent. Its request ends (no event
    // follows), its window closes, and a reply being handled goes no
    // further.
    void supersede();

private:
    FTProgressWnd* progressWindow();
    QString fileLine() const;
    // Brings the download's window up to date (made at the first event).
    void showProgress(qint64 received, qint64 total, const QDateTime& now, float& marker);
    void showHeldBackProgress();
    void closeProgressWindow();
    // The end of a list that could not be read.
    void listFailed();

    // Progress shown at a rate the eye can follow; the rest is held back.
    VersionChecking::ProgressThrottle throttle_;
    QTimer heldBack_;
    qint64 heldReceived_ = 0;
    qint64 heldTotal_ = 0;
    // The time estimate measures from the first piece received.
    bool pieceShown_ = false;
};

namespace VersionChecking {
// The socket of the current or last download (none until one starts): it
// keeps that socket for the end of the download and for Cancel.
extern std::shared_ptr<VersionCheckingClass> gDownCheckClass;
} // namespace VersionChecking
