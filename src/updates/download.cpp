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

namespace VersionChecking {

qs::FolderItem gDownloadedUpdateF;

namespace {
// The first chosen entry not yet done, or -1.
Integer nextEntry()
{
    for (Integer i = 0; i <= gUpdatesAvail.ubound(); ++i)
        if (!gUpdatesAvail(i).Installed) return i;
    return -1;
}
} // namespace

void DownloadUpdate()
{
    if (gUpdatesAvailWnd) gUpdatesAvailWnd->close();
    // A download still running under the old socket goes on by itself.
    gDownCheckClass.reset();
    gDownloadedUpdateF = {};
    const Integer i = nextEntry();
    if (i < 0) return;
    auto socket = std::make_shared<VersionCheckingClass>();
    gDownCheckClass = socket;
    socket->FileType = 1;
    socket->XInstalling = i;
    UpdateObj& e = gUpdatesAvail(i);

    // The server names the file: it must be one plain name in the desktop
    // folder, and what lies there already must be a plain file or nothing.
    QString target;
    if (isPlainTargetName(e.WebFilename)) {
        const QString desktop = qs::folders::desktopMade();
        if (!desktop.isEmpty()) target = QDir(desktop).filePath(e.WebFilename);
    }
    if (!target.isEmpty()) gDownloadedUpdateF = qs::FolderItem(target);
    if (target.isEmpty() || !qs::DownloadFile::canSaveAt(target)) {
        e.Installed = true;
        qs::plainMessage(QStringLiteral("Sorry! Quellspan cannot save the update installer to your desktop - please check with "
                            "your system administrator"));
        return;
    }
    // Nor may it lead the request off the update server.
    const QUrl url = downloadUrl(kUpdateServer(), e.WebFolder, e.WebFilename);
    if (!url.isValid() || url.isEmpty()) {
        e.Installed = true;
        qs::plainMessage(QStringLiteral("Error while downloading"));
        return;
    }
    socket->Get(url, target);
}

void EndDownload()
{
    if (!gDownCheckClass) return;
    if (gDownCheckClass->MyProgressWnd) gDownCheckClass->MyProgressWnd->close();
    gDownCheckClass->Close();
}

void DownloadFinished(VersionCheckingClass& socket, const QString& path)
{
    if (socket.MyProgressWnd) socket.MyProgressWnd->close();
    // Only the current download's entry belongs to the list as it is now.
    const bool current = gDownCheckClass.get() == &socket;
    if (current && socket.XInstalling >= 0 && socket.XInstalling <= gUpdatesAvail.ubound())
        gUpdatesAvail(socket.XInstalling).Installed = true;
    qs::plainMessage(QStringLiteral("The update installer has been saved on your desktop as") + QStringLiteral("\r\n")
         + QDir::toNativeSeparators(path));
    if (current && nextEntry() >= 0) QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
}

void installDownloadActions()
{
    installUpdatesWindow();
    QS2::SetSpecialAction(Globals::kSpecialDownloadUpdate, DownloadUpdate);
    QS2::SetSpecialAction(Globals::kSpecialEndDownload, EndDownload);
}

} // namespace VersionChecking
