#include "updates/download.h"
#include "platform/downloadfile.h"
#include "platform/folders.h"
#include "platform/seams.h"
#include "updates/commandqueue.h"
#include "updates/downloadrules.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updatesavailwnd.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace VersionChecking {

std::shared_ptr<DownloadRun> gDownloadRun;
qs::FolderItem gDownloadedUpdateF;

namespace {
// Download Now's choice until its 723 takes it.
std::shared_ptr<DownloadRun> gHandedOver;
// The sockets whose end was asked for since the last 730: the ones whose
// Cancel was pressed, and a current download that failed.
std::vector<std::weak_ptr<VersionCheckingClass>> gAskedToEnd;

bool sameEntry(UpdateObj a, UpdateObj b)
{
    a.Installed = b.Installed = false;
    return a == b;
}

// Entry i of the run is done. While gUpdatesAvail is still the run's list,
// it is marked there too.
void markDone(DownloadRun& run, Integer i)
{
    if (i < 0 || i >= Integer(run.entries.size())) return;
    const bool listIsTheRuns = sameEntries(run.entries, gUpdatesAvail.raw());
    run.entries[std::size_t(i)].Installed = true;
    if (listIsTheRuns) gUpdatesAvail(i).Installed = true;
}

// The transfer of entry i failed: the run passes over it, but the list
// keeps it as it was, so that a later download may try it again.
void passOver(DownloadRun& run, Integer i)
{
    if (i >= 0 && i < Integer(run.entries.size())) run.entries[std::size_t(i)].Installed = true;
}

// Whether the run goes on after one of its entries: it is still the current
// run, socket still its download, and Cancel was not pressed.
bool goesOn(const std::shared_ptr<DownloadRun>& run, const VersionCheckingClass* socket)
{
    return run && !run->cancelled && run == gDownloadRun && gDownCheckClass.get() == socket && run->next() >= 0;
}

// Starts the download of the run's first entry not yet done.
void startNext(const std::shared_ptr<DownloadRun>& run)
{
    // A download still running under the old socket goes on by itself.
    gDownCheckClass.reset();
    gDownloadedUpdateF = {};
    const Integer i = run->next();
    if (i < 0) return;
    auto socket = std::make_shared<VersionCheckingClass>();
    gDownCheckClass = socket;
    socket->FileType = 1;
    socket->XInstalling = i;
    socket->Run = run;
    // A copy: the boxes below run nested loops.
    const UpdateObj e = run->entries[std::size_t(i)];

    // The server names the file: it must be one plain name in the desktop
    // folder, and what lies there already must be a plain file or nothing.
    QString target;
    if (isPlainTargetName(e.WebFilename)) {
        const QString desktop = qs::folders::desktopMade();
        // Joined as text: QDir would take a name that begins with ":" for a
        // resource path and return it alone, relative to the working folder.
        if (!desktop.isEmpty()) target = QFileInfo(desktop).absoluteFilePath() + QLatin1Char('/') + e.WebFilename;
    }
    if (!target.isEmpty()) gDownloadedUpdateF = qs::FolderItem(target);
    if (target.isEmpty() || !qs::DownloadFile::canSaveAt(target)) {
        // No other entry is tried: the next would meet the same desktop.
        markDone(*run, i);
        qs::plainMessage(QStringLiteral("Sorry! Quellspan cannot save the update installer to your desktop - please check with "
                            "your system administrator"));
        return;
    }
    // Nor may it lead the request off the update server.
    const QUrl url = downloadUrl(kUpdateServer(), e.WebFolder, e.WebFilename);
    if (!url.isValid() || url.isEmpty()) {
        markDone(*run, i);
        qs::plainMessage(QStringLiteral("Error while downloading"));
        // As after a failed transfer, the run goes on with the next entry,
        // unless the box saw Cancel or a newer Download Now.
        if (goesOn(run, socket.get())) startNext(run);
        return;
    }
    socket->Get(url, target);
    // Cancel is there from the moment the request is sent, also for a
    // server that keeps its first byte back.
    if (socket->isRunning()) socket->showRequestSent();
}

void endTransfer(VersionCheckingClass& socket)
{
    if (socket.MyProgressWnd) socket.MyProgressWnd->close();
    socket.Close();
}

// Names the socket for the next 730. A socket named once is not named
// again: a second press before the tick (a double click, Escape and
// Cancel) posts no second 730, which would find nothing named.
void nameForEnd(const std::shared_ptr<VersionCheckingClass>& socket)
{
    if (socket->EndAsked) return;
    // A 730 the full queue dropped asked for nothing; a later press asks
    // again.
    if (!QS2::PushSpecial(Globals::kSpecialEndDownload)) return;
    socket->EndAsked = true;
    gAskedToEnd.push_back(socket);
}
} // namespace

Integer DownloadRun::next() const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].Installed) return Integer(i);
    return -1;
}

bool sameEntries(const std::vector<UpdateObj>& a, const std::vector<UpdateObj>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameEntry);
}

void handOverChoice(const std::vector<UpdateObj>& chosen)
{
    gHandedOver = std::make_shared<DownloadRun>();
    gHandedOver->entries = chosen;
}

void askToEnd(const std::shared_ptr<VersionCheckingClass>& socket)
{
    if (!socket) return;
    // The reply may complete before the 730's tick; the run must not go on
    // to its next file then.
    if (socket->Run) socket->Run->cancelled = true;
    nameForEnd(socket);
}

void DownloadFailed(VersionCheckingClass& socket)
{
    // Only the download this socket is ends or goes on; a failed download
    // that a newer one has replaced leaves the newer one running.
    if (gDownCheckClass.get() != &socket) return;
    nameForEnd(gDownCheckClass);
    const std::shared_ptr<DownloadRun> run = socket.Run;
    if (!run) return;
    passOver(*run, socket.XInstalling);
    // As after a file that arrived whole: the next chosen entry.
    if (goesOn(run, &socket)) startNext(run);
}

void DownloadUpdate()
{
    if (gUpdatesAvailWnd) gUpdatesAvailWnd->close();
    std::shared_ptr<DownloadRun> run = std::exchange(gHandedOver, nullptr);
    if (!run) {
        run = std::make_shared<DownloadRun>();
        run->entries = gUpdatesAvail.raw();
    }
    gDownloadRun = run;
    startNext(run);
}

void EndDownload()
{
    // Only what was named: a 730 with nothing named must not end a download
    // whose window's Cancel was not pressed.
    const auto asked = std::exchange(gAskedToEnd, {});
    for (const std::weak_ptr<VersionCheckingClass>& w : asked)
        if (const std::shared_ptr<VersionCheckingClass> s = w.lock()) endTransfer(*s);
}

void DownloadFinished(VersionCheckingClass& socket, const QString& path)
{
    if (socket.MyProgressWnd) socket.MyProgressWnd->close();
    const std::shared_ptr<DownloadRun> run = socket.Run;
    if (run) markDone(*run, socket.XInstalling);
    qs::plainMessage(QStringLiteral("The update installer has been saved on your desktop as") + QStringLiteral("\r\n")
         + QDir::toNativeSeparators(path));
    // The box waited: a newer Download Now may have replaced this run, and
    // then only the newer one goes on; and Cancel may have been pressed
    // before or while the file completed.
    if (goesOn(run, &socket)) startNext(run);
}

void installDownloadActions()
{
    installUpdatesWindow();
    QS2::SetSpecialAction(Globals::kSpecialDownloadUpdate, DownloadUpdate);
    QS2::SetSpecialAction(Globals::kSpecialEndDownload, EndDownload);
}

} // namespace VersionChecking
