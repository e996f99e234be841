#include "updates/updatecheck.h"
#include "platform/seams.h"
#include "updates/commandqueue.h"
#include "updates/ftprogresswnd.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <utility>

namespace VersionChecking {

QPointer<QWidget> gUpdatesAvailWnd;
std::function<QWidget*()> gMakeUpdatesAvailWnd;

namespace {
// The newest check sent, while its request runs or its reply is handled.
std::weak_ptr<VersionCheckingClass> gNewestCheck;

bool alreadyShown(const QString& stamp)
{
    // A message without a stamp cannot be remembered, so it counts as new at each showing.
    if (stamp.isEmpty()) return false;
    for (const QString& s : gMessageStamps.raw())
        if (s.compare(stamp, Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

void CheckForUpdate()
{
    try {
        if (!FNCheckDue(qs::seams().now().date())) return;
        auto socket = std::make_shared<VersionCheckingClass>();
        socket->FileType = 0;
        socket->UserAsked = gShowAllUpdateResults;
        socket->setTransferTimeout(listTimeoutMs());
        socket->setDeadline(listTimeoutMs());
        if (!socket->MyProgressWnd) {
            auto* w = new FTProgressWnd;
            socket->MyProgressWnd = w;
            w->MyProgressBar->setMaximum(0);
            w->ProgressTxt->setText(QStringLiteral("Checking for updates..."));
            w->CancelBtn->hide();
            w->show();
        }
        // The updates window shows the answer to the newest check: an
        // earlier one still under way ends here, and whatever it would have
        // brought is never read.
        if (const std::shared_ptr<VersionCheckingClass> earlier = std::exchange(gNewestCheck, socket).lock())
            earlier->supersede();
        // The socket holds itself until its reply has been handled.
        socket->Get(updateListUrl());
    } catch (const RuntimeException& e) {
        qs::plainMessage(QStringLiteral("CheckForUpdate Error#") + QString::number(e.errorNumber()));
    } catch (const std::exception&) {
        qs::plainMessage(QStringLiteral("CheckForUpdate Error#0"));
    }
}

void ShowMessages()
{
    if (gUpdatesAvailWnd) gUpdatesAvailWnd->close();
    // A copy: each box runs a nested event loop, in which another reply may
    // replace the list.
    const std::vector<MessageObj> messages = gMessagesAvail.raw();
    for (const MessageObj& m : messages) {
        if (alreadyShown(m.IDStamp)) continue;
        // The server's text is shown as it stands, never as rich text.
        qs::plainMessage(m.Message + QStringLiteral("\n\nContact Tolm Vardello Software for further information"),
                 qs::MessageSpec::Caution);
        // Recorded inside the loop, so a second message with the same stamp in this list is
        // skipped by alreadyShown.
        if (!m.IDStamp.isEmpty()) gMessageStamps.append(m.IDStamp);
    }
    gMessagesAvail.redim(-1);
    QS2::PushSpecial(Globals::kSpecialShowUpdates);
}

void ShowUpdates()
{
    gUpdatesAvailWnd = nullptr;
    if (gUpdatesAvail.ubound() < 0) {
        if (gShowAllUpdateResults) qs::plainMessage(QStringLiteral("Software is up to date"));
        // Cleared on both paths, so one request by the user gives the "up to date" box at most
        // once.
        gShowAllUpdateResults = false;
        return;
    }
    gShowAllUpdateResults = false;
    if (!gMakeUpdatesAvailWnd) return;
    QWidget* w = gMakeUpdatesAvailWnd();
    // Set before the window runs, so that CloseUpdates can find it while it is up.
    gUpdatesAvailWnd = w;
    if (w) qs::seams().runModal(w);
}

void CloseUpdates()
{
    if (gUpdatesAvailWnd) gUpdatesAvailWnd->close();
    gUpdatesAvailWnd = nullptr;
}

void installUpdateActions()
{
    QS2::SetSpecialAction(Globals::kSpecialCheckForUpdate, CheckForUpdate);
    QS2::SetSpecialAction(Globals::kSpecialShowMessages, ShowMessages);
    QS2::SetSpecialAction(Globals::kSpecialShowUpdates, ShowUpdates);
    QS2::SetSpecialAction(Globals::kSpecialCloseUpdates, CloseUpdates);
}

} // namespace VersionChecking
