#pragma once
// The download of the chosen update files into the user's desktop folder:
// the command that starts the next one (723), the command that stops the
// current one (730), and what follows a file that arrived whole.
#include <QString>
#include "platform/folderitem.h"

class VersionCheckingClass;

namespace VersionChecking {

// The desktop file of the current or last download (none before one starts).
extern qs::FolderItem gDownloadedUpdateF;

// 723: closes the updates window and starts the download of the first chosen
// entry not yet done, or tells the user that its file cannot be saved.
void DownloadUpdate();
// 730: closes the current download's progress window and ends its transfer
// (an unfinished file is removed; an earlier one stays).
void EndDownload();
// A download that arrived whole and now lies at path: its window closes, its
// entry counts as done, the user is told where the file is, and the next
// chosen entry starts.
void DownloadFinished(VersionCheckingClass& socket, const QString& path);

// Binds 723 and 730 to the command queue and lets 720 make the updates
// window.
void installDownloadActions();

} // namespace VersionChecking
