#pragma once
// The update check and what follows it: the request for the update list
// when a check is due, and the commands that show the server's messages
// (710), the result (720) and close the updates window (721).
#include <QPointer>
#include <QWidget>
#include <functional>

namespace VersionChecking {

// Requests the update list when a check is due (the frequency, or Check
// Now), with the "Checking for updates..." window, and returns at once; the
// reply is read when it arrives. Shows its own failure as
// "CheckForUpdate Error#<number>".
void CheckForUpdate();

// Binds the actions of 700, 710, 720 and 721 to the command queue.
void installUpdateActions();

// The actions themselves, one per command.
void ShowMessages();   // 710
void ShowUpdates();    // 720
void CloseUpdates();   // 721

// The updates window while it is up (none when none).
extern QPointer<QWidget> gUpdatesAvailWnd;
// Makes a new updates window filled from gUpdatesAvail; the updates window's
// own module sets it. Until it does, a list with entries shows nothing.
extern std::function<QWidget*()> gMakeUpdatesAvailWnd;

} // namespace VersionChecking
