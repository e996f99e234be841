#pragma once
// Opening, saving and merging library files, and the question about unsaved
// changes before the main window closes.
#include <QString>
#include "platform/folderitem.h"
#include "platform/types.h"

namespace qs::library { class LineWriter; }

namespace QS1 {

// Opens f as the library. True when the table then holds a named type; f is
// then the library used last and the main window's title names it. Any
// refusal (no file, empty, in the trash, unreadable, incompatible, damaged,
// too many types) gives False and leaves the open library as it was; a file
// read to its end without a named type (an emptied library) is taken over
// and gives False. A file that ends before its count is taken over with the
// types it holds whole, one with more in it than its count with the counted
// types; the caller then shows them and calls TellKeptPart, which says that
// the file is damaged. When that leaves no named type it is said at once.
bool FNGetQSLibrary(const qs::FolderItem& f);
// Tells the user, once, what the last FNGetQSLibrary left out of the file it
// took over in part; nothing when it read its file whole or refused it.
void TellKeptPart();
// Read a version 5 or a version 1 file into the table (and say what was left
// out).
void GetNewFile(const qs::FolderItem& f);
void GetOldFile(const qs::FolderItem& f);

// Save: writes to gDataFile, asking for a file only when there is none.
// Written under another name (its ".qs5" name, or the dialog's), the title
// follows the file.
void SaveFile();
// Save As: always asks, and makes the chosen file the library's file.
void SaveAsDialog();
// The name with the extension ".qs5".
QString FNFixFileExtStr(const QString& s);
// Writes one line of the file being saved; nothing for none.
void WriteTheLine(const QString& text, qs::library::LineWriter* stream);
// Owner read and write, group and others read (and search, for a folder).
void SetPermissions(const qs::FolderItem& item);
// The save question when the main window is about to close: True keeps it
// open.
bool FNQuitting();
// The one question about unsaved changes, "You made some changes!" with Yes,
// No and Cancel; style is the message box style (buttons and icon), which
// differs between the callers. Returns the answer.
Integer AskToSaveChanges(Integer style);
// True when f is the placeholder "Untitled" (letter case aside): a library
// with no file of its own yet, which Save turns into Save As.
bool IsUntitled(const qs::FolderItem& f);

// Folds the types of another library file into the open one.
void MergeFile(const qs::FolderItem& f);
// For a file the user chose: when it holds no byte, says so ("Sorry! NAME is
// empty.") and gives True. Start-up passes over an empty library silently.
bool TellIfEmpty(const qs::FolderItem& f);

} // namespace QS1

namespace QS2 {

// True when one of the types 1 to gTypesTotal has a name.
bool FNLibraryHasData();
// Lets the user pick a library file; none when cancelled.
qs::FolderItem FNDoOpenFileDialog();

} // namespace QS2
