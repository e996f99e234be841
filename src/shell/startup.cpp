#include "shell/startup.h"
#include "library/fileops.h"
#include "library/filetests.h"
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "platform/seams.h"
#include "shell/splashwnd.h"
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QCoreApplication>

namespace qs::shell {
QString appFolderName() { return QStringLiteral("org.quellspan.quellspan"); }
// Used both under the application-data folder and under the resources, so a copied folder lands
// where basicsLibrary() looks.
QString libraryFolderName() { return QStringLiteral("Quellspan Libraries"); }
QString basicsLibraryName() { return QStringLiteral("Quellspan Basics Library.qs5"); }

void continueAfterStartupFailure()
{
    using namespace Globals;
    if (gKissOfDeath) return; // Terminate has ended the program already
    // A plain close() would be refused while the window is in splash mode; closeWindow() gets past
    // that.
    if (SplashWnd* s = gSplashWnd.get()) s->closeWindow();
    if (MainWnd* w = gMainWnd.get()) {
        w->show();
        return;
    }
    // Both flags are set before exit(), which only asks the event loop to return and lets code go
    // on running.
    DoNotSaveSettingsOnQuit = true;
    gKissOfDeath = true;
    QCoreApplication::exit(0);
}
} // namespace qs::shell

namespace {

using namespace Globals;

void plainMessage(const QString& text)
{
    qs::MessageSpec m;
    m.text = text;
    qs::seams().messageBox(m);
}

// The start-up candidates read so far: a file that was read once and
// refused is not read (and complained about) again. A file the copy from the
// resources has replaced since is another candidate.
class Candidates {
public:
    // Does more than test: a true result means FNGetQSLibrary has accepted the file.
    bool usable(const qs::FolderItem& f)
    {
        if (!QS2::FNDoesFileExist(f)) return false;
        const QFileInfo fi(f.path());
        const QString canonical = fi.canonicalFilePath();
        // Path, modification time and size together identify a candidate. If the last used file is
        // the basics library and was refused, the second attempt makes the same key and is
        // skipped; after a copy with another time or size the key differs and the file is read.
        const QString key = (canonical.isEmpty() ? f.path() : canonical) + QLatin1Char('|')
                            + QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
                            + QString::number(fi.size());
        if (tried_.contains(key)) return false;
        // Recorded before reading, so a refused file counts as tried.
        tried_ << key;
        return QS1::FNGetQSLibrary(f);
    }

private:
    QStringList tried_;
};

qs::FolderItem basicsLibrary()
{
    try {
        return gQSAppDataFolder.child(qs::shell::libraryFolderName()).child(qs::shell::basicsLibraryName());
    } catch (const EndException&) {
        // The two end exceptions must travel on; any other failure to form the path just gives an
        // empty reference.
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (...) {
        return {};
    }
}

// A reference made from the loaded file's URL path: the same file, with an
// alias resolved to its target.
qs::FolderItem fromUrlPath(const qs::FolderItem& f)
{
    const QString local = QUrl::fromLocalFile(f.path()).toLocalFile();
    const QString target = QFileInfo(local).canonicalFilePath();
    // The canonical path is empty when the file cannot be resolved; the plain path then stands in.
    return qs::FolderItem(target.isEmpty() ? local : target);
}

} // namespace

namespace QS2 {

void GoAhead()
{
    qs::FolderItem loaded;
    Candidates candidates;
    if (candidates.usable(gLastFileUsed)) {
        loaded = gLastFileUsed;
    } else if (const qs::FolderItem basics = basicsLibrary(); candidates.usable(basics)) {
        loaded = basics;
    } else {
        const qs::FolderItem shipped =
            qs::FolderItem(qs::folders::resources()).child(qs::shell::libraryFolderName());
        if (FNDoesFileExist(shipped)) {
            CopyFileOrFolderInto(shipped, gQSAppDataFolder, false);
            // The same path as before, tried again because the copy may have put a file there.
            if (const qs::FolderItem again = basicsLibrary(); candidates.usable(again)) loaded = again;
        }
    }

    if (!loaded.isNone()) {
        gDataFile = fromUrlPath(loaded);
        gLastFileUsed = gDataFile;
    } else {
        plainMessage(QStringLiteral("The library you opened last time is not available. Please choose another -"));
        gDataFile = FNDoOpenFileDialog();
        // A chosen file that does not exist is treated like no choice.
        if (!gDataFile.isNone() && !FNDoesFileExist(gDataFile)) gDataFile = {};
        if (!gDataFile.isNone() && QS1::FNGetQSLibrary(gDataFile)) {
            gLastFileUsed = gDataFile;
        } else {
            // Clearing both forgets the unusable file and makes GoAheadFini report that there is
            // no library.
            gLastFileUsed = {};
            gDataFile = {};
        }
    }
    GoAheadFini();
}

void GoAheadFini()
{
    if (SplashWnd* s = gSplashWnd.get()) s->closeWindow();
    MainWnd* w = gMainWnd.get();
    if (!w) throw NilObjectException(QStringLiteral("gMainWnd"));
    {
        IgnoreActions quiet;
        gCurrentClass(0) = -1;
        for (Integer k = 0; k <= 4; ++k) w->TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
        w->BrowseBtn->setEnabled(true);
    }
    gInited = false;
    w->Init();
    w->show();
    // Said of a library kept in part once the window shows what was kept.
    QS1::TellKeptPart();
    if (gDataFile.isNone()) plainMessage(QStringLiteral("No library"));
}

} // namespace QS2
