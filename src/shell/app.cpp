#include "shell/app.h"
#include "updates/updatecheck.h"
#include "library/fileops.h"
#include "library/filetests.h"
#include "library/filetypes.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/reporterrorwnd.h"
#include "messages/username.h"
#include "platform/folders.h"
#include "platform/guard.h"
#include "platform/httpsocket.h"
#include "platform/keys.h"
#include "platform/realseams.h"
#include "platform/seams.h"
#include "shell/keymap.h"
#include "shell/menubar.h"
#include "shell/prefs.h"
#include "shell/splashwnd.h"
#include "shell/startup.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/versioncheckwnd.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace Globals;

namespace {
App* gApp = nullptr;
} // namespace

App::App(int& argc, char** argv) : qs::GuardedApplication(argc, argv)
{
    gApp = this;
}

App::~App()
{
    // Clears the pointer only when it is this object, so an App registered later would stay
    // reachable through instance().
    if (gApp == this) gApp = nullptr;
}

App* App::instance() { return gApp; }

void App::_ApplicationAddMenuHandlers()
{
    // Each handler captures this, so it must not run once this App is gone; the int argument is
    // ignored.
    mnuWorkspace::bindAppHandler(QStringLiteral("PageSetupItem"), [this](int) { return _PageSetupItem_Action(); });
    mnuWorkspace::bindAppHandler(QStringLiteral("AboutThisApplication"),
                                 [this](int) { return _AboutThisApplication_Action(); });
    mnuWorkspace::bindAppHandler(QStringLiteral("QSHelpItem"), [this](int) { return _QSHelpItem_Action(); });
    mnuWorkspace::bindAppHandler(QStringLiteral("UpdatesItem"), [this](int) { return _UpdatesItem_Action(); });
}

bool App::_PageSetupItem_Action() { return true; }
bool App::_AboutThisApplication_Action() { return true; }
// Each help document is opened by its own submenu entry.
bool App::_QSHelpItem_Action() { return true; }

bool App::_UpdatesItem_Action()
{
    // A new dialog each time; it is gone once it has closed.
    qs::seams().runModal(new VersionCheckWnd);
    return true;
}

void App::Quit()
{
    // The reference is null before the main window is made and after it has closed; then there is
    // nobody to ask and the loop ends at once.
    if (MainWnd* w = gMainWnd.get()) {
        if (!w->close()) return;
    }
    QCoreApplication::exit(0);
}

// Returns to its caller, since exit only asks the loop to end. Each call in Event_Open is
// therefore followed by a return, or start-up would carry on without its folder.
void App::giveUp(const QString& message)
{
    qs::MessageSpec m;
    m.text = message;
    qs::seams().messageBox(m);
    Quit();
}

void App::Event_Open()
{
    float marker = 0;
    // The lambda writes marker by reference, so a throw leaves the number of the last step begun:
    // 1 if ResizeArrays throws.
    qs::shell::guardedStartupStep("App.Open", marker, [&] {
        marker = 0;
        auto* timer = new TVTimer(this);
        gTim = timer;
        timer->setSingleShot(false);
        timer->setInterval(50);
        timer->start();
        VersionChecking::installUpdateActions();
        VersionChecking::installDownloadActions();
        QS5::InitUserName();
        auto* main = new MainWnd;
        gMainWnd.set(main);
        qs::shell::setPreferenceDefaults();
        QS2::GetPrefsWin();
        gTypesTotal = 0;
        gCurrentInst = 1;
        gZoomAmt = 50;
        gCurrentClass(0) = -1;
        for (Integer k = 1; k <= 4; ++k) gCurrentClass(k) = 0;

        marker = 38;
        gDirty = false;
        // A fresh account may not have the folder yet: it is made the
        // standard way, and only a folder that cannot be made is a failure.
        const QString appData = qs::folders::applicationData();
        // mkpath also succeeds when the folder is already there, so an ordinary start passes
        // straight through.
        if (appData.isEmpty() || !QDir().mkpath(appData) || !QFileInfo(appData).isDir()) {
            giveUp(QStringLiteral("Sorry! Quellspan cannot access your computer's Application Data folder"));
            return;
        }

        marker = 40;
        gQSAppDataFolder = qs::FolderItem(appData).child(qs::shell::appFolderName());
        // A linked folder is replaced by its real location. canonicalFilePath is empty for a link
        // whose target is missing, and then the link's own path is kept.
        if (gQSAppDataFolder.isSymLink()) {
            const QString target = QFileInfo(gQSAppDataFolder.path()).canonicalFilePath();
            if (!target.isEmpty()) gQSAppDataFolder = qs::FolderItem(target);
        }
        if (gQSAppDataFolder.isNone()) {
            giveUp(QStringLiteral("Sorry! Quellspan cannot find your computer's Application Data folder"));
            return;
        }

        marker = 42;
        if (!gQSAppDataFolder.exists()) {
            marker = 44;
            try {
                // The result of mkdir is not looked at: the exists() test below decides. The two
                // end exceptions are caught ahead of the catch-all so that they leave start-up
                // instead of counting as a folder failure; any other exception empties the folder
                // value, which the same test reports.
                QDir().mkdir(gQSAppDataFolder.path());
            } catch (const EndException&) {
                throw;
            } catch (const ThreadEndException&) {
                throw;
            } catch (...) {
                gQSAppDataFolder = {};
            }
            marker = 46;
            if (gQSAppDataFolder.isNone() || !gQSAppDataFolder.exists()) {
                giveUp(QStringLiteral("Sorry! Quellspan could not create a Temporary folder"));
                return;
            }
        }

        // The write test judges only by what is on disk afterwards.
        marker = 56;
        const qs::FolderItem probe = QS2::FNFindTempFileIn(gQSAppDataFolder);
        if (!probe.isNone()) {
            try {
                marker = 58;
                QFile f(probe.path());
                // NewOnly refuses a file that already exists, so the test cannot overwrite
                // anything. A failed open is not reported here; the missing probe is noticed
                // below.
                if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                    marker = 60;
                    f.write("Test Write Data");
                    marker = 61;
                    f.flush();
                    marker = 62;
                    f.close();
                }
            } catch (const EndException&) {
                throw;
            } catch (const ThreadEndException&) {
                throw;
            } catch (...) {
            }
            marker = 64;
            if (!gQSAppDataFolder.isNone() && gQSAppDataFolder.exists()
                && (!probe.exists() || !QS2::FileIsReadable(probe))) {
                giveUp(QStringLiteral("Sorry!") + QDir::toNativeSeparators(gQSAppDataFolder.path()));
                return;
            }
            marker = 66;
            QS2::FNDeleteFileOrFolder(probe);
        }

        // Automatic window tabbing exists on macOS only.
        marker = 68;

        marker = 1;
        kMaxTypes = 600;
        QS2::ResizeArrays(600);

        marker = 12;
        qs::keys::installTracker();
        qs::shell::buildKeyMap();

        marker = 12;
        auto* splash = new SplashWnd;
        gSplashWnd.set(splash);
        if (!gSplashWnd) return;
        splash->Splash = true;
        splash->show();
        splash->Init();
    });
}

void App::Event_Close()
{
    // A download under way at quit would leave its hidden temporary file on
    // the desktop, one more at every such quit.
    qs::HttpSocket::closeAll();
    if (!DoNotSaveSettingsOnQuit) QS2::SavePrefs();
}

namespace qs::shell {

int runApplication(int& argc, char** argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    // Must precede setApplicationVersion below, which reads the version back through appVersion().
    qs::setAppVersion(qs::VersionData{});
    QApplication::setApplicationName(QStringLiteral("Quellspan"));
    QApplication::setApplicationVersion(qs::appVersion().ShortVersion);
    QApplication::setDesktopFileName(appFolderName());
    app._ApplicationAddMenuHandlers();
    // Closing the splash before the main window is shown must not end the
    // program: only the quit path does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Has to be in place before the loop starts, because giveUp and the updates command reach
    // their dialogs through qs::seams().
    qs::installRealSeams();
    qs::installErrorWindow();
    // A zero timer fires once exec() is running. Called directly here, a failing Event_Open would
    // have its exit request ignored, as Qt drops exit() while no loop runs.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    const int rc = app.exec();
    // Reached however the loop ended, so it also follows a start-up that gave up.
    app.Event_Close();
    return rc;
}

} // namespace qs::shell
