/*
 * Checks the window that serves both as start-up splash and as About box, with its Splash flag
 * choosing the behaviour. As a splash it stays open until its owner closes it, and a press only
 * sets TheyClicked; as an About box a press closes it. The make helper registers the window in
 * gSplashWnd and sets the flag before showing it, and cleanup takes it down again. The waiting
 * time is tested by calling FNSplashWait with a scripted clock.
 */
#include <QtTest>
#include <QLabel>
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include "shell/appversion.h"
#include "shell/splashwnd.h"
#include "support/testsupport.h"
#include "updates/updatesettings.h"

using namespace Globals;

class TstSplash : public QObject {
    Q_OBJECT
    SplashWnd* make(bool splash)
    {
        auto* w = new SplashWnd;
        gSplashWnd.set(w);
        w->Splash = splash;
        w->show();
        return w;
    }

private slots:
    void initTestCase() { qs::folders::setResources(QS_SOURCE_RESOURCES); }
    void init()
    {
        qs::test::resetModel();
        qs::setAppVersion(qs::VersionData{});
    }
    void cleanup()
    {
        // A splash refuses close(), so closeWindow is needed to take it down in both modes.
        if (SplashWnd* w = gSplashWnd.get()) w->closeWindow();
        // No event loop runs between the tests, so deferred deletions have to be delivered by hand
        // or the old window would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("bug");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        // Stage 3 adds no word and stage 2 adds "beta"; a build number of 0 drops the build part.
        // So 5, 2, 1, 2, 3 gives "Version 5.2.1 beta build 3".
        QTest::newRow("this release") << 64 << 0 << 0 << 3 << 101 << "Version 64.0.0 build 101";
        QTest::newRow("beta with build") << 5 << 2 << 1 << 2 << 3 << "Version 5.2.1 beta build 3";
        QTest::newRow("final, no build") << 5 << 2 << 1 << 3 << 0 << "Version 5.2.1";
    }
    void versionText()
    {
        QFETCH(int, major); QFETCH(int, minor); QFETCH(int, bug);
        QFETCH(int, stage); QFETCH(int, build); QFETCH(QString, text);
        qs::VersionData v;
        v.MajorVersion = major; v.MinorVersion = minor; v.BugVersion = bug;
        v.StageCode = stage; v.NonReleaseVersion = build;
        // The version must be in place before make, because the window builds its text from it
        // while opening.
        qs::setAppVersion(v);
        // Set beforehand so that the last check proves that opening the window clears it.
        VersionChecking::gShowAllUpdateResults = true;
        SplashWnd* w = make(true);
        QCOMPARE(w->Lbl_Version->text(), text);
        QCOMPARE(gVerStr, text);
        QVERIFY(!VersionChecking::gShowAllUpdateResults);
    }

    void layout()
    {
        SplashWnd* w = make(true);
        QCOMPARE(w->size(), QSize(428, 251));
        QCOMPARE(w->windowTitle(), QString("Quellspan"));
        QCOMPARE(w->Canvas1->geometry(), QRect(24, 13, 131, 140));
        QCOMPARE(w->StaticText1->text(), QString("QUELLSPAN 64"));
        QCOMPARE(w->StaticText1->geometry(), QRect(175, 55, 233, 28));
        QCOMPARE(w->Lbl_Version->geometry(), QRect(175, 91, 233, 24));
        QCOMPARE(w->Lbl_Tolm->geometry(), QRect(24, 165, 384, 18));
        QCOMPARE(w->Lbl_Tolm1->geometry(), QRect(24, 189, 384, 18));
        QCOMPARE(w->WebLbl->geometry(), QRect(24, 213, 236, 18));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        // The logo is drawn at its own size from the top-left corner.
        const QImage shot = w->grab().toImage();
        if (qEnvironmentVariableIsSet("QS_SAVE_SHOTS")) shot.save("/tmp/splash.png");
        const QImage logo = w->Canvas1->grab().toImage();
        // The point lies near the left edge of the canvas, halfway down its 140 pixels. A colour
        // other than the window background there shows that the logo was really painted.
        QVERIFY(logo.pixelColor(12, 70) != w->palette().window().color());
        QVERIFY(qs::reportedFailures().empty());
    }

    void waitCountsFromTheFirstCheck_data()
    {
        QTest::addColumn<QList<qint64>>("clock");
        QTest::addColumn<QList<bool>>("answers");
        // The first check at 1000 only starts the count. At 4999 just 3999 ms have passed, and at
        // 5000 the full 4000 are reached.
        QTest::newRow("exactly 4 s") << QList<qint64>{1000, 4999, 5000} << QList<bool>{false, false, true};
        // A first reading of 0 must count as a start. If 0 were taken for "not started", the count
        // would begin at 3999 and the check at 4000 would still answer false.
        QTest::newRow("clock starting at 0") << QList<qint64>{0, 3999, 4000} << QList<bool>{false, false, true};
        QTest::newRow("late first check") << QList<qint64>{60000, 63000, 64500} << QList<bool>{false, false, true};
    }
    void waitCountsFromTheFirstCheck()
    {
        QFETCH(QList<qint64>, clock);
        QFETCH(QList<bool>, answers);
        qs::test::ScriptedSeams s;
        SplashWnd* w = make(true);
        QList<bool> got;
        for (qint64 t : clock) {
            s.ticks = t;
            got << QS3::FNSplashWait(w);
        }
        QCOMPARE(got, answers);
        // Without a window the answer is false, the same as for a wait that is not over.
        QVERIFY(!QS3::FNSplashWait(nullptr));
    }

    void pressInSplashModeOnlyEndsTheWait()
    {
        SplashWnd* w = make(true);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(w->TheyClicked);
        QVERIFY(gSplashWnd.get() == w);
        QVERIFY(w->isVisible());
        // Cleared so that the key press has to set the flag itself.
        w->TheyClicked = false;
        QTest::keyClick(w, Qt::Key_Space);
        QVERIFY(w->TheyClicked);
        QVERIFY(w->isVisible());
        // Alt+F4 from the window manager.
        QVERIFY(!w->close());
        QVERIFY(gSplashWnd.get() == w);
    }

    void pressClosesTheAboutBox_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("click") << false;
        QTest::newRow("key") << true;
    }
    void pressClosesTheAboutBox()
    {
        QFETCH(bool, key);
        SplashWnd* w = make(false);
        // The key goes to the window, while the click at (60, 60) falls inside the canvas, which
        // covers 24 to 154 across and 13 to 152 down. A press on the child must close the window
        // too.
        if (key) QTest::keyClick(w, Qt::Key_A);
        else QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(60, 60));   // on the logo
        QVERIFY(!gSplashWnd);
    }

    void initDoesNothingInAboutMode()
    {
        qs::test::ScriptedSeams s;
        SplashWnd* w = make(false);
        // At start-up Init begins the wait, posts the update check and chooses the library. In
        // About mode it must return before all three, hence the checks for no wait, an empty
        // command queue and no messages.
        w->Init();
        QVERIFY(!w->waitStarted());
        QCOMPARE(gSpecialCmd(0), Integer(0));
        QVERIFY(s.messages.empty());
        QVERIFY(qs::reportedFailures().empty());
        QVERIFY(gSplashWnd.get() == w);
    }
};

QTEST_MAIN(TstSplash)
#include "tst_splash.moc"
