#pragma once
// What the library routines show of the open library in the main window.
#include "platform/folderitem.h"

namespace qs::library {

// The main window's title becomes "Quellspan: " and the file's display name.
void showLibraryTitle(const qs::FolderItem& f);
// The main window's unsaved-changes mark follows gDirty.
void showModifiedMark();

} // namespace qs::library
