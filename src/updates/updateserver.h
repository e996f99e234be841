#pragma once
// The root of the update server the program asks for its update list and
// its update files: "https://" and a host, with a port where needed, and
// nothing after it. It is fixed when the program is built (the CMake cache
// variable QS_UPDATE_SERVER); nothing at run time configures it, apart from
// the tests' own seam below.
#include <QString>
#include <QUrl>

namespace VersionChecking {

// The root in use, without a trailing slash.
QString kUpdateServer();
// The address of the update list on that server.
QUrl updateListUrl();

// Whether root is a valid server root: https, a host, an optional port, no
// user, path, query or fragment. With loopbackHttp, plain http is accepted
// too, but only for a loopback host (the tests' own server).
bool isValidServerRoot(const QString& root, bool loopbackHttp = false);

// Tests: points the program at another root (https, or http on a loopback
// address); false, and nothing changed, for any other root. An empty root
// puts the built-in one back.
bool setServerRootForTests(const QString& root);
// Tests: the list request's time-out in milliseconds (0 puts the usual 30 s
// back).
void setListTimeoutForTests(int ms);
// The list request's time-out in milliseconds.
int listTimeoutMs();

} // namespace VersionChecking
