#pragma once
// The download of the chosen update files into the user's desktop folder:
// the command that starts the next one (723), the command that stops the
// current one (730), and what follows a file that arrived whole.
#include <QString>
#include <memory>
#include <vector>
#include "platform/folderitem.h"
#include "updates/updaterecords.h"

class VersionCheckingClass;

namespace VersionChecking {

// The entries one Download Now chose, in list order, each marked once it is
// done (it arrived, its file cannot be saved, or its transfer failed). They
// belong to that run: a list read while it goes on changes neither what it
// fetches next nor what it marks.
struct DownloadRun {
    std::vector<UpdateObj> entries;
    // Cancel was pressed during the run: it starts no further file, also
    // when the file under way arrives whole before the 730 ends it.
    bool cancelled = false;
    // The first entry not yet done, or -1.
    Integer next() const;
};

// The run of the current or last download (none before one starts).
extern std::shared_ptr<DownloadRun> gDownloadRun;
// The desktop file of the current or last download (none before one starts).
extern qs::FolderItem gDownloadedUpdateF;

// Whether two lists hold the same entries in the same order, whatever is
// marked done in them.
bool sameEntries(const std::vector<UpdateObj>& a, const std::vector<UpdateObj>& b);

// Download Now's choice, for the 723 it posts next: that command downloads
// these entries whatever gUpdatesAvail holds by then.
void handOverChoice(const std::vector<UpdateObj>& chosen);
// Cancel in a progress window: the transfer of that window's socket, and no
// other, ends at the next tick (730), and its run goes no further. A window
// whose end has been asked for already asks nothing more.
void askToEnd(const std::shared_ptr<VersionCheckingClass>& socket);
// The download of socket failed (the user has been told): while it is the
// current download, its socket and window end at the next tick (730) as a
// Cancel's would, and its run goes on with the next chosen entry as after a
// file that arrived, unless Cancel was pressed.
void DownloadFailed(VersionCheckingClass& socket);

// 723: closes the updates window and starts the download of the first chosen
// entry not yet done, or tells the user that its file cannot be saved (and
// tries no other). The choice is the one Download Now handed over, or else
// gUpdatesAvail.
void DownloadUpdate();
// 730: closes the progress windows of the downloads whose end was asked for
// (their Cancel, or a failure) and ends their transfers (an unfinished file
// is removed; an earlier one stays). With none asked for it ends nothing.
void EndDownload();
// A download that arrived whole and now lies at path: its window closes, its
// entry counts as done, the user is told where the file is, and the next
// entry of its run starts while that run is still the current one and its
// Cancel was not pressed.
void DownloadFinished(VersionCheckingClass& socket, const QString& path);

// Binds 723 and 730 to the command queue and lets 720 make the updates
// window.
void installDownloadActions();

} // namespace VersionChecking
