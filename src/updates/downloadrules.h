#pragma once
// What an update entry may make of the desktop and of the request: the
// server names the file and its folder, so both are checked before they
// become a file name or a URL.
#include <QString>
#include <QUrl>

namespace VersionChecking {

// Whether name can be the file an update is saved as: one plain name inside
// the desktop folder. Not empty, not "." or "..", no "/", not hidden (a
// leading "."), not ending in a dot or a blank (any space character), not a
// launcher (ending ".desktop" or ".kdelnk", in any case), no character that
// can make it show as another name (controls, invisible format characters
// such as direction overrides and zero-width characters, line and paragraph
// separators), valid text, and at most 255 bytes as a file name.
bool isPlainTargetName(const QString& name);

// The address of an update file: the server root, then each segment of
// webFolder and webFilename percent-encoded on its own, joined by "/".
// A slash at either end of the folder is a separator, not an empty segment;
// every segment inside is kept as given, empty ones too; an empty folder
// adds none. Invalid (none) when a segment is "." or "..", the file
// name is empty, the root is not a valid address, the result would leave the
// root's scheme, host and port, or the request would carry the path changed
// (Qt's HTTP layer normalises paths and alters some segments that begin
// with "." and a leading empty segment).
QUrl downloadUrl(const QString& root, const QString& webFolder, const QString& webFilename);

} // namespace VersionChecking
