// The updates windows as the user meets them, from Help > Software
// Updates... against the test server: what one press of Download Now starts,
// and which check's answer the updates window shows when checks overlap.
#include <QtTest>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>
#include "library/globals.h"
#include "platform/folders.h"
#include "platform/windowref.h"
#include "shell/app.h"
#include "support/filefixture.h"
#include "support/testhttpserver.h"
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

using namespace VersionChecking;
using qs::test::downloading;
using qs::test::gone;
using qs::test::held;
using qs::test::installer;
using qs::test::kListPath;
using qs::test::kSaved;
using qs::test::openProgressWindows;
using qs::test::TestHttpServer;

namespace {
const QString kRefused = QStringLiteral(" will not be installed because your instrument library has not been saved");

// The shared update list, each entry described as "About <file>".
QByteArray updateList(const QList<QByteArray>& files)
{
    return qs::test::updateList(files, qs::test::DescribedBy::File);
}

QStringList rowsOf(const UpdatesAvailWnd* u)
{
    QStringList out;
    for (int r = 0; r < u->UpdatesListBox->rowCount(); ++r) out << u->UpdatesListBox->item(r, 2)->text();
    return out;
}

QList<int> tickedRows(const UpdatesAvailWnd* u)
{
    QList<int> out;
    for (int r = 0; r < u->UpdatesListBox->rowCount(); ++r)
        if (u->isTicked(r)) out << r;
    return out;
}
} // namespace

class TstUpdatesWindows : public QObject, public qs::test::UpdatesFixture {
    Q_OBJECT
    // Every download's progress window seen open, and every updates window shown with
    // the titles of its rows.
    QList<QPointer<FTProgressWnd>> progressWindowsSeen;
    QList<QStringList> listsShown;
    // What the user does in each updates window, by the order they come in;
    // the last one serves every later window. It must end the window.
    QList<std::function<void(UpdatesAvailWnd*)>> onUpdates;

    // Notes the downloads' progress windows as runUntil goes.
    void eachTurn() override
    {
        for (FTProgressWnd* w : openProgressWindows())
            if (w->ProgressTxt->text().startsWith(QLatin1String("Downloading")) && !progressWindowsSeen.contains(w))
                progressWindowsSeen << w;
    }
    void scriptModals()
    {
        seams->onModal = [this](QWidget* w) {
            if (auto* d = qobject_cast<VersionCheckWnd*>(w)) {
                d->CheckNowBtn->click();
            } else if (auto* u = qobject_cast<UpdatesAvailWnd*>(w)) {
                u->show();
                listsShown << rowsOf(u);
                QVERIFY(!onUpdates.isEmpty());
                const auto act = onUpdates[std::min<qsizetype>(listsShown.size(), onUpdates.size()) - 1];
                act(u);
            } else {
                w->close();
            }
        };
    }
    // Cancel, and the tick that ends the window.
    void cancel(UpdatesAvailWnd* u)
    {
        QPointer<UpdatesAvailWnd> p(u);
        u->CancelBtn->click();
        QVERIFY(runUntil([&] { return gone(p); }));
    }

private slots:
    void init()
    {
        setUp();
        progressWindowsSeen.clear();
        listsShown.clear();
        onUpdates.clear();
        scriptModals();
    }
    void cleanup()
    {
        tearDown();
        onUpdates.clear();
        Globals::gSpecialCmd(0) = 0;
    }

    // Download Now pressed twice before the tick that ends the window,
    // however the presses come: the first hands the choice over, and the
    // window starts nothing more. One request, one progress window, one
    // message at the end. With unsaved changes the one ticked row is refused
    // once, as before, and nothing is fetched.
    void downloadNowPressedTwice_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("fetched");
        QTest::newRow("double click") << QStringList{"double click"} << false << 1;
        QTest::newRow("Return twice") << QStringList{"Return", "Return"} << false << 1;
        QTest::newRow("click, then Return") << QStringList{"click", "Return"} << false << 1;
        QTest::newRow("Cancel, then Download Now") << QStringList{"Cancel", "click"} << false << 0;
        QTest::newRow("unsaved library, double click") << QStringList{"double click"} << true << 0;
    }
    void downloadNowPressedTwice()
    {
        QFETCH(QStringList, presses);
        QFETCH(bool, dirty);
        QFETCH(int, fetched);
        const QByteArray a = installer(60000, 'a');
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run"})));
        // Held until both presses have had their ticks.
        server->serve("/d/A.run", held(a, 1000));
        onUpdates = {[&](UpdatesAvailWnd* u) {
            QPointer<UpdatesAvailWnd> p(u);
            u->setTicked(0, true);
            Globals::gDirty = dirty;
            for (const QString& press : presses) {
                if (press == "Return") QTest::keyClick(u, Qt::Key_Return);
                else if (press == "click") QTest::mouseClick(u->InstallBtn, Qt::LeftButton);
                else if (press == "Cancel") QTest::mouseClick(u->CancelBtn, Qt::LeftButton);
                // Through the window system, which makes the second press a
                // double click.
                else QTest::mouseDClick(u->windowHandle(), Qt::LeftButton, {}, u->InstallBtn->geometry().center());
            }
            QVERIFY(runUntil([&] { return gone(p); }));
        }};
        checkNow();
        QVERIFY(runUntil([&] { return !listsShown.isEmpty() && Globals::gSpecialCmd(0) == 0; }));
        settle(300);   // every tick the presses asked for
        server->release("/d/A.run");
        server->release("/d/A.run");
        QVERIFY(runUntil([] { return !downloading() && Globals::gSpecialCmd(0) == 0; }));
        settle(300);

        QCOMPARE(listsShown, QList<QStringList>{{"Title of A.run"}});
        QCOMPARE(requestsFor("/d/A.run"), fetched);
        QCOMPARE(int(progressWindowsSeen.size()), fetched);
        if (dirty) {
            QCOMPARE(seams->messageTexts(), QStringList{"\"Title of A.run\"" + kRefused});
            QCOMPARE(qs::test::entriesOf(desktop), QStringList{});
        } else if (fetched) {
            QCOMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/A.run"});
            QCOMPARE(qs::test::fileBytes(desktop + "/A.run"), a);
        } else {
            QCOMPARE(seams->messageTexts(), QStringList{});
        }
        QVERIFY(openProgressWindows().isEmpty());
    }

    // A check whose reply the server holds back, then Check Now with a
    // newer list that arrives at once; the user ticks it; then the earlier
    // reply comes. The window keeps the newer list and the ticks, and
    // Download Now fetches what was ticked there. The earlier check ends
    // when the newer one is sent: its window closes with it.
    void earlierReplyAfterANewerCheck_data()
    {
        QTest::addColumn<bool>("startUp");   // the earlier check is the automatic one at start-up
        QTest::newRow("Check Now twice") << false;
        QTest::newRow("the start-up check, then Check Now") << true;
    }
    void earlierReplyAfterANewerCheck()
    {
        QFETCH(bool, startUp);
        server->serve(kListPath, held(updateList({"Old.run"}), 0));
        server->serve("/d/Old.run", TestHttpServer::page("old"));
        server->serve("/d/New2.run", TestHttpServer::page("new"));
        if (startUp) {
            gUpdateFrequency = 2;
            gLastUpdateCheckDate = -1;
            QS2::PushSpecial(Globals::kSpecialCheckForUpdate);
        } else {
            checkNow();
        }
        QVERIFY(runUntil([&] { return requestsFor(kListPath) == 1; }));
        QCOMPARE(openProgressWindows().size(), 1);

        QList<int> ticksAfter;
        bool stayed = false;
        int checkingWindows = -1;
        onUpdates = {
            [&](UpdatesAvailWnd* u) {
                QPointer<UpdatesAvailWnd> p(u);
                checkingWindows = int(openProgressWindows().size());
                u->setTicked(1, true);
                server->release(kListPath);   // to a request that may have ended
                settle(500);
                stayed = !gone(p);
                if (!stayed) return;
                ticksAfter = tickedRows(u);
                u->InstallBtn->click();
                QVERIFY(runUntil([&] { return gone(p); }));
            },
            [&](UpdatesAvailWnd* u) { cancel(u); },
        };
        server->serve(kListPath, TestHttpServer::page(updateList({"New1.run", "New2.run"})));
        checkNow();
        QVERIFY(runUntil([&] { return !listsShown.isEmpty() && !downloading() && Globals::gSpecialCmd(0) == 0; }));
        settle(300);

        QCOMPARE(requestsFor(kListPath), 2);
        QCOMPARE(checkingWindows, 0);   // the earlier check's window went with it
        QVERIFY(stayed);
        QCOMPARE(listsShown, (QList<QStringList>{{"Title of New1.run", "Title of New2.run"}}));
        QCOMPARE(ticksAfter, QList<int>{1});
        QCOMPARE(requestsFor("/d/Old.run"), 0);
        QCOMPARE(requestsFor("/d/New2.run"), 1);
        QCOMPARE(seams->messageTexts(), QStringList{kSaved + desktop + "/New2.run"});
        QVERIFY(openProgressWindows().isEmpty());
    }

    // The updates window of one check is up, with its refusal box, when the
    // list of a check sent after it arrives and replaces the window: the box
    // belongs to the window and goes with it, and the press that opened it
    // asks nothing more. The newer list is left whole and shown in a window
    // of its own, and nothing the old window asked for reaches it.
    void refusalBoxGoesWithItsWindow()
    {
        server->serve(kListPath, TestHttpServer::page(updateList({"A.run", "B.run"})));
        checkNow();
        // The first list is read; its window is yet to come when the user
        // checks again.
        QTRY_VERIFY_WITH_TIMEOUT(Globals::gSpecialCmd(0) == 1 && openProgressWindows().isEmpty(), 10000);
        server->serve(kListPath, held(updateList({"C.run"}), 0));
        checkNow();
        QTRY_COMPARE_WITH_TIMEOUT(requestsFor(kListPath), 2, 10000);

        QWidget* first = nullptr;
        onUpdates = {
            [&](UpdatesAvailWnd* u) {
                first = u;
                QPointer<UpdatesAvailWnd> p(u);
                Globals::gDirty = true;
                seams->onMessage = [&, once = true](const qs::MessageSpec&) mutable {
                    if (!std::exchange(once, false)) return;
                    // The newer list arrives while the box is up, and the
                    // window is deleted before the box's answer.
                    server->release(kListPath);
                    QVERIFY(runUntil([&] {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        return !p && listsShown.size() == 2;
                    }));
                };
                u->setTicked(0, true);
                u->setTicked(1, true);
                u->InstallBtn->click();
                if (!gone(p)) cancel(u);
            },
            [&](UpdatesAvailWnd* u) { cancel(u); },
        };
        QVERIFY(runUntil([&] { return listsShown.size() == 2 && Globals::gSpecialCmd(0) == 0; }));
        settle(300);

        QCOMPARE(listsShown, (QList<QStringList>{{"Title of A.run", "Title of B.run"}, {"Title of C.run"}}));
        // One box, for the first ticked row, over its window; it ended with
        // that window, and the second ticked row was not asked about.
        QCOMPARE(seams->messageTexts(), QStringList{"\"Title of A.run\"" + kRefused});
        QVERIFY(first);
        QCOMPARE(quintptr(seams->messages[0].owner), quintptr(first));   // gone by now: compared, never read
        QCOMPARE(seams->endedWithOwner, std::vector<bool>{true});
        QCOMPARE(gUpdatesAvail.ubound(), Integer(0));
        QCOMPARE(gUpdatesAvail(0).WebFilename, QStringLiteral("C.run"));
        QVERIFY(!downloading());
        QCOMPARE(requestsFor("/d/A.run") + requestsFor("/d/B.run") + requestsFor("/d/C.run"), 0);
    }
};

QS_UPDATES_TEST_MAIN(TstUpdatesWindows)
#include "tst_updateswindows.moc"
