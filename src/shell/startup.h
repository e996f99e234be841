#pragma once
// The start-up library and the first display of the main window.
#include <QString>

namespace QS2 {
// Chooses and loads the start-up library: the library used last, else the
// basics library in the program's folder, else the same after the library
// folder of the resources has been copied there, else the user's choice.
// Then runs GoAheadFini.
void GoAhead();
// Closes the splash window, sets the class boxes and shows the main window
// over the loaded library (or an empty one, with "No library").
void GoAheadFini();
} // namespace QS2

namespace qs::shell {
// The program's own folder in the application-data folder.
QString appFolderName();   // "org.quellspan.quellspan"
QString libraryFolderName();   // "Quellspan Libraries"
QString basicsLibraryName();   // "Quellspan Basics Library.qs5"
} // namespace qs::shell
