/*
 * Resolves a redirectable folder on each call: a non-empty override first, then the standard
 * location or a path built from another folder. The setters fill one shared record, so a redirect
 * shows at the next call. An empty string there means no redirect, and resetAll() empties the
 * whole record.
 */
#include "platform/folders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qs::folders {

namespace {
struct Overrides {
    QString appData, prefs, docs, desktop, trash, resources;
};
// Built on first use, so a call during another file's static initialisation finds it ready.
Overrides& ov() { static Overrides o; return o; }

QString pick(const QString& o, QStandardPaths::StandardLocation loc, const QString& fallback)
{
    if (!o.isEmpty()) return o;
    QString p = QStandardPaths::writableLocation(loc);
    return p.isEmpty() ? fallback : p;
}
} // namespace

QString applicationData()
{
    return pick(ov().appData, QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share");
}
QString preferences()
{
    return pick(ov().prefs, QStandardPaths::GenericConfigLocation, QDir::homePath() + "/.config");
}
QString documents() { return pick(ov().docs, QStandardPaths::DocumentsLocation, QDir::homePath()); }
QString desktop() { return pick(ov().desktop, QStandardPaths::DesktopLocation, QDir::homePath()); }
QString desktopMade()
{
    const QString d = desktop();
    if (d.isEmpty()) return {};
    const QFileInfo fi(d);
    if (!fi.isDir() && !QDir().mkpath(d)) return {};
    // Asked through a new QFileInfo, since fi may have cached the state from before mkpath.
    return QFileInfo(d).isDir() ? d : QString();
}
QString trash()
{
    if (!ov().trash.isEmpty()) return ov().trash;
    // Follows an application data override: /tmp/x there gives /tmp/x/Trash here.
    return applicationData() + "/Trash";
}
QString applicationDir()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}
QString resources()
{
    if (!ov().resources.isEmpty()) return ov().resources;
    const QString dir = applicationDir();
    // Installed layout: <prefix>/bin/Quellspan and <prefix>/share/quellspan.
    const QString installed = QDir(dir).absoluteFilePath("../share/quellspan");
    // canonicalPath() is empty for a missing folder, so existence is tested first; /usr/bin leads
    // to /usr/share/quellspan.
    if (QDir(installed).exists()) return QDir(installed).canonicalPath();
    return dir;
}

void setApplicationData(const QString& p) { ov().appData = p; }
void setPreferences(const QString& p) { ov().prefs = p; }
void setDocuments(const QString& p) { ov().docs = p; }
void setDesktop(const QString& p) { ov().desktop = p; }
void setTrash(const QString& p) { ov().trash = p; }
void setResources(const QString& p) { ov().resources = p; }
void resetAll() { ov() = Overrides(); }

} // namespace qs::folders
