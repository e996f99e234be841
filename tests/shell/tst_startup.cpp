// The whole start-up, from the application object's Open event to the main
// window, with temporary home folders and scripted dialogs.
#include <QtTest>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include "shell/app.h"
#include "shell/menubar.h"
#include "shell/prefs.h"
#include "shell/splashwnd.h"
#include "shell/startup.h"
#include "support/filefixture.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"
#include "updates/updatesettings.h"

using namespace Globals;

namespace {

// Relative on purpose: the same tail is joined to the resources folder for the shipped file and to
// the application folder for the installed one.
const QString kBasics = "Quellspan Libraries/Quellspan Basics Library.qs5";
const QString kNotAvailable = "The library you opened last time is not available. Please choose another -";

// Makes the parent folders first, so a test can place a file anywhere in an empty home. A failed
// QVERIFY marks the test as failed but leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so where absence matters the tests ask
// QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A temporary home: nothing exists in it at first, as on a fresh account.
struct Home {
    // Initialised before the constructor body runs, so the folder settings below can already build
    // on it.
    QString root = qs::test::tempDir();
    QString data() const { return root + "/.local/share"; }
    QString config() const { return root + "/.config"; }
    QString docs() const { return root + "/Documents"; }
    QString appFolder() const { return data() + "/org.quellspan.quellspan"; }
    QString prefs() const { return config() + "/Quellspan 5 Preferences.pref"; }
    Home()
    {
        // These settings hold for the whole process, so a Home must exist before Event_Open is
        // called. They outlast freshProcess, which lets a second run find the files of the first.
        qs::folders::setApplicationData(data());
        qs::folders::setPreferences(config());
        qs::folders::setDocuments(docs());
        qs::folders::setDesktop(root + "/Desktop");
        qs::folders::setTrash(data() + "/Trash");
        qs::folders::setResources(QS_SOURCE_RESOURCES);
    }
};

// A copy of the shipped basics library, somewhere in the home.
QString copyOfBasics(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an older file at the target has to go first.
    QFile::remove(path);
    QFile::copy(QString(QS_SOURCE_RESOURCES) + "/" + kBasics, path);
    // The copy takes over the permissions of its source; a read-only source would otherwise give a
    // library that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QStringList leftoverProbes(const QString& folder)
{
    return QDir(folder).entryList({"TV6 Temporary *.tmp"}, QDir::Files);
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT

    // The splash wait ends at the second check: the clock jumps 4 s a read.
    void fastClock(qs::test::ScriptedSeams& s)
    {
        // If the first read gives t, the second gives t + 4000, which is just enough to end the
        // wait. The lambda refers to s, so it may be called only while s is alive.
        qs::seams().ticksMs = [&s] { return s.ticks += 4000; };
    }

    void forgetWindows()
    {
        // Deleting one window can take others with it. The guarded pointers then turn null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gMainWnd.clear();
        gSplashWnd.clear();
        // The timer is not a widget, so the sweep over the windows above does not reach it.
        delete gTim;
        gTim = nullptr;
    }

    // What a new run of the program starts from.
    void freshProcess()
    {
        // Windows go first, so that whatever their destruction changes in the globals is wiped by
        // the resets that follow.
        forgetWindows();
        Globals::resetToInitialValues();
        qs::reportedFailures().clear();
        VersionChecking::resetToInitialValues();
        qs::shell::resetPrefsState();
        // The loop reaches index 6, so a test that shrinks this array has to restore its size
        // before it ends.
        for (Integer k = 1; k <= 6; ++k) gGroupNameStr(k).clear();
    }

    // Runs the Open event inside the event loop and returns the exit code,
    // or -1 when the program was still running 5 s later.
    int runUntilQuit()
    {
        // Queued rather than called directly, because a quit requested before exec has started
        // would have no effect and the loop would then run on.
        QTimer::singleShot(0, [] { App::instance()->Event_Open(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        // The guard is a local object, so it dies with this function and cannot end a later event
        // loop.
        guard.start(5000);
        return QCoreApplication::exec();
    }

private slots:
    void init() { freshProcess(); }
    void cleanupTestCase()
    {
        forgetWindows();
        qs::folders::resetAll();
    }

    void firstRunInstallsAndOpensTheBasicsLibrary()
    {
        Home home;
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();

        QVERIFY2(s.messages.empty(), qPrintable(s.messageTexts().join(" | ")));
        QVERIFY(qs::reportedFailures().empty());
        const QString basics = home.appFolder() + "/" + kBasics;
        QVERIFY(QFile::exists(basics));
        // The installed copy is opened, not the shipped file in the resources, so the user's edits
        // never land there.
        QCOMPARE(gDataFile.path(), basics);
        QCOMPARE(gLastFileUsed, gDataFile);
        QVERIFY(gTypesTotal > 0);
        MainWnd* w = gMainWnd.get();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->Title(), QString("Quellspan: Quellspan Basics Library.qs5"));
        QVERIFY(!gSplashWnd);
        QVERIFY(w->TypeBtn(0)->isChecked());
        for (int k = 1; k <= 4; ++k) QVERIFY(!w->TypeBtn(k)->isChecked());
        QVERIFY(w->BrowseBtn->isEnabled());
        QVERIFY(w->InstrumentNameBtn->count() > 0);
        // The splash posted the update check, and the write test left nothing.
        QCOMPARE(gSpecialCmd(0), Integer(1));
        // With one command posted, element 0 reads 1 and the command itself sits at index 1.
        QCOMPARE(gSpecialCmd(1), kSpecialCheckForUpdate);
        QVERIFY(leftoverProbes(home.appFolder()).isEmpty());
        // Start-up state.
        QCOMPARE(kMaxTypes, Integer(600));
        // The arrays get their full size only during start-up; after a start-up that failed early
        // the upper bound is still 0, as startupFailuresQuit checks.
        QCOMPARE(gTypeNameStr.ubound(), Integer(600));
        QVERIFY(gKeyMap(10) >= 0);
        QVERIFY(gTim && gTim->isActive());
        QCOMPARE(gTim->interval(), 50);
        QCOMPARE(gZoomAmt, Integer(50));
        QCOMPARE(gPicky, Integer(20));
        QCOMPARE(gGroupNameStr(3), QString("Video & Film"));
        if (qEnvironmentVariableIsSet("QS_SAVE_SHOTS")) w->grab().save("/tmp/startup-main.png");
    }

    void laterRunReopensTheLibraryUsedLast()
    {
        Home home;
        const QString mine = copyOfBasics(home.docs() + "/My Rig.qs5");
        {
            // The inner block ends the first run's scripted seams before the second run sets up
            // its own.
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
            // The user opened another library during the run.
            gDataFile = qs::FolderItem(mine);
            App::instance()->Event_Close();
        }
        freshProcess();
        // If the second run fell back to the basics library it would have to install it again. The
        // folder still missing at the end proves that it did not.
        QDir(home.appFolder() + "/Quellspan Libraries").removeRecursively();
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        QVERIFY2(s.messages.empty(), qPrintable(s.messageTexts().join(" | ")));
        QCOMPARE(gDataFile.path(), mine);
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: My Rig.qs5"));
        // Neither the program's library folder nor the resources were touched.
        QVERIFY(!QDir(home.appFolder() + "/Quellspan Libraries").exists());
    }

    void unusableLastLibraryFallsThrough_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("silent");
        // The silent rows are passed over without a word. The last two are files the user would
        // expect to open, so each costs one message before start-up moves on.
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("empty") << "empty" << true;
        QTest::newRow("in the trash") << "trash" << true;
        QTest::newRow("cannot be read") << "folder" << false;
        QTest::newRow("not a library") << "foreign" << false;
    }
    void unusableLastLibraryFallsThrough()
    {
        QFETCH(QString, kind);
        QFETCH(bool, silent);
        Home home;
        QString last = home.docs() + "/Last.qs5";
        if (kind == "empty") writeFile(last, "");
        if (kind == "trash") last = copyOfBasics(home.data() + "/Trash/files/Last.qs5");
        if (kind == "folder") {
            // A folder under the library's name passes a test for existence but cannot be opened
            // as a file.
            QDir().mkpath(last);
            writeFile(last + "/inside.txt", "x");
        }
        if (kind == "foreign") writeFile(last, "Shopping list\r\nmilk\r\n");
        writeFile(home.prefs(), "0\n20\n0\n0\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n" + last.toUtf8().toBase64() + "\n");
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        // Every row ends with the basics library, installed on the way since the home had none.
        QCOMPARE(gDataFile.path(), home.appFolder() + "/" + kBasics);
        if (silent) QVERIFY2(s.messages.empty(), qPrintable(s.messageTexts().join(" | ")));
        else QCOMPARE(s.messages.size(), size_t(1));
        // This text belongs to the open dialog, which must not come while the basics library can
        // still be used.
        QVERIFY(!s.messageTexts().contains(kNotAvailable));
        QVERIFY(gMainWnd->isVisible());
    }

    // A library used last that ends before its count, or holds more than
    // it: opened with the types it holds whole and counted, and the user is
    // told once the main window shows them; with none kept, the basics
    // library is opened after the message.
    void damagedLastLibrary_data()
    {
        QTest::addColumn<int>("records"); // lines of records still there
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("unended"); // the last line lost its line end
        const QString endsAfter = "Sorry! Last.qs5 is damaged: it ends after %1 of its 5 instrument types.";
        const QString moreThan = "Sorry! Last.qs5 is damaged: it holds more than the %1 instrument types it announces.";
        QTest::newRow("cut inside the third type") << 2 * 11 + 4 << "5" << 2 << endsAfter.arg(2) << false;
        QTest::newRow("cut inside the second type's last line") << 2 * 11 << "5" << 1 << endsAfter.arg(1) << true;
        QTest::newRow("cut before the first type") << 0 << "5" << 0 << endsAfter.arg(0) << false;
        QTest::newRow("count 3 before five") << 5 * 11 << "3" << 3 << moreThan.arg(3) << false;
        QTest::newRow("count of letters before five") << 5 * 11 << "five" << 0 << moreThan.arg(0) << false;
    }
    void damagedLastLibrary()
    {
        QFETCH(int, records);
        QFETCH(QString, count);
        QFETCH(int, kept);
        QFETCH(QString, told);
        QFETCH(bool, unended);
        Home home;
        QStringList lines{"Quellspan Data File V5 8/28/09", "Group Names:", "A", "B", "C", "D", "E", "F",
                          "Total Instruments:", count, "Instrument Info:"};
        for (int i = 1; i <= 5; ++i)
            lines << QString("Rig %1").arg(i) << "" << "0" << "19" << "26" << "50000" << "0" << "0" << "0" << "0" << "0";
        const QString last = home.docs() + "/Last.qs5";
        writeFile(last, (lines.mid(0, 11 + records).join("\r\n") + (unended ? "" : "\r\n")).toUtf8());
        writeFile(home.prefs(), "0\n20\n0\n0\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n" + last.toUtf8().toBase64() + "\n");
        qs::test::ScriptedSeams s;
        fastClock(s);
        bool shownBehind = false;
        s.onMessage = [&](const qs::MessageSpec&) {
            shownBehind = gMainWnd && gMainWnd->isVisible() && gMainWnd->InstrumentNameBtn->count() == kept
                          && gMainWnd->Title() == "Quellspan: Last.qs5";
        };
        App::instance()->Event_Open();
        QCOMPARE(s.messageTexts(), QStringList{told});
        QVERIFY(gMainWnd->isVisible());
        if (kept == 0) {
            QCOMPARE(gDataFile.path(), home.appFolder() + "/" + kBasics);
            return;
        }
        QVERIFY(shownBehind);
        QCOMPARE(gDataFile.path(), last);
        QCOMPARE(gTypesTotal, Integer(kept));
        QCOMPARE(gTypeNameStr(kept), QString("Rig %1").arg(kept));
        QCOMPARE(gMainWnd->InstrumentNameBtn->count(), kept);
    }

    void deletedBasicsLibraryIsCopiedAgain()
    {
        Home home;
        const QString extra = home.appFolder() + "/Quellspan Libraries/My own.qs5";
        // The library folder now exists without the basics file in it. The copy must depend on the
        // file, not on the folder, and must leave the user's own library there alone.
        copyOfBasics(extra);
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        QCOMPARE(gDataFile.path(), home.appFolder() + "/" + kBasics);
        QVERIFY(QFile::exists(extra));
        QVERIFY(s.messages.empty());
    }

    void editedEmptyBasicsLibraryIsNotReplaced()
    {
        Home home;
        const QString basics = home.appFolder() + "/" + kBasics;
        // A well-formed library: header, six group names and a total of 0 types. It can be read
        // but has nothing to show.
        const QByteArray empty = "Quellspan Data File V5 8/28/09\r\nGroup Names:\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\n"
                                 "Total Instruments:\r\n0\r\nInstrument Info:\r\n";
        writeFile(basics, empty);
        QFile f(basics);
        // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly alone
        // would truncate them.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A date one day ahead makes the file newer than the shipped one, as after an edit by the
        // user. Such a file must be kept even though it holds no types.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        f.close();
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        // An empty library is not accepted as the start-up library either, so the user is asked.
        // No answer is scripted, and the dialog counts as cancelled.
        QVERIFY(s.messageTexts().contains(kNotAvailable));
        QCOMPARE(s.openDialogs.size(), size_t(1));
        QCOMPARE(readFile(basics), empty);
        QVERIFY(gDataFile.isNone());
    }

    void cancelledOpenDialogLeavesAnEmptyWindow()
    {
        Home home;
        qs::folders::setResources(qs::test::tempDir());   // nothing shipped
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        // The first text announces the dialog and the second follows its cancellation;
        // chosenLibraryIsOpened gets only the first.
        QCOMPARE(s.messageTexts(), (QStringList{kNotAvailable, "No library"}));
        QCOMPARE(s.openDialogs.size(), size_t(1));
        QVERIFY(gDataFile.isNone());
        QVERIFY(gLastFileUsed.isNone());
        QVERIFY(gMainWnd && gMainWnd->isVisible());
        QCOMPARE(gMainWnd->InstrumentNameBtn->count(), 0);
        QVERIFY(!gSplashWnd);
        QVERIFY(qs::reportedFailures().empty());
        // Nothing to reopen next time: the preferences end after the names.
        App::instance()->Event_Close();
        // Nine settings and six group names make 15 lines. A remembered library would add a
        // sixteenth.
        QCOMPARE(readFile(home.prefs()).count('\n'), 15);
    }

    void chosenLibraryIsOpened()
    {
        Home home;
        qs::folders::setResources(qs::test::tempDir());
        const QString picked = copyOfBasics(home.docs() + "/Picked.qs5");
        qs::test::ScriptedSeams s;
        // Queued before start-up, as the dialog is answered in the middle of Event_Open.
        s.openAnswers.push_back(picked);
        fastClock(s);
        App::instance()->Event_Open();
        QCOMPARE(s.messageTexts(), QStringList{kNotAvailable});
        QCOMPARE(gDataFile.path(), picked);
        QCOMPARE(gLastFileUsed, gDataFile);
    }

    void startupFailuresQuit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("F1 no data folder") << "F1" << "Sorry! Quellspan cannot access your computer's Application Data folder";
        QTest::newRow("F3 folder cannot be made") << "F3" << "Sorry! Quellspan could not create a Temporary folder";
        QTest::newRow("F4 folder cannot be written") << "F4" << "Sorry!/proc/sys";
    }
    void startupFailuresQuit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Home home;
        if (kind == "F1") {
            // Its parent is a plain file, so the folder can never be made.
            writeFile(home.root + "/.local", "x");
        } else if (kind == "F3") {
            if (!QFileInfo("/proc/self").isDir()) QSKIP("needs /proc");
            // Nobody can make a folder in /proc, not even root, so the failure does not depend on
            // the account that runs the tests.
            qs::folders::setApplicationData("/proc");
        } else {
            if (!QFileInfo("/proc/sys").isDir()) QSKIP("needs /proc/sys");
            // Only the parent is made, so that the link can take the application folder's place.
            QDir().mkpath(home.data());
            // The folder exists through the link, so the making step is passed, but /proc/sys
            // takes no new files and the write test fails.
            QVERIFY(QFile::link("/proc/sys", home.appFolder()));
        }
        qs::test::ScriptedSeams s;
        fastClock(s);
        // 0 means that the program ended the loop itself; the guard would have given -1.
        QCOMPARE(runUntilQuit(), 0);
        QCOMPARE(s.messageTexts(), QStringList{message});
        QVERIFY(!gSplashWnd);
        // The main window may already have been created by then, but it must not have been shown.
        QVERIFY(gMainWnd.get() == nullptr || !gMainWnd->isVisible());
        QCOMPARE(gTypeNameStr.ubound(), Integer(0));   // the arrays kept their size
        // Entry 8 would hold the code of the Up key, or -1, if the key map had been built. Like
        // the array size above, it shows that start-up stopped before that step.
        QCOMPARE(gKeyMap(8), Integer(0));
        // The ordinary shut-down still writes the preferences.
        App::instance()->Event_Close();
        QVERIFY(QFile::exists(home.prefs()) || kind == "F1");
    }

    void writeTestUsesTheNextFreeName()
    {
        Home home;
        // The first probe name is taken, so the write test has to move on to another one. The
        // older file must be neither overwritten nor deleted with the probe.
        writeFile(home.appFolder() + "/TV6 Temporary 1.tmp", "older");
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        QCOMPARE(leftoverProbes(home.appFolder()), QStringList{"TV6 Temporary 1.tmp"});
        QCOMPARE(readFile(home.appFolder() + "/TV6 Temporary 1.tmp"), QByteArray("older"));
        QVERIFY(s.messages.empty());
    }

    void plainFileWhereTheFolderShouldBe()
    {
        Home home;
        // The path exists but is no folder. This brings no failure message of its own and does not
        // end the program.
        writeFile(home.appFolder(), "not a folder");
        qs::folders::setResources(qs::test::tempDir());
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        // Start-up goes on to the library choice, which finds nothing.
        QCOMPARE(s.messageTexts(), (QStringList{kNotAvailable, "No library"}));
        QVERIFY(gMainWnd->isVisible());
    }

    void failureBeforeTheSplashIsReported()
    {
        Home home;
        writeFile(home.prefs(), "0\n20\n0\n0\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n");
        // The preferences above hold six names, so storing the third already goes past the end of
        // the array and raises the failure.
        gGroupNameStr.redim(2);   // the names have no room
        // No fast clock is needed, since the failure comes before the splash and its wait.
        qs::test::ScriptedSeams s;
        App::instance()->Event_Open();
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures().front().location, QString("App.Open"));
        QCOMPARE(qs::reportedFailures().front().marker, 0.0f);
        QVERIFY(!gSplashWnd);
        // Continue working: the program goes on in its main window.
        QVERIFY(gMainWnd && gMainWnd->isVisible());
        // Restores the size that freshProcess needs for its loop over the six names.
        gGroupNameStr.redim(6);
    }

    // A failure while the start-up library is chosen, answered with
    // Continue: the splash goes and the main window shows.
    void failureInTheLibraryChoiceShowsTheMainWindow()
    {
        Home home;
        qs::folders::setResources(qs::test::tempDir()); // nothing shipped: the open dialog comes
        qs::test::ScriptedSeams s;
        fastClock(s);
        // Installed after s so that it replaces the scripted dialog. The exception starts deep
        // inside the library choice and must be caught and reported by SplashWnd.Init, not by
        // App.Open.
        qs::seams().openFile = [](const qs::FileDialogSpec&) -> QString { throw IOException("no dialog"); };
        App::instance()->Event_Open();
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures().front().location, QString("SplashWnd.Init"));
        // Either outcome will do, closed or merely hidden, as long as the splash no longer covers
        // the main window.
        QVERIFY(!gSplashWnd || !gSplashWnd->isVisible());
        QVERIFY(gMainWnd && gMainWnd->isVisible());
    }

    // Without a main window there is nothing to continue in: the program
    // ends as Terminate ends it, leaving the preferences alone.
    void continueWithoutAMainWindowQuits()
    {
        Home home;
        gMainWnd.clear();
        // Run from inside the loop, because the quit it asks for needs a running loop to end.
        QTimer::singleShot(0, [] { qs::shell::continueAfterStartupFailure(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // This flag is what makes the Event_Close below skip the preferences.
        QVERIFY(DoNotSaveSettingsOnQuit);
        App::instance()->Event_Close();
        QVERIFY(!QFile::exists(home.prefs()));
    }

    // The damaged basics library as the library used last: it is read, and
    // refused, once; then the user chooses.
    void damagedBasicsLibraryAsLastIsTriedOnce()
    {
        Home home;
        const QString basics = home.appFolder() + "/" + kBasics;
        // The damaged file stands both as the library used last and as the basics library, so
        // start-up meets the same path twice. A second attempt would repeat the first message in
        // the list below. The file is not replaced by the shipped copy either, or no dialog would
        // be needed.
        writeFile(basics, "Shopping list\r\nmilk\r\n");
        writeFile(home.prefs(), "0\n20\n0\n0\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n" + basics.toUtf8().toBase64() + "\n");
        qs::test::ScriptedSeams s;
        fastClock(s);
        App::instance()->Event_Open();
        QCOMPARE(s.messageTexts(),
                 (QStringList{"Sorry!\r\n\r\nLibrary file is incompatible with this version of Quellspan.",
                              kNotAvailable, "No library"}));
        QCOMPARE(s.openDialogs.size(), size_t(1));
    }

    void splashWaitsForTheClockOrAPress()
    {
        Home home;
        qs::test::ScriptedSeams s;
        // The clock stands still: only the click ends the wait.
        bool splashSeenWaiting = false;
        // The timer fires while Event_Open is still waiting, which works only because the wait
        // keeps handling events.
        QTimer::singleShot(200, [&] {
            SplashWnd* w = gSplashWnd.get();
            splashSeenWaiting = w && w->isVisible() && w->waitStarted();
            if (w) QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 100));
        });
        // With the clock standing still the elapsed time stays 0, so without the click this call
        // would not return.
        App::instance()->Event_Open();
        QVERIFY(splashSeenWaiting);
        QVERIFY(!gSplashWnd);
        QVERIFY(gMainWnd->isVisible());
        QVERIFY(s.messages.empty());
    }

    void splashIgnoresAltF4()
    {
        Home home;
        qs::test::ScriptedSeams s;
        bool refused = false;
        QTimer::singleShot(100, [&] {
            SplashWnd* w = gSplashWnd.get();
            refused = w && !w->close();
            s.ticks = 10000;   // and then the 4 s are up
        });
        App::instance()->Event_Open();
        // True only if the timer found the splash open and close() answered false.
        QVERIFY(refused);
        QVERIFY(gMainWnd->isVisible());
        QVERIFY(qs::reportedFailures().empty());
    }

    void quitWritesThePreferencesOnce()
    {
        Home home;
        {
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
        }
        // Changed after start-up, so the value can reach the file only through the save at
        // shut-down, where it is the second line.
        gPicky = 55;
        QTimer::singleShot(0, [] { App::Quit(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!gMainWnd);
        // Quit only closes the windows and ends the loop; writing is left to Event_Close, which
        // keeps it to a single save.
        QVERIFY(!QFile::exists(home.prefs()));   // not before the loop has ended
        App::instance()->Event_Close();
        QCOMPARE(readFile(home.prefs()).split('\n').value(1), QByteArray("55"));
    }

    // Quit on a full disk: the earlier settings are still there for the next
    // start.
    void quitOnAFullDiskKeepsThePreferences()
    {
        Home home;
        const QByteArray earlier = "-1\n35\n-1\n130\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n";
        writeFile(home.prefs(), earlier);
        {
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
        }
        QCOMPARE(gPicky, Integer(35));
        gPicky = 55;
        QTimer::singleShot(0, [] { App::Quit(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        {
            qs::test::FileSizeLimit full{0};
            App::instance()->Event_Close();
        }
        QCOMPARE(readFile(home.prefs()), earlier);
        QCOMPARE(qs::test::entriesOf(home.config()), QStringList{"Quellspan 5 Preferences.pref"});
    }

    void terminateLeavesThePreferences()
    {
        Home home;
        // Just two lines, where a normal save writes at least 15, so any write at shut-down would
        // show in the final comparison.
        writeFile(home.prefs(), "-1\n35\n");
        {
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
        }
        // Unsaved changes normally bring the save question, as cancelledSaveQuestionKeepsRunning
        // shows. With the two flags below set, the quit must go through without it.
        gDirty = true;
        DoNotSaveSettingsOnQuit = true;
        gKissOfDeath = true;
        qs::test::ScriptedSeams s;
        QTimer::singleShot(0, [] { App::Quit(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(s.messages.empty());   // no save question
        App::instance()->Event_Close();
        QCOMPARE(readFile(home.prefs()), QByteArray("-1\n35\n"));
    }

    void cancelledSaveQuestionKeepsRunning()
    {
        Home home;
        {
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
        }
        gDirty = true;
        qs::test::ScriptedSeams s;
        s.messageAnswers.push_back(qs::MessageButton::Cancel);
        QTimer::singleShot(0, [] { App::Quit(); });
        // Cancelling leaves the loop running, so the timer has to end it. The code 7 tells this
        // apart from the 0 of a completed quit.
        QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        QCOMPARE(s.messages.size(), size_t(1));
        QVERIFY(gMainWnd && gMainWnd->isVisible());
        QVERIFY(!QFile::exists(home.prefs()));
        // Cleared here because freshProcess deletes the windows before it resets the globals, and
        // the flag would still be set while they go.
        gDirty = false;
    }

    void aboutCommandShowsTheAboutBox()
    {
        Home home;
        {
            qs::test::ScriptedSeams s;
            fastClock(s);
            App::instance()->Event_Open();
        }
        // Set so that the check below proves that opening the About box clears it, as opening the
        // splash does.
        VersionChecking::gShowAllUpdateResults = true;
        QVERIFY(QS5::mnuWorkspace()->choose("AboutQuellspanItem"));
        SplashWnd* about = gSplashWnd.get();
        QVERIFY(about && about->isVisible());
        // The same class serves as the splash; with the flag off, a press closes the window
        // instead of ending a wait.
        QVERIFY(!about->Splash);
        QCOMPARE(about->Lbl_Version->text(), QString("Version 64.0.0 build 101"));
        QVERIFY(!VersionChecking::gShowAllUpdateResults);
        // Chosen again while open: the same window, its text not rebuilt.
        about->Lbl_Version->setText("kept");
        QVERIFY(QS5::mnuWorkspace()->choose("AboutQuellspanItem"));
        QCOMPARE(gSplashWnd.get(), about);
        QCOMPARE(about->Lbl_Version->text(), QString("kept"));
        // A press closes it, and the library is not chosen again.
        const qs::FolderItem before = gDataFile;
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(!gSplashWnd);
        // Closing the splash at start-up goes together with choosing a library. Closing the About
        // box must leave the current one in place.
        QCOMPARE(gDataFile, before);
    }

    void applicationMenuHandlers()
    {
        for (const char* n : {"PageSetupItem", "AboutThisApplication", "QSHelpItem"}) {
            // Looked up first, so that a missing handler is reported under its own name rather
            // than as a failed dispatch.
            QVERIFY2(mnuWorkspace::hasHandler(n), n);
            QVERIFY(QS5::mnuWorkspace()->dispatch(n));
        }
        QCOMPARE(App::instance()->NonReleaseVersion(), Integer(101));
        // The build number follows the three version parts as a fourth: 64.0.0 with build 101
        // gives 64.0.0.101.
        QCOMPARE(App::instance()->LongVersion(), QString("64.0.0.101"));
    }
};

// Written out instead of using QTEST_MAIN, because the application object has to be an App: the
// tests reach it through App::instance(). Its menu handlers are added before the first test, since
// the About and menu tests dispatch commands to them.
int main(int argc, char** argv)
{
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    // Otherwise Qt could end the loop with code 0 as soon as the last visible window closes, and
    // that would look like a quit by the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    TstStartup t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_startup.moc"
