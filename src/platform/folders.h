#pragma once
// The well-known folders the program uses. Each can be redirected by tests;
// the program itself has no command line and reads no environment variable.
#include <QString>

namespace qs::folders {

QString applicationData();   // ~/.local/share
QString preferences();       // ~/.config
QString documents();
QString desktop();
// The desktop folder, made (with the folders above it) when it is missing,
// as on a fresh account; empty when it is not a folder and cannot be made.
QString desktopMade();
QString trash();             // the desktop trash, ~/.local/share/Trash
// The folder of the application's own resources (library folder, pictures,
// Help), found relative to the executable, never the current directory.
QString resources();
// The folder holding the executable.
QString applicationDir();

void setApplicationData(const QString& path);
void setPreferences(const QString& path);
void setDocuments(const QString& path);
void setDesktop(const QString& path);
void setTrash(const QString& path);
void setResources(const QString& path);
void resetAll();

} // namespace qs::folders
