#pragma once
// Tests on file-system entries: they only answer, and change nothing on disk.
#include "platform/folderitem.h"

namespace QS2 {

// True for an existing folder, or an existing file of at least one byte,
// that does not lie in a trash folder. None gives False.
bool FNDoesFileExist(const qs::FolderItem& f);
// True for an existing file of no byte (not a folder). None gives False.
bool FNIsEmptyFile(const qs::FolderItem& f);
// True when f's path runs through ".Trash" (a volume's trash folders) or
// lies in the desktop trash. Throws NilObjectException for none.
bool FNInTrash(const qs::FolderItem& f);
// True for any folder, and for a file that can be opened for reading.
bool FileIsReadable(const qs::FolderItem& f);
// A not-yet-existing entry "TV6 Temporary <n>.tmp" in folder, for the
// smallest n from 1; none when folder is none or no folder.
qs::FolderItem FNFindTempFileIn(const qs::FolderItem& folder);

} // namespace QS2
