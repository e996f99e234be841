#pragma once
// What an update entry may make of the desktop and of the request: the
// server names the file and its folder, so both are checked before they
// become a file name or a URL.
#include <QString>
#include <QUrl>

namespace VersionChecking {

// Whether name can be the file an update is saved as: one plain name inside
// the desktop folder. Not empty, not "." or "..", no "/", no control
// character, not hidden (a leading "."), not a launcher (ending ".desktop",
// in any case), valid text, and at most 255 bytes as a file name.
bool isPlainTargetName(const QString& name);

// The address of an update file: the server root, then each segment of
// webFolder and webFilename percent-encoded on its own, joined by "/".
// Empty segments of the folder are left out. Invalid (none) when a segment
// is "." or "..", the file name is empty, the root is not a valid address,
// or the result would leave the root's scheme, host and port.
QUrl downloadUrl(const QString& root, const QString& webFolder, const QString& webFilename);

} // namespace VersionChecking
