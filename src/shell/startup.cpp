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
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace qs::shell {
QString appFolderName() { return QStringLiteral("org.quellspan.quellspan"); }
QString libraryFolderName() { return QStringLiteral("Quellspan Libraries"); }
QString basicsLibraryName() { return QStringLiteral("Quellspan Basics Library.qs5"); }
} // namespace qs::shell

namespace {

using namespace Globals;

void plainMessage(const QString& text)
{
    qs::MessageSpec m;
    m.text = text;
    qs::seams().messageBox(m);
}

bool usable(const qs::FolderItem& f) { return QS2::FNDoesFileExist(f) && QS1::FNGetQSLibrary(f); }

qs::FolderItem basicsLibrary()
{
    try {
        return gQSAppDataFolder.child(qs::shell::libraryFolderName()).child(qs::shell::basicsLibraryName());
    } catch (const EndException&) {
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
    return qs::FolderItem(target.isEmpty() ? local : target);
}

} // namespace

namespace QS2 {

void GoAhead()
{
    qs::FolderItem loaded;
    if (usable(gLastFileUsed)) {
        loaded = gLastFileUsed;
    } else if (const qs::FolderItem basics = basicsLibrary(); usable(basics)) {
        loaded = basics;
    } else {
        const qs::FolderItem shipped =
            qs::FolderItem(qs::folders::resources()).child(qs::shell::libraryFolderName());
        if (FNDoesFileExist(shipped)) {
            CopyFileOrFolderInto(shipped, gQSAppDataFolder, false);
            if (const qs::FolderItem again = basicsLibrary(); usable(again)) loaded = again;
        }
    }

    if (!loaded.isNone()) {
        gDataFile = fromUrlPath(loaded);
        gLastFileUsed = gDataFile;
    } else {
        plainMessage(QStringLiteral("The library you opened last time is not available. Please choose another -"));
        gDataFile = FNDoOpenFileDialog();
        if (!gDataFile.isNone() && !FNDoesFileExist(gDataFile)) gDataFile = {};
        if (!gDataFile.isNone() && QS1::FNGetQSLibrary(gDataFile)) {
            gLastFileUsed = gDataFile;
        } else {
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
    if (gDataFile.isNone()) plainMessage(QStringLiteral("No library"));
}

} // namespace QS2
