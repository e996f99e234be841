#include "updates/versioncheckingclass.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/ftprogresswnd.h"
#include "updates/progresstext.h"
#include "updates/updatelist.h"
#include "updates/updatesettings.h"
#include <QLabel>

namespace VersionChecking {
std::shared_ptr<VersionCheckingClass> gDownCheckClass;
}

VersionCheckingClass::VersionCheckingClass()
{
    heldBack_.setSingleShot(true);
    connect(&heldBack_, &QTimer::timeout, this, &VersionCheckingClass::showHeldBackProgress);
}

VersionCheckingClass::~VersionCheckingClass() = default;

void VersionCheckingClass::closeProgressWindow()
{
    if (MyProgressWnd) MyProgressWnd->close();
}

void VersionCheckingClass::listFailed()
{
    closeProgressWindow();
    if (FileType == 0 && UserAsked) qs::plainMessage(QStringLiteral("No response from the server"));
    // A list that cannot be read has no download to end: a download under
    // way goes on.
}

void VersionCheckingClass::supersede()
{
    Superseded = true;
    closeProgressWindow();
    Close();
}

void VersionCheckingClass::Event_PageReceived(const QUrl&, int, const Headers&, const QByteArray& content)
{
    const QDate today = qs::seams().now().date();
    closeProgressWindow();
    if (FileType != 0 || Superseded) return;
    const VersionChecking::ListReading r = VersionChecking::readUpdateList(content);
    if (UserAsked)
        for (const QString& note : r.notes) {
            qs::plainMessage(note);
            // A newer check sent while the box was up has the last word.
            if (Superseded) return;
        }
    if (r.outcome == VersionChecking::ListReading::Ignored) {
        // No list at all (an error page, an empty body): nothing changes, but
        // a user who asked is told that no answer came.
        listFailed();
        return;
    }
    if (r.outcome == VersionChecking::ListReading::Read) {
        XContactEmail = r.contactEmail;
        XContactPhone = r.contactPhone;
    }
    if (!VersionChecking::applyListReading(r, today)) {
        listFailed();
        return;
    }
    QS2::PushSpecial(Globals::kSpecialShowMessages);
}

void VersionCheckingClass::Event_Error(int)
{
    closeProgressWindow();
    if (FileType == 0) {
        if (UserAsked && !Superseded) qs::plainMessage(QStringLiteral("Could not contact the server"));
        return;
    }
    if (FileType == 1) qs::plainMessage(QStringLiteral("Error while downloading"));
    VersionChecking::DownloadFailed(*this);
}

void VersionCheckingClass::Event_ReceiveProgress(qint64 received, qint64 total, const QByteArray&)
{
    float marker = 0;
    qs::guarded("VersionCheckingClass.ReceiveProgress", marker, [&] {
        if (FileType == 0) {
            // A list larger than any real one is not read at all.
            if (received > VersionChecking::kMaxListBytes || total > VersionChecking::kMaxListBytes) {
                // The transfer is closed first, so that it does not go on behind the message
                // listFailed may show.
                Close();
                listFailed();
            }
            return;
        }
        if (Silent) return;
        marker = 2;
        const QDateTime now = qs::seams().now();
        const qint64 nowMs = now.toMSecsSinceEpoch();
        // Without a window the throttle is not asked: the event goes straight on and makes one.
        if (MyProgressWnd && !throttle_.showNow(nowMs, received, total)) {
            heldReceived_ = received;
            heldTotal_ = total;
            // A running timer is not restarted, as a steady stream of pieces would keep putting it
            // off. The held numbers are overwritten meanwhile, so the timer shows the newest.
            if (!heldBack_.isActive()) heldBack_.start(int(throttle_.waitMs(nowMs)));
            return;
        }
        // This event is newer than the held one, which would otherwise set the bar back when the
        // timer fired.
        heldBack_.stop();
        throttle_.shown(nowMs);
        showProgress(received, total, now, marker);
    });
}

void VersionCheckingClass::showHeldBackProgress()
{
    float marker = 0;
    qs::guarded("VersionCheckingClass.ReceiveProgress", marker, [&] {
        // A window that has closed (the transfer ended) is not shown again.
        if (!MyProgressWnd || qs::isWindowClosed(MyProgressWnd)) return;
        const QDateTime now = qs::seams().now();
        throttle_.shown(now.toMSecsSinceEpoch());
        showProgress(heldReceived_, heldTotal_, now, marker);
    });
}

FTProgressWnd* VersionCheckingClass::progressWindow()
{
    if (!MyProgressWnd) {
        auto* w = new FTProgressWnd;
        // The lock succeeds only while a shared_ptr owns this socket; for one on the stack the
        // window would get a null pointer.
        w->MySocket = std::static_pointer_cast<VersionCheckingClass>(weak_from_this().lock());
        MyProgressWnd = w;
    }
    return MyProgressWnd;
}

QString VersionCheckingClass::fileLine() const
{
    // Without a run the count comes from the array's upper bound: -1, an empty array, gives 0.
    // Index 0 of three entries reads "Downloading file 1 of 3".
    const Integer count = Run ? Integer(Run->entries.size()) : VersionChecking::gUpdatesAvail.ubound() + 1;
    return QStringLiteral("Downloading file %1 of %2").arg(XInstalling + 1).arg(count);
}

void VersionCheckingClass::showRequestSent()
{
    if (FileType != 1 || Silent) return;
    FTProgressWnd* w = progressWindow();
    w->setProgress(0, 0);
    w->ProgressTxt->setText(fileLine());
    w->showOnce();
}

void VersionCheckingClass::showProgress(qint64 received, qint64 total, const QDateTime& now, float& marker)
{
    marker = 3;
    FTProgressWnd* w = progressWindow();
    // The clock starts here and not in showRequestSent, so the wait for the server's answer does
    // not spoil the time estimate.
    if (!pieceShown_) {
        pieceShown_ = true;
        w->startClock();
    }
    marker = 4;
    w->setProgress(received, total);
    marker = 5;
    w->ProgressTxt->setText(fileLine());
    marker = 6;
    // Brought up once; never again over the windows opened after it.
    w->showOnce();
    marker = 8;
    w->ByteStatusTxt->setText(VersionChecking::byteStatusText(received, total));
    marker = 9;
    const double elapsed = FTProgressWnd::secondsOf(now) - w->StartTime;
    w->TimeStatusTxt->setText(VersionChecking::timeRemainingText(elapsed, received, total));
}

void VersionCheckingClass::Event_DownloadComplete(const QUrl&, int, const Headers&, const QString& path)
{
    // Stopped before the download is finished off, so that no held-back progress comes up after
    // it.
    heldBack_.stop();
    VersionChecking::DownloadFinished(*this, path);
}
