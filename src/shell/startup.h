#pragma once
// The start-up library and the first display of the main window.
#include <QString>
#include "platform/guard.h"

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

// After a start-up step failed and the user chose to continue working: the
// program goes on in the main window, shown, when there is one; without one
// there is nothing to work in, and it ends as Terminate ends it.
void continueAfterStartupFailure();

// Runs a start-up step in the guard (the failure is reported as usual), and
// continues after a failure as above unless the user chose Terminate.
template <class Body>
void guardedStartupStep(const char* location, float& marker, Body&& body)
{
    bool done = false;
    qs::guarded(location, marker, [&] {
        body();
        done = true;
    });
    if (!done) continueAfterStartupFailure();
}
} // namespace qs::shell
