#pragma once
// Removing and copying files and folder trees, without messages.
#include "platform/folderitem.h"
#include "platform/types.h"

namespace QS2 {

// Removes a file, a symlink (only the link) or a whole folder tree. True when
// f is gone afterwards or was never there; False for none and for a locked
// entry. Never raises, never reports.
bool FNDeleteFileOrFolder(const qs::FolderItem& f);
// Removes everything inside folder and then folder itself: 0 when all went
// (or there was nothing), 1 when a removal failed. keepGoing False stops at
// the first failure; True removes what it can. Symlinks are removed as links.
Integer DeleteEntireFolder(const qs::FolderItem& folder, bool keepGoing);
// Lets the owner read and write f (and enter it, for a folder); every other
// permission bit stays. Nothing happens for none or a missing entry, and a
// failure is dropped.
void SetPermissions(const qs::FolderItem& f);
// Copies a file or a folder tree into destination, merging into a folder of
// the same name. An existing file is replaced only when the source is
// strictly newer (or replaceAll); hidden files are skipped, hidden folders
// copied. Guarded: failures go to the error handler.
void CopyFileOrFolderInto(const qs::FolderItem& source, const qs::FolderItem& destination, bool replaceAll);

} // namespace QS2
