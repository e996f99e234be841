#include <QtTest>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>
#include "library/globals.h"
#include "platform/folders.h"
#include "platform/windowref.h"
#include "shell/app.h"
#include "support/mainwindowfixture.h"
#include "support/testhttpserver.h"
#include "support/filefixture.h"
#include "support/testsupport.h"
#include "updatesfixture.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updatesavailwnd.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"
#include "updates/versioncheckwnd.h"
#include <sys/stat.h>

using namespace VersionChecking;
using qs::test::TestHttpServer;
using Behaviour = TestHttpServer::Reply::Behaviour;
Q_DECLARE_METATYPE(qs::test::TestHttpServer::Reply)

namespace {
const QString kSorry = QStringLiteral(
    "Sorry! Quellspan cannot save the update installer to your desktop - please check with your system administrator");
const QString kError = QStringLiteral("Error while downloading");

UpdateObj entry(const QString& folder, const QString& name)
{
    UpdateObj e;
    e.Title = name;
    e.WebFolder = folder;
    e.WebFilename = name;
    return e;
}

void choose(const QList<UpdateObj>& entries)
{
    gUpdatesAvail.redim(-1);
    for (const UpdateObj& e : entries) gUpdatesAvail.append(e);
}

using qs::test::downloading;
using qs::test::entriesOf;
using qs::test::fileBytes;
using qs::test::gone;
using qs::test::held;
using qs::test::installer;
using qs::test::kListPath;
using qs::test::kSaved;
using qs::test::listEntry;
using qs::test::openProgressWindows;
using qs::test::updateList;

void put(const QString& path, const QByteArray& bytes) { QVERIFY(qs::test::writeBytes(path, bytes)); }

// Counts the times a window is brought to the front.
struct RaiseCounter : QObject {
    int raised = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange) ++raised;
        return false;
    }
};
} // namespace

class TstDownload : public QObject, public qs::test::UpdatesFixture {
    Q_OBJECT
    QStringList progressLines;   // every "Downloading file n of m" seen, once each

    // Notes the progress windows' file lines as runUntil goes.
    void eachTurn() override
    {
        for (FTProgressWnd* w : openProgressWindows())
            if (!progressLines.contains(w->ProgressTxt->text())) progressLines << w->ProgressTxt->text();
    }
    // 723, then everything it leads to.
    bool downloadAll()
    {
        QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
        return runUntil([] { return Globals::gSpecialCmd(0) == 0 && !downloading(); });
    }
    QList<QByteArray> requests() const { return server->requestLines(); }

    // What the user does in the modal windows, by kind: the check-frequency
    // dialog presses Check Now unless told otherwise; each updates window
    // goes to onUpdates (which must end it); anything else closes.
    std::function<void(UpdatesAvailWnd*)> onUpdates;
    std::function<void(VersionCheckWnd*)> onCheckWnd;
    void scriptModals()
    {
        seams->onModal = [this](QWidget* w) {
            if (auto* d = qobject_cast<VersionCheckWnd*>(w)) {
                if (onCheckWnd) onCheckWnd(d);
                else d->CheckNowBtn->click();
            } else if (auto* u = qobject_cast<UpdatesAvailWnd*>(w)) {
                QVERIFY(onUpdates);
                u->show();
                onUpdates(u);
            } else {
                w->close();
            }
        };
    }
    // Ticks the rows, presses Download Now and waits for the window's end.
    void downloadNow(UpdatesAvailWnd* u, const QList<int>& rows)
    {
        QPointer<UpdatesAvailWnd> p(u);
        for (int r : rows) u->setTicked(r, true);
        u->InstallBtn->click();
        QVERIFY(runUntil([&] { return gone(p); }));
    }
    // Two downloads that the server holds open, A.run (the older) and
    // B.run, each from its own Check Now and with its own window.
    void twoHeldDownloads(QPointer<FTProgressWnd>& older, QPointer<FTProgressWnd>& newer)
    {
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run"})));
        server->serve("/d/A.run", held(installer(60000, 'a')));
        server->serve("/d/B.run", held(installer(40000, 'b')));
        scriptModals();
        onUpdates = [this](UpdatesAvailWnd* u) { downloadNow(u, {0}); };
        checkNow();
        QVERIFY(runUntil([&] { return requestsFor("/d/A.run") == 1 && !openProgressWindows().isEmpty(); }));
        older = openProgressWindows().first();
        server->serve(kListPath, TestHttpServer::page(updateList({"B.run"})));
        checkNow();
        QVERIFY(runUntil([&] { return requestsFor("/d/B.run") == 1 && openProgressWindows().size() == 2; }));
        for (FTProgressWnd* w : openProgressWindows())
            if (w != older) newer = w;
    }
    // After Cancel in the older of twoHeldDownloads' windows: the ticks
    // close that window alone, the newer download goes on, and once the
    // server lets both go only B.run is saved, and nothing fails. An earlier
    // copy of A.run (none when empty) stays as it was.
    void expectOnlyTheNewerArrives(const QPointer<FTProgressWnd>& older, const QPointer<FTProgressWnd>& newer,
                                   const QByteArray& earlierA = {})
    {
        QVERIFY(runUntil([&] { return gone(older); }, 2000));
        settle(200);   // the ticks that follow
        QVERIFY(newer && !qs::isWindowClosed(newer));
        QVERIFY(downloading());
        server->release("/d/A.run");
        server->release("/d/B.run");
        QVERIFY(runUntil([&] { return !downloading() && Globals::gSpecialCmd(0) == 0; }));
        settle(300);

        QCOMPARE(fileBytes(desktop + "/B.run"), installer(40000, 'b'));
        QCOMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/B.run"});
        QVERIFY(openProgressWindows().isEmpty());
        if (earlierA.isEmpty()) {
            QCOMPARE(entriesOf(desktop), QStringList{"B.run"});
            return;
        }
        QCOMPARE(fileBytes(desktop + "/A.run"), earlierA);
        QCOMPARE(entriesOf(desktop), (QStringList{"A.run", "B.run"}));
    }
    static FTProgressWnd* progressWindowOf(const QString& line)
    {
        for (FTProgressWnd* w : openProgressWindows())
            if (w->ProgressTxt->text() == line) return w;
        return nullptr;
    }

private slots:
    void init()
    {
        setUp();
        gDownloadedUpdateF = {};
        progressLines.clear();
    }
    void cleanup()
    {
        tearDown();
        onUpdates = {};
        onCheckWnd = {};
    }

    // X and Y chosen; during X a Check Now brings a list of X, Y and Z, and
    // its window stays up while the user looks at it. The run fetches Y
    // after X and nothing else, marks nothing in the newer list, and leaves
    // its window open.
    void newListDuringAChainedDownload()
    {
        server->serve(kListPath, TestHttpServer::page(updateList({"X.run", "Y.run"})));
        server->serve("/d/X.run", held(installer(50000, 'x')));
        server->serve("/d/Y.run", TestHttpServer::page(installer(30000, 'y')));
        server->serve("/d/Z.run", TestHttpServer::page(installer(20000, 'z')));
        scriptModals();
        bool secondWindowClosedByOthers = false;
        int windows = 0;
        onUpdates = [&](UpdatesAvailWnd* u) {
            if (++windows == 1) {
                downloadNow(u, {0, 1});
                return;
            }
            // The user looks at the newer list while X ends and Y follows.
            QPointer<UpdatesAvailWnd> p(u);
            server->release("/d/X.run");
            QVERIFY(runUntil([&] { return gone(p) || (QFileInfo::exists(desktop + "/Y.run") && !downloading()); }));
            settle(300);
            secondWindowClosedByOthers = gone(p);
            if (!secondWindowClosedByOthers) {
                u->CancelBtn->click();
                QVERIFY(runUntil([&] { return gone(p); }));
            }
        };
        checkNow();
        QVERIFY(runUntil([&] { return requestsFor("/d/X.run") == 1; }));
        server->serve(kListPath, TestHttpServer::page(updateList({"X.run", "Y.run", "Z.run"})));
        checkNow();
        QVERIFY(runUntil([&] { return windows == 2 && !downloading() && Globals::gSpecialCmd(0) == 0; }));
        settle(300);   // anything still to follow

        QVERIFY(!secondWindowClosedByOthers);
        QCOMPARE(fileBytes(desktop + "/X.run"), installer(50000, 'x'));
        QCOMPARE(fileBytes(desktop + "/Y.run"), installer(30000, 'y'));
        QCOMPARE(requestsFor("/d/Z.run"), 0);
        QCOMPARE(entriesOf(desktop), (QStringList{"X.run", "Y.run"}));
        QCOMPARE(seams->messageTexts(), (QStringList{kSaved + desktop + "/X.run", kSaved + desktop + "/Y.run"}));
        // The newer list is as the server gave it.
        QCOMPARE(gUpdatesAvail.ubound(), Integer(2));
        for (const UpdateObj& e : gUpdatesAvail.raw()) QVERIFY(!e.Installed);
    }

    // A newer list arrives while the updates window is still up: Download
    // Now fetches what was ticked among the entries the window shows, and
    // the newer list stays whole, nothing in it marked.
    void downloadNowAfterANewerListArrived()
    {
        server->serve("/d/B.run", TestHttpServer::page("bee"));
        choose({entry("d", "A.run"), entry("d", "B.run")});
        installUpdatesWindow();
        QPointer<QWidget> shown;
        seams->onModal = [&](QWidget* w) {
            shown = w;
            auto* u = qobject_cast<UpdatesAvailWnd*>(w);
            u->show();
            u->setTicked(1, true);
            choose({entry("d", "C.run"), entry("d", "D.run"), entry("d", "E.run")});
            u->InstallBtn->click();
            QVERIFY(runUntil([&] { return gone(shown); }));
        };
        ShowUpdates();
        QVERIFY(runUntil([] { return Globals::gSpecialCmd(0) == 0 && !downloading(); }));
        QCOMPARE(requests(), QList<QByteArray>{"GET /d/B.run HTTP/1.1"});
        QCOMPARE(progressLines, QStringList{"Downloading file 1 of 1"});
        QCOMPARE(fileBytes(desktop + "/B.run"), QByteArray("bee"));
        QCOMPARE(gUpdatesAvail.ubound(), Integer(2));
        QCOMPARE(gUpdatesAvail(0).WebFilename, QStringLiteral("C.run"));
        for (const UpdateObj& e : gUpdatesAvail.raw()) QVERIFY(!e.Installed);
    }

    // Two downloads under way, each with its window: Cancel in the older
    // one's window ends the older one; the newer one goes on to the end.
    void cancelEndsItsOwnDownload()
    {
        QPointer<FTProgressWnd> older, newer;
        twoHeldDownloads(older, newer);
        QVERIFY(older && newer);

        older->CancelBtn->click();
        expectOnlyTheNewerArrives(older, newer);
    }

    // Two presses in the older window before the tick that ends its
    // download, however they come: each press would post its own 730, and
    // the second of them must not find the newer download to end. The older
    // file is not saved and its earlier copy stays; the newer one arrives.
    void secondPressBeforeTheTick_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::newRow("double click on Cancel") << QStringList{"double click"};
        QTest::newRow("Escape then Cancel") << QStringList{"Escape", "Cancel"};
        QTest::newRow("Cancel then Escape") << QStringList{"Cancel", "Escape"};
        QTest::newRow("Escape twice") << QStringList{"Escape", "Escape"};
    }
    void secondPressBeforeTheTick()
    {
        QFETCH(QStringList, presses);
        QDir().mkpath(desktop);
        put(desktop + "/A.run", "earlier copy");
        QPointer<FTProgressWnd> older, newer;
        twoHeldDownloads(older, newer);
        QVERIFY(older && newer);

        QPushButton* cancel = older->CancelBtn;
        for (const QString& press : presses) {
            if (press == "Cancel") QTest::mouseClick(cancel, Qt::LeftButton);
            else if (press == "Escape") QTest::keyClick(older, Qt::Key_Escape);
            // Through the window system, which makes the second press a
            // double click.
            else QTest::mouseDClick(older->windowHandle(), Qt::LeftButton, {}, cancel->geometry().center());
        }
        expectOnlyTheNewerArrives(older, newer, "earlier copy");
    }

    // A 730 that neither a Cancel nor a failure asked for (one posted once
    // too often) leaves a running download and its window alone.
    void endNobodyAskedFor()
    {
        server->serve("/d/A.run", held(installer(50000, 'a')));
        choose({entry("d", "A.run")});
        QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
        QVERIFY(runUntil([&] { return requestsFor("/d/A.run") == 1 && Globals::gSpecialCmd(0) == 0; }));
        QPointer<FTProgressWnd> w = progressWindowOf("Downloading file 1 of 1");
        QVERIFY(w);
        QS2::PushSpecial(Globals::kSpecialEndDownload);
        QVERIFY(runUntil([] { return Globals::gSpecialCmd(0) == 0; }));
        settle(100);
        QVERIFY(w && !qs::isWindowClosed(w));
        QVERIFY(downloading());
        server->release("/d/A.run");
        QVERIFY(runUntil([] { return !downloading(); }));
        QCOMPARE(fileBytes(desktop + "/A.run"), installer(50000, 'a'));
        QCOMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/A.run"});
    }

    // Cancel in the last moments of the first of two files: the reply
    // completes before the tick that ends the download. The first file is
    // whole and stays saved; the run fetches nothing after it.
    void cancelJustBeforeTheEnd()
    {
        const QByteArray a = installer(60000, 'a');
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run", "B.run"})));
        server->serve("/d/A.run", held(a, 59990));
        server->serve("/d/B.run", TestHttpServer::page(installer(30000, 'b')));
        scriptModals();
        onUpdates = [&](UpdatesAvailWnd* u) { downloadNow(u, {0, 1}); };
        checkNow();
        QVERIFY(runUntil([&] {
            const QList<FTProgressWnd*> w = openProgressWindows();
            return w.size() == 1 && w.first()->ByteStatusTxt->text().startsWith("59,990 bytes");
        }));
        openProgressWindows().first()->CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));   // 730 waits for its tick
        server->release("/d/A.run");
        // The rest arrives and the file is saved before the tick.
        QTRY_COMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/A.run"});
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));
        QVERIFY(runUntil([] { return Globals::gSpecialCmd(0) == 0 && !downloading(); }));
        settle(300);

        QCOMPARE(requestsFor("/d/B.run"), 0);
        QCOMPARE(fileBytes(desktop + "/A.run"), a);
        QCOMPARE(entriesOf(desktop), QStringList{"A.run"});
        QCOMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/A.run"});
        QVERIFY(openProgressWindows().isEmpty());
    }

    // Cancel in the window of the first of two files, and its reply fails
    // before the tick that ends it: the user is told of the failure, but the
    // run fetches nothing after it.
    void cancelThenAFailureBeforeTheTick()
    {
        TestHttpServer::Reply missing = held("<html>Not here, and a little more to it</html>", 10);
        missing.status = 404;
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run", "B.run"})));
        server->serve("/d/A.run", missing);
        server->serve("/d/B.run", TestHttpServer::page(installer(30000, 'b')));
        scriptModals();
        onUpdates = [&](UpdatesAvailWnd* u) { downloadNow(u, {0, 1}); };
        checkNow();
        QVERIFY(runUntil([&] { return requestsFor("/d/A.run") == 1 && progressWindowOf("Downloading file 1 of 2"); }));
        progressWindowOf("Downloading file 1 of 2")->CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));   // 730 waits for its tick
        server->release("/d/A.run");
        QTRY_COMPARE(seams->messageTexts(), QStringList{kError});
        QVERIFY(runUntil([] { return Globals::gSpecialCmd(0) == 0 && !downloading(); }));
        settle(300);

        QCOMPARE(requestsFor("/d/B.run"), 0);
        QCOMPARE(seams->messageTexts(), QStringList{kError});
        QCOMPARE(entriesOf(desktop), QStringList{});
        QVERIFY(openProgressWindows().isEmpty());
    }

    // Quit while two downloads are under way, the older one held by nothing
    // but its own transfer: the program's own quit ends both, no temporary
    // file is left on the desktop (nor held open, unnamed), and the earlier
    // copy of the file stays as it was.
    void quitDuringDownloads()
    {
        MainWindowFixture main;
        main->show();
        qs::folders::setPreferences(qs::test::tempDir());   // the quit writes them
        QDir().mkpath(desktop);
        put(desktop + "/A.run", "earlier copy");
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run"})));
        server->serve("/d/A.run", held(installer(60000, 'a')));
        server->serve("/d/B.run", held(installer(40000, 'b')));
        scriptModals();
        onUpdates = [&](UpdatesAvailWnd* u) { downloadNow(u, {0}); };
        checkNow();
        QVERIFY(runUntil([&] { return progressWindowOf("Downloading file 1 of 1"); }));
        server->serve(kListPath, TestHttpServer::page(updateList({"B.run"})));
        checkNow();
        QVERIFY(runUntil([&] {
            int started = 0;
            for (FTProgressWnd* w : openProgressWindows())
                if (w->ByteStatusTxt->text().startsWith("1,000 bytes")) ++started;
            return started == 2;
        }));
        QCOMPARE(qs::test::openFilesIn(desktop), 2);

        QTimer::singleShot(0, [] { App::Quit(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        App::instance()->Event_Close();

        QCOMPARE(qs::test::openFilesIn(desktop), 0);
        QCOMPARE(entriesOf(desktop), QStringList{"A.run"});
        QCOMPARE(fileBytes(desktop + "/A.run"), QByteArray("earlier copy"));
        // The transfers have ended: what the server still sends goes nowhere.
        server->release("/d/A.run");
        server->release("/d/B.run");
        settle(300);
        QCOMPARE(entriesOf(desktop), QStringList{"A.run"});
        QCOMPARE(fileBytes(desktop + "/A.run"), QByteArray("earlier copy"));
        QCOMPARE(seams->messageTexts(), QStringList{});
    }

    // The program ended from outside in the middle of a download (kill -9:
    // nothing of its own runs at the end) leaves on the desktop what was
    // there before, byte for byte, and nothing else; until the file is whole
    // nothing new shows there either. Left to finish, it saves the file whole
    // under its name. Where the file system keeps no unnamed files ("named":
    // the kernel refuses them to the program), the bytes go to a hidden file
    // beside the target as they always did there, and a kill leaves it.
    void killedDuringADownload_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QByteArray>("earlier");   // empty: nothing there before
        QTest::addColumn<bool>("kill");
        QTest::newRow("killed over an earlier copy") << false << QByteArray("earlier copy") << true;
        QTest::newRow("killed, nothing there before") << false << QByteArray() << true;
        QTest::newRow("left to finish") << false << QByteArray("earlier copy") << false;
        QTest::newRow("named: killed over an earlier copy") << true << QByteArray("earlier copy") << true;
        QTest::newRow("named: left to finish") << true << QByteArray("earlier copy") << false;
        QTest::newRow("named: left to finish, nothing there before") << true << QByteArray() << false;
    }
    void killedDuringADownload()
    {
        QFETCH(bool, named);
        QFETCH(QByteArray, earlier);
        QFETCH(bool, kill);
        QDir().mkpath(desktop);
        QStringList before;
        if (!earlier.isEmpty()) {
            put(desktop + "/A.run", earlier);
            before << "A.run";
        }
        const QByteArray a = installer(60000, 'a');
        server->serve("/d/A.run", held(a));

        QProcess child;
        QStringList said;
        connect(&child, &QProcess::readyReadStandardOutput, this, [&] {
            while (child.canReadLine()) said << QString::fromUtf8(child.readLine()).trimmed();
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{server->root(), desktop, "A.run"};
        if (named) args << "named";
        child.start(QStringLiteral(QS_DOWNLOAD_CHILD), args);
        QVERIFY(child.waitForStarted());
        const auto endChild = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
        });
        QVERIFY2(runUntil([&] { return said.contains("progress 1,000 bytes / 60,000 total")
                                       || child.state() == QProcess::NotRunning; }),
                 qPrintable(said.join('\n')));
        QVERIFY2(child.state() == QProcess::Running, qPrintable(QString::number(child.exitCode())));

        // A thousand bytes are in the file under way.
        QStringList during = entriesOf(desktop);
        if (named) {
            QCOMPARE(during.size(), before.size() + 1);
            const QStringList hidden = QDir(desktop).entryList({".quellspan-download-*"}, QDir::Files | QDir::Hidden);
            QCOMPARE(hidden.size(), 1);
            QCOMPARE(fileBytes(desktop + "/" + hidden.first()), a.left(1000));
        } else {
            QCOMPARE(during, before);
        }
        if (!earlier.isEmpty()) QCOMPARE(fileBytes(desktop + "/A.run"), earlier);

        if (kill) {
            child.kill();
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            server->release("/d/A.run");
            settle(200);
            QCOMPARE(entriesOf(desktop), during);
            if (!earlier.isEmpty()) QCOMPARE(fileBytes(desktop + "/A.run"), earlier);
            return;
        }
        server->release("/d/A.run");
        QVERIFY(runUntil([&] { return child.state() == QProcess::NotRunning; }));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        while (child.canReadLine()) said << QString::fromUtf8(child.readLine()).trimmed();
        QCOMPARE(entriesOf(desktop), QStringList{"A.run"});
        QCOMPARE(fileBytes(desktop + "/A.run"), a);
        QCOMPARE(qs::test::modeOf(desktop + "/A.run"), qs::test::userMode(0644));
        QCOMPARE(said.filter(QRegularExpression("^message ")),
                 QStringList{"message The update installer has been saved on your desktop as | " + desktop + "/A.run"});
    }

    // A server that sends its headers and then nothing: the window with
    // Cancel is up as soon as the request is sent, and Cancel ends it.
    void windowFromTheRequestOn()
    {
        TestHttpServer::Reply hang = TestHttpServer::page(installer(10000, 'h'));
        hang.behaviour = Behaviour::HangAfterHeaders;
        server->serve("/d/Hang.run", hang);
        choose({entry("d", "Hang.run"), entry("d", "Next.run")});
        QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
        QS2::CheckNulls();
        QCOMPARE(openProgressWindows().size(), 1);
        FTProgressWnd* w = openProgressWindows().first();
        QCOMPARE(w->ProgressTxt->text(), QStringLiteral("Downloading file 1 of 2"));
        QVERIFY(w->CancelBtn->isVisible());
        QCOMPARE(w->ByteStatusTxt->text(), QString());
        QVERIFY(runUntil([&] { return requestsFor("/d/Hang.run") == 1; }));
        settle(300);   // headers, no bytes
        QVERIFY(downloading());
        w->CancelBtn->click();
        QVERIFY(runUntil([] { return !downloading() && openProgressWindows().isEmpty(); }, 3000));
        QCOMPARE(seams->messageTexts(), QStringList{});
        QCOMPARE(requestsFor("/d/Next.run"), 0);
        QCOMPARE(entriesOf(desktop), QStringList{});
    }

    // The progress window keeps to its place: it belongs to the main window
    // rather than staying on top of everything, is not brought to the front
    // at each piece (so a modal window opened during the download stays
    // over it), and once that window is closed its Cancel ends the download.
    void progressWindowUnderModalWindows()
    {
        MainWindowFixture main;
        main->show();
        TestHttpServer::Reply slow = TestHttpServer::page(installer(400000, 's'));
        slow.behaviour = Behaviour::Trickle;
        slow.trickleBytes = 500;
        slow.trickleMs = 5;
        server->serve("/d/Slow.run", slow);
        choose({entry("d", "Slow.run")});
        QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
        QVERIFY(runUntil([] { return !openProgressWindows().isEmpty(); }));
        FTProgressWnd* w = openProgressWindows().first();
        RaiseCounter counter;
        w->installEventFilter(&counter);
        QString bytesWhileModal;
        bool blocked = false;
        scriptModals();
        onCheckWnd = [&](VersionCheckWnd* d) {
            d->show();
            QVERIFY(QApplication::activeModalWidget() == d);
            const QString before = w->ByteStatusTxt->text();
            settle(400);
            bytesWhileModal = w->ByteStatusTxt->text();
            QVERIFY(bytesWhileModal != before);   // progress went on under the dialog
            blocked = QApplication::activeModalWidget() == d;
            d->OKBtn->click();
        };
        checkNow();
        QCOMPARE(counter.raised, 0);
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->transientParent(), main->windowHandle());
        QVERIFY(blocked);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(downloading());
        w->CancelBtn->click();
        QVERIFY(runUntil([] { return !downloading() && openProgressWindows().isEmpty(); }, 3000));
    }

    // Two chosen entries arrive one after the other: each counted "n of 2",
    // saved whole, readable by all, the user told where, then the next.
    void twoEntriesOneAfterTheOther()
    {
        const QByteArray a = installer(300000, 'a'), b = installer(70000, 'b');
        TestHttpServer::Reply slow = TestHttpServer::page(b);
        slow.behaviour = Behaviour::Trickle;
        slow.trickleBytes = 7000;
        slow.trickleMs = 10;
        server->serve("/downloads/A.run", TestHttpServer::page(a));
        server->serve("/downloads/B.run", slow);
        choose({entry("downloads", "A.run"), entry("downloads", "B.run")});
        QVERIFY(downloadAll());

        QCOMPARE(requests(), (QList<QByteArray>{"GET /downloads/A.run HTTP/1.1", "GET /downloads/B.run HTTP/1.1"}));
        QCOMPARE(fileBytes(desktop + "/A.run"), a);
        QCOMPARE(fileBytes(desktop + "/B.run"), b);
        QCOMPARE(entriesOf(desktop), (QStringList{"A.run", "B.run"}));   // no temporary file left
        for (const char* name : {"/A.run", "/B.run"}) QCOMPARE(qs::test::modeOf(desktop + name), qs::test::userMode(0644));
        const QString saved = QStringLiteral("The update installer has been saved on your desktop as\r\n");
        QCOMPARE(seams->messageTexts(), (QStringList{saved + desktop + "/A.run", saved + desktop + "/B.run"}));
        QVERIFY(seams->messages[0].plainText);
        QVERIFY(progressLines.contains("Downloading file 2 of 2"));
        QVERIFY(gUpdatesAvail(0).Installed && gUpdatesAvail(1).Installed);
        QVERIFY(openProgressWindows().isEmpty());
        QCOMPARE(gDownloadedUpdateF.path(), desktop + "/B.run");
        // Every request asks for the file as it is, uncompressed.
        for (const QByteArray& head : server->requestHeads())
            QVERIFY(head.contains("Accept-Encoding: identity"));
    }

    // A and B ticked in the updates window, and A is no installer (an error
    // status, a reply cut short, an empty one, an address that would leave
    // its folder): "Error while downloading", then B is fetched, counted
    // "2 of 2", saved and announced, and an earlier copy of A stays as it
    // was. When the desktop cannot take A's file at all the user is told so
    // and the run ends there: B is not tried.
    void secondAfterAFailedFirst_data()
    {
        QTest::addColumn<QByteArray>("folderA");
        QTest::addColumn<TestHttpServer::Reply>("replyA");
        QTest::addColumn<QString>("desktopA");   // "", "earlier copy", "folder" at A's name, or "no desktop"
        QTest::addColumn<QStringList>("told");   // kSaved stands for B's saved message
        QTest::newRow("404") << QByteArray("d") << TestHttpServer::page("<html>Not here</html>", 404) << "earlier copy"
                             << QStringList{kError, kSaved};
        QTest::newRow("500") << QByteArray("d") << TestHttpServer::page("<html>Oops</html>", 500) << ""
                             << QStringList{kError, kSaved};
        TestHttpServer::Reply cut = TestHttpServer::page(installer(50000, 'c'));
        cut.behaviour = Behaviour::WrongLength;
        QTest::newRow("cut short") << QByteArray("d") << cut << "earlier copy" << QStringList{kError, kSaved};
        QTest::newRow("empty") << QByteArray("d") << TestHttpServer::page("") << "" << QStringList{kError, kSaved};
        QTest::newRow("address that leaves its folder") << QByteArray("d/../../private") << TestHttpServer::page("x")
                                                        << "" << QStringList{kError, kSaved};
        QTest::newRow("folder at the name") << QByteArray("d") << TestHttpServer::page(installer(50000, 'f'))
                                            << "folder" << QStringList{kSorry};
        QTest::newRow("no desktop folder") << QByteArray("d") << TestHttpServer::page(installer(50000, 'n'))
                                           << "no desktop" << QStringList{kSorry};
    }
    void secondAfterAFailedFirst()
    {
        QFETCH(QByteArray, folderA);
        QFETCH(TestHttpServer::Reply, replyA);
        QFETCH(QString, desktopA);
        QFETCH(QStringList, told);
        const bool goesOn = told.contains(kSaved);
        told.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(kSaved) + "$"), kSaved + desktop + "/B.run");
        QDir().mkpath(desktop);
        QStringList before;
        if (desktopA == "earlier copy") {
            put(desktop + "/A.run", "earlier copy");
            before << "A.run";
        }
        if (desktopA == "folder") {
            QVERIFY(QDir().mkdir(desktop + "/A.run"));
            before << "A.run";
        }
        if (desktopA == "no desktop") {
            put(desktop + "/plain", "a file");
            qs::folders::setDesktop(desktop + "/plain/Desktop");
            before << "plain";
        }
        const QByteArray b = installer(40000, 'b');
        server->serve(kListPath, TestHttpServer::page("<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n"
                                                      + listEntry("Title of A.run", folderA, "A.run")
                                                      + listEntry("Title of B.run", "d", "B.run")
                                                      + "</updatelist>\n</updateinfo>\n"));
        server->serve("/" + folderA + "/A.run", replyA);
        // B waits part-way until its progress line has been seen: a file that
        // arrived in one turn would close its window before anyone looked.
        server->serve("/d/B.run", held(b, 1000));
        scriptModals();
        int offered = 0;
        onUpdates = [&](UpdatesAvailWnd* u) {
            offered = u->UpdatesListBox->rowCount();
            downloadNow(u, {0, 1});
        };
        checkNow();
        if (goesOn) {
            runUntil([&] { return progressLines.contains("Downloading file 2 of 2") && requestsFor("/d/B.run") == 1; },
                     5000);
            server->release("/d/B.run");
        }
        // Not checked: what the boxes said shows what went wrong.
        runUntil([&] { return seams->messages.size() >= std::size_t(told.size()) && !downloading()
                              && Globals::gSpecialCmd(0) == 0; }, 5000);
        settle(300);   // anything still to follow

        QCOMPARE(offered, 2);
        QCOMPARE(seams->messageTexts(), told);
        // A is asked for where its address and its desktop file are sound.
        const QList<QByteArray> sent = requests();
        const auto asksForA = [](const QByteArray& r) { return r.contains("/A.run "); };
        QCOMPARE(int(std::count_if(sent.begin(), sent.end(), asksForA)), goesOn && !folderA.contains("..") ? 1 : 0);
        QCOMPARE(requestsFor("/d/B.run"), goesOn ? 1 : 0);
        if (goesOn) {
            QCOMPARE(fileBytes(desktop + "/B.run"), b);
            QVERIFY(progressLines.contains("Downloading file 2 of 2"));
            before << "B.run";
        }
        QCOMPARE(entriesOf(desktop), before);
        if (desktopA == "earlier copy") QCOMPARE(fileBytes(desktop + "/A.run"), QByteArray("earlier copy"));
        if (desktopA == "folder") QCOMPARE(entriesOf(desktop + "/A.run"), QStringList{});
        QVERIFY(openProgressWindows().isEmpty());
    }

    // Names the server must not choose, and what the desktop must not have
    // at the name: refused with the box, before any request, touching
    // nothing; the entry counts as done and no other is tried.
    void refusedTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::newRow("climbs out") << "../../.bashrc" << "";
        QTest::newRow("separator") << "sub/Setup.run" << "";
        QTest::newRow("two dots") << ".." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("hidden") << ".profile" << "";
        QTest::newRow("launcher") << "Quellspan.desktop" << "";
        QTest::newRow("line break") << "Setup\n.run" << "";
        QTest::newRow("link at the target") << "Setup.run" << "link";
        QTest::newRow("folder at the target") << "Setup.run" << "folder";
        QTest::newRow("desktop cannot be made") << "Setup.run" << "nodesktop";
    }
    void refusedTargets()
    {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        const QString outside = QFileInfo(desktop).absolutePath() + "/victim";
        QDir().mkpath(desktop);
        put(outside, "keep me");
        if (setup == "link") QVERIFY(QFile::link(outside, desktop + "/" + name));
        if (setup == "folder") {
            QVERIFY(QDir().mkdir(desktop + "/" + name));
            put(desktop + "/" + name + "/inside", "keep me too");
        }
        if (setup == "nodesktop") qs::folders::setDesktop(outside + "/Desktop");
        server->serve("/d/" + QUrl::toPercentEncoding(name), TestHttpServer::page("payload"));
        choose({entry("d", name), entry("d", "Next.run")});

        QVERIFY(downloadAll());
        QCOMPARE(seams->messageTexts(), QStringList{kSorry});
        QVERIFY(requests().isEmpty());
        QVERIFY(gUpdatesAvail(0).Installed);
        QVERIFY(!gUpdatesAvail(1).Installed);
        QVERIFY(gDownCheckClass && !gDownCheckClass->isRunning());
        QCOMPARE(fileBytes(outside), QByteArray("keep me"));
        if (setup == "link") QVERIFY(QFileInfo(desktop + "/" + name).isSymLink());
        if (setup == "folder") QCOMPARE(fileBytes(desktop + "/" + name + "/inside"), QByteArray("keep me too"));
        if (setup.isEmpty()) QCOMPARE(entriesOf(desktop), QStringList{});
        QVERIFY(!QFileInfo::exists(QFileInfo(desktop).absolutePath() + "/.bashrc"));
    }

    // A folder that would lead the request off its path is refused too.
    void refusedFolder()
    {
        choose({entry("downloads/../../private", "Setup.run")});
        QVERIFY(downloadAll());
        QCOMPARE(seams->messageTexts(), QStringList{kError});
        QVERIFY(requests().isEmpty());
        QVERIFY(gUpdatesAvail(0).Installed);
    }

    // Folder and file reach the server segment by segment as the list gives
    // them, each encoded on its own; the desktop file bears the name as the
    // list gave it, in the desktop folder and nowhere else. What the HTTP
    // layer would send changed is refused before any request.
    void addressAndName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("path");   // empty: refused
        QTest::newRow("blank and hash") << "Down loads/linux" << "Setup 1#.run" << QByteArray("/Down%20loads/linux/Setup%201%23.run");
        QTest::newRow("name beginning with a colon") << "d" << ":x.run" << QByteArray("/d/%3Ax.run");
        QTest::newRow("name that is a colon and a letter") << "d" << ":x" << QByteArray("/d/%3Ax");
        QTest::newRow("no folder") << "" << "z.run" << QByteArray("/z.run");
        QTest::newRow("empty segment") << "p//q" << "z.run" << QByteArray("/p//q/z.run");
        QTest::newRow("trailing slash") << "p/" << "z.run" << QByteArray("/p/z.run");
        QTest::newRow("leading slash") << "/p" << "z.run" << QByteArray("/p/z.run");
        QTest::newRow("slashes around folder") << "/p/" << "z.run" << QByteArray("/p/z.run");
        QTest::newRow("slashes around an empty segment") << "/p//q/" << "z.run" << QByteArray("/p//q/z.run");
        QTest::newRow("dot-led segment") << "p/.ab/r" << "z.run" << QByteArray("/p/.ab/r/z.run");
        QTest::newRow("two-character dot segment") << "p/q/.a/r" << "z.run" << QByteArray();
        QTest::newRow("two leading slashes") << "//p" << "z.run" << QByteArray();
    }
    void addressAndName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QByteArray, path);
        // Nothing may land in the working folder either, not even in a
        // folder there named as Qt names its resources.
        const QString work = qs::test::tempDir() + "/work-" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(work + "/:"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        if (!path.isEmpty()) server->serve(path, TestHttpServer::page("the installer"));
        else server->serve("/p/q//r/z.run", TestHttpServer::page("another file"));
        choose({entry(folder, name)});
        QVERIFY(downloadAll());

        QCOMPARE(entriesOf(work), QStringList{":"});
        QCOMPARE(entriesOf(work + "/:"), QStringList{});
        if (path.isEmpty()) {
            QCOMPARE(seams->messageTexts(), QStringList{kError});
            QVERIFY(requests().isEmpty());
            QVERIFY(gUpdatesAvail(0).Installed);
            QCOMPARE(entriesOf(desktop), QStringList{});
            return;
        }
        QCOMPARE(requests(), QList<QByteArray>{"GET " + path + " HTTP/1.1"});
        QCOMPARE(entriesOf(desktop), QStringList{name});
        QCOMPARE(fileBytes(desktop + "/" + name), QByteArray("the installer"));
        QCOMPARE(seams->messageTexts(),
                 QStringList{"The update installer has been saved on your desktop as\r\n" + desktop + "/" + name});
    }

    // A reply that is no whole installer is saved nowhere: the earlier copy
    // stays as it was and no temporary file is left.
    void repliesThatAreNoInstaller_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::addColumn<bool>("told");
        QTest::newRow("404 with a body") << TestHttpServer::page("<html>Not here</html>", 404) << true;
        QTest::newRow("500 with a body") << TestHttpServer::page("<html>Oops</html>", 500) << true;
        QTest::newRow("empty body") << TestHttpServer::page("") << true;
        QTest::newRow("no content") << TestHttpServer::page("", 204) << true;
        TestHttpServer::Reply shortBody = TestHttpServer::page(installer(50000, 's'));
        shortBody.behaviour = Behaviour::WrongLength;
        QTest::newRow("short body") << shortBody << true;
        TestHttpServer::Reply slow = TestHttpServer::page(installer(400000, 'c'));
        slow.behaviour = Behaviour::Trickle;
        slow.trickleBytes = 4000;
        slow.trickleMs = 10;
        QTest::newRow("cancelled mid-way") << slow << false;
    }
    void repliesThatAreNoInstaller()
    {
        QFETCH(TestHttpServer::Reply, reply);
        QFETCH(bool, told);
        QDir().mkpath(desktop);
        put(desktop + "/Setup.run", "earlier copy");
        server->serve("/d/Setup.run", reply);
        choose({entry("d", "Setup.run")});
        QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
        if (!told) {
            // Cancel in the progress window once some of it has arrived.
            QVERIFY(runUntil([] { return !openProgressWindows().isEmpty(); }));
            FTProgressWnd* w = openProgressWindows().first();
            QVERIFY(w->CancelBtn->isVisible());
            w->CancelBtn->click();
            QVERIFY(downloading());   // until the next tick
            QCOMPARE(qs::test::openFilesIn(desktop), 1);
        }
        QVERIFY(runUntil([] { return Globals::gSpecialCmd(0) == 0 && !downloading(); }));
        QCOMPARE(seams->messageTexts(), told ? QStringList{kError} : QStringList{});
        QCOMPARE(fileBytes(desktop + "/Setup.run"), QByteArray("earlier copy"));
        QCOMPARE(entriesOf(desktop), QStringList{"Setup.run"});
        QCOMPARE(qs::test::openFilesIn(desktop), 0);   // nor one without a name
        QVERIFY(openProgressWindows().isEmpty());
        QVERIFY(!gUpdatesAvail(0).Installed);
        QVERIFY(gDownCheckClass);   // kept, closed

        // Stopping again, or with no download at all, does nothing.
        QS2::PushSpecial(Globals::kSpecialEndDownload);
        QS2::CheckNulls();
        gDownCheckClass.reset();
        QS2::PushSpecial(Globals::kSpecialEndDownload);
        QS2::CheckNulls();
        QCOMPARE(entriesOf(desktop), QStringList{"Setup.run"});
    }

    // A fast download's window is brought up to date a few dozen times a
    // second at most, and ends showing everything received.
    void progressIsCoalesced()
    {
        choose({entry("d", "A.run"), entry("d", "B.run")});
        auto s = std::make_shared<VersionCheckingClass>();
        s->FileType = 1;
        s->XInstalling = 1;
        QStringList seen;
        for (int i = 1; i <= 1000; ++i) {
            seams->nowValue = seams->nowValue.addMSecs(1);
            s->Event_ReceiveProgress(qint64(i) * 1000, 1000000, "x");
            const QString line = s->MyProgressWnd->ByteStatusTxt->text();
            if (seen.isEmpty() || seen.last() != line) seen << line;
        }
        QVERIFY2(seen.size() >= 29 && seen.size() <= 33, qPrintable(QString::number(seen.size())));
        QCOMPARE(seen.last(), QStringLiteral("1,000,000 bytes / 1,000,000 total"));
        QCOMPARE(s->MyProgressWnd->ProgressTxt->text(), QStringLiteral("Downloading file 2 of 2"));
        QCOMPARE(s->MyProgressWnd->MyProgressBar->value(), s->MyProgressWnd->MyProgressBar->maximum());

        // One held back is shown when its interval is over.
        seams->nowValue = seams->nowValue.addSecs(1);
        s->Event_ReceiveProgress(1000, 2000, "x");
        seams->nowValue = seams->nowValue.addMSecs(1);
        s->Event_ReceiveProgress(1500, 2000, "x");
        QCOMPARE(s->MyProgressWnd->ByteStatusTxt->text(), QStringLiteral("1,000 bytes / 2,000 total"));
        QTRY_COMPARE(s->MyProgressWnd->ByteStatusTxt->text(), QStringLiteral("1,500 bytes / 2,000 total"));
        delete s->MyProgressWnd.data();
    }

    // As a new user would: Help > Software Updates..., Check Now; the
    // server's message, then the updates window with two entries; tick
    // both, Download Now; both installers on the desktop.
    void fromTheMenuToTheDesktop()
    {
        const QByteArray a = installer(120000, 'x'), b = installer(90000, 'y');
        const QByteArray list = "<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n"
                                + listEntry("Quellspan 64.1", "downloads/linux", "Quellspan-64.1.tar.gz")
                                + listEntry("Libraries 2027", "downloads/libraries", "Libraries-2027.zip")
                                + "</updatelist>\n<messagelist>\n<item><messagestamp>winter-1</messagestamp>"
                                  "<messageonce>true</messageonce><message>New libraries are out.</message>"
                                  "</item>\n</messagelist>\n</updateinfo>\n";
        server->serve("/VersionCheck/verfileall.txt", TestHttpServer::page(list));
        server->serve("/downloads/linux/Quellspan-64.1.tar.gz", TestHttpServer::page(a));
        server->serve("/downloads/libraries/Libraries-2027.zip", TestHttpServer::page(b));

        QStringList listed;
        seams->onModal = [&](QWidget* w) {
            if (auto* d = qobject_cast<VersionCheckWnd*>(w)) {
                d->CheckNowBtn->click();
            } else if (auto* u = qobject_cast<UpdatesAvailWnd*>(w)) {
                for (int r = 0; r < 2; ++r) listed << u->UpdatesListBox->item(r, 2)->text();
                u->setTicked(0, true);
                u->setTicked(1, true);
                u->InstallBtn->click();
            } else {
                w->close();
            }
        };
        QVERIFY(App::_UpdatesItem_Action());
        QVERIFY(runUntil([&] { return QFileInfo::exists(desktop + "/Libraries-2027.zip") && !downloading()
                                      && Globals::gSpecialCmd(0) == 0; }));

        QCOMPARE(listed, (QStringList{"Quellspan 64.1", "Libraries 2027"}));
        QCOMPARE(fileBytes(desktop + "/Quellspan-64.1.tar.gz"), a);
        QCOMPARE(fileBytes(desktop + "/Libraries-2027.zip"), b);
        const QStringList texts = seams->messageTexts();
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[0].startsWith("New libraries are out."));
        QVERIFY(texts[1].endsWith(desktop + "/Quellspan-64.1.tar.gz"));
        QVERIFY(texts[2].endsWith(desktop + "/Libraries-2027.zip"));
        QCOMPARE(requests().size(), 3);
        QVERIFY(!gShowAllUpdateResults);
        QVERIFY(!gUpdatesAvailWnd || qs::isWindowClosed(gUpdatesAvailWnd.data()));
    }

    // The same through the windows, from Help > Software Updates... to the
    // desktop: a name that Qt would take for a resource path is saved in the
    // desktop folder, a folder written with slashes at its ends is fetched
    // from that folder, an empty reply is an error that keeps the earlier
    // copy, and a name ending in a dot or a blank is refused before any
    // request, whatever it ends in before that.
    void throughTheWindows_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");   // "saved", "error" or "refused"
        QTest::newRow("name beginning with a colon") << QByteArray("downloads") << QByteArray(":x.run")
                                                     << installer(80000, 'k') << "saved";
        QTest::newRow("slashes around folder") << QByteArray("/downloads/") << QByteArray("Setup.run")
                                               << installer(60000, 's') << "saved";
        QTest::newRow("folder with a leading slash") << QByteArray("/downloads") << QByteArray("Setup.run")
                                                     << installer(50000, 't') << "saved";
        QTest::newRow("empty installer") << QByteArray("downloads") << QByteArray("Setup.run") << QByteArray()
                                         << "error";
        QTest::newRow("launcher and a dot") << QByteArray("downloads") << QByteArray("x.desktop.")
                                            << QByteArray("[Desktop Entry]\nExec=true\n") << "refused";
        QTest::newRow("launcher and a blank") << QByteArray("downloads") << QByteArray("x.desktop ")
                                              << QByteArray("[Desktop Entry]\nExec=true\n") << "refused";
        QTest::newRow("older launcher and a dot") << QByteArray("downloads") << QByteArray("x.kdelnk.")
                                                  << QByteArray("[KDE Desktop Entry]\nExec=true\n") << "refused";
    }
    void throughTheWindows()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        const QString file = QString::fromUtf8(name);
        const QString work = qs::test::tempDir() + "/windows-" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(work + "/:"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QDir().mkpath(desktop);
        if (outcome == "error") put(desktop + "/" + file, "earlier copy");

        const QByteArray list = "<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n"
                                + listEntry("Quellspan 64.1", folder, name) + "</updatelist>\n</updateinfo>\n";
        const QByteArray path = "/downloads/" + QUrl::toPercentEncoding(file);
        server->serve("/VersionCheck/verfileall.txt", TestHttpServer::page(list));
        server->serve(path, TestHttpServer::page(body));
        bool offered = false;
        seams->onModal = [&](QWidget* w) {
            if (auto* d = qobject_cast<VersionCheckWnd*>(w)) {
                d->CheckNowBtn->click();
            } else if (auto* u = qobject_cast<UpdatesAvailWnd*>(w)) {
                offered = u->UpdatesListBox->rowCount() == 1;
                u->setTicked(0, true);
                u->InstallBtn->click();
            } else {
                w->close();
            }
        };
        QVERIFY(App::_UpdatesItem_Action());
        QVERIFY(runUntil([&] { return seams->messages.size() == 1 && !downloading() && Globals::gSpecialCmd(0) == 0; }));

        QVERIFY(offered);
        QCOMPARE(entriesOf(work), QStringList{":"});
        QCOMPARE(entriesOf(work + "/:"), QStringList{});
        QVERIFY(openProgressWindows().isEmpty());
        if (outcome == "refused") {
            QCOMPARE(requests(), QList<QByteArray>{"GET " + kListPath + " HTTP/1.1"});
            QCOMPARE(entriesOf(desktop), QStringList{});
            QCOMPARE(seams->messageTexts(), QStringList{kSorry});
            return;
        }
        QCOMPARE(requests(), (QList<QByteArray>{"GET " + kListPath + " HTTP/1.1", "GET " + path + " HTTP/1.1"}));
        QCOMPARE(entriesOf(desktop), QStringList{file});
        if (outcome == "saved") {
            QCOMPARE(fileBytes(desktop + "/" + file), body);
            QCOMPARE(seams->messageTexts(),
                     QStringList{"The update installer has been saved on your desktop as\r\n" + desktop + "/" + file});
        } else {
            QCOMPARE(fileBytes(desktop + "/" + file), QByteArray("earlier copy"));
            QCOMPARE(seams->messageTexts(), QStringList{kError});
        }
    }
};

QS_UPDATES_TEST_MAIN(TstDownload)
#include "tst_download.moc"
