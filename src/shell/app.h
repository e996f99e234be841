#pragma once
// The application object: its version data, the start-up in its Open event,
// the menu commands that are not the main window's, and the preferences
// written at quit.
#include "messages/guardedapplication.h"
#include "platform/types.h"
#include "shell/appversion.h"

class App : public qs::GuardedApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The one application object, or null before it is made.
    static App* instance();

    // Version data.
    Integer MajorVersion() const { return qs::appVersion().MajorVersion; }
    Integer MinorVersion() const { return qs::appVersion().MinorVersion; }
    Integer BugVersion() const { return qs::appVersion().BugVersion; }
    Integer NonReleaseVersion() const { return qs::appVersion().NonReleaseVersion; }
    Integer StageCode() const { return qs::appVersion().StageCode; }
    QString ShortVersion() const { return qs::appVersion().ShortVersion; }
    QString LongVersion() const { return qs::appVersion().LongVersion; }

    // The start-up, run once inside the event loop.
    void Event_Open();
    // Ends every transfer still under way (a download's temporary file
    // goes), then writes the preferences unless the error window's Terminate
    // said not to; runApplication raises it once, after the event loop has
    // ended.
    void Event_Close();

    // The application's menu commands, bound under their entry names.
    bool _PageSetupItem_Action();
    bool _AboutThisApplication_Action();
    bool _QSHelpItem_Action();
    // Help > Software Updates...: the check-frequency dialog, modally.
    static bool _UpdatesItem_Action();

    // Every quit: the main window's close veto (the save question), then the
    // end of the event loop with exit code 0. Nothing happens when the main
    // window stays open.
    static void Quit();

    // Binds the application's menu handlers on the menu bar by entry name.
    void _ApplicationAddMenuHandlers();

private:
    // Start-up failures: a plain message, then the quit.
    void giveUp(const QString& message);
};

namespace qs::shell {
// From main: file types, the application object with its version data and
// menu handlers, the real dialogs, the Open event inside the event loop, and
// the Close event after it. Returns the program's exit code.
int runApplication(int& argc, char** argv);
} // namespace qs::shell
