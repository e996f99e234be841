/*
 * Checks the special command queue: codes go in with PushSpecial, and CheckNulls, called directly
 * or through a TVTimer tick, takes one out and runs the action bound to it. gSpecialCmd(0) is read
 * as the number of codes waiting. Actions note their code in ran, which the tests compare with the
 * expected order. Bindings outlast a test, so init clears them before each one.
 */
#include <QtTest>
#include <QEventLoop>
#include <QMessageBox>
#include <vector>
#include "library/globals.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"

using namespace Globals;

namespace {
// The codes with an action; each test binds what it needs.
const Integer kCodes[] = {kSpecialCheckForUpdate, kSpecialShowMessages, kSpecialShowUpdates,
                          kSpecialCloseUpdates, kSpecialDownloadUpdate, kSpecialEndDownload};
}

class TstCommandQueue : public QObject {
    Q_OBJECT
    std::vector<Integer> ran;

    void bindRecorders()
    {
        for (Integer c : kCodes) QS2::SetSpecialAction(c, [this, c] { ran.push_back(c); });
    }

private slots:
    void init()
    {
        qs::test::resetModel();
        ran.clear();
        // An empty function replaces whatever was bound: an action left from an earlier test may
        // refer to locals that are gone.
        for (Integer c : kCodes) QS2::SetSpecialAction(c, {});
    }

    void popOfEmptyQueueIsZero()
    {
        // Zero means the queue is empty, so it cannot serve as a command code.
        QCOMPARE(QS2::FNPopSpecial(), Integer(0));
        QS2::CheckNulls();
        QCOMPARE(gSpecialCmd(0), Integer(0));
    }

    void eleventhPushIsDropped()
    {
        // Pushes 101 to 111. Ten fit, so 111 is lost without an error and the pops give 101 to
        // 110, then 0.
        for (Integer i = 1; i <= 11; ++i) QS2::PushSpecial(100 + i);
        QCOMPARE(gSpecialCmd(0), Integer(10));
        for (Integer i = 1; i <= 10; ++i) QCOMPARE(QS2::FNPopSpecial(), 100 + i);
        QCOMPARE(QS2::FNPopSpecial(), Integer(0));
        // Room again after popping.
        QS2::PushSpecial(7);
        QCOMPARE(QS2::FNPopSpecial(), Integer(7));
    }

    void oneCommandPerTickOldestFirst()
    {
        bindRecorders();
        QS2::PushSpecial(kSpecialDownloadUpdate);
        QS2::PushSpecial(5);                          // no action: consumed, nothing else
        QS2::PushSpecial(kSpecialCloseUpdates);
        QS2::PushSpecial(kSpecialSplashDone);         // no action either
        QS2::PushSpecial(kSpecialEndDownload);
        TVTimer timer;
        std::vector<std::vector<Integer>> perTick;
        // The timer is never started; each direct call stands for one tick. Five commands and six
        // ticks: the last row must be empty, which shows that nothing ran twice or late.
        for (int tick = 0; tick < 6; ++tick) {
            ran.clear();
            timer.Event_Action();
            // Lets anything the action posted to the event loop run within the same tick, so that
            // it counts in the right row.
            QCoreApplication::processEvents();
            perTick.push_back(ran);
        }
        const std::vector<std::vector<Integer>> expected = {
            {kSpecialDownloadUpdate}, {}, {kSpecialCloseUpdates}, {}, {kSpecialEndDownload}, {}};
        QCOMPARE(perTick, expected);
    }

    void commandPostedByAnActionRunsAtALaterTick()
    {
        QS2::SetSpecialAction(kSpecialShowMessages, [this] {
            ran.push_back(kSpecialShowMessages);
            // kSpecialCloseUpdates is already waiting at this point, so the new code lines up
            // behind it and runs third, not second.
            QS2::PushSpecial(kSpecialShowUpdates);
        });
        QS2::SetSpecialAction(kSpecialShowUpdates, [this] { ran.push_back(kSpecialShowUpdates); });
        QS2::SetSpecialAction(kSpecialCloseUpdates, [this] { ran.push_back(kSpecialCloseUpdates); });
        QS2::PushSpecial(kSpecialShowMessages);
        QS2::PushSpecial(kSpecialCloseUpdates);
        QS2::CheckNulls();
        QCOMPARE(ran, (std::vector<Integer>{kSpecialShowMessages}));
        QS2::CheckNulls();
        QS2::CheckNulls();
        QCOMPARE(ran, (std::vector<Integer>{kSpecialShowMessages, kSpecialCloseUpdates, kSpecialShowUpdates}));
    }

    void failureIsShownAndQueueGoesOn()
    {
        // Answers the error boxes, which would otherwise wait for a user, and keeps their texts.
        qs::test::ScriptedSeams s;
        QS2::SetSpecialAction(kSpecialShowMessages, [this] {
            OutOfBoundsException e(QStringLiteral("bad index"));
            e.setErrorNumber(12);
            throw e;
        });
        QS2::SetSpecialAction(kSpecialCheckForUpdate, [] { throw std::runtime_error("plain"); });
        QS2::SetSpecialAction(kSpecialCloseUpdates, [this] { ran.push_back(kSpecialCloseUpdates); });
        QS2::PushSpecial(kSpecialShowMessages);
        QS2::PushSpecial(kSpecialCheckForUpdate);
        QS2::PushSpecial(kSpecialCloseUpdates);
        QS2::CheckNulls();
        QS2::CheckNulls();
        QS2::CheckNulls();
        // The number comes from the exception: 12 as set above, 0 for a plain std::runtime_error,
        // which carries none. A failing command is used up, so the third one still gets its turn.
        QCOMPARE(s.messageTexts(), (QStringList{"CheckNulls Error#12", "CheckNulls Error#0"}));
        QCOMPARE(ran, (std::vector<Integer>{kSpecialCloseUpdates}));
        QCOMPARE(gSpecialCmd(0), Integer(0));
    }

    void onlyTheDispatchersCodesTakeAnAction()
    {
        // Code 5 may be pushed, as oneCommandPerTickOldestFirst does, but binding an action to it
        // throws.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS2::SetSpecialAction(5, [] {}));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS2::SetSpecialAction(kSpecialSplashDone, [] {}));
    }

    // The updates window opened by one command is closed by a later one, so
    // the timer must keep taking commands while a modal box waits.
    void keepsRunningWhileAModalBoxIsOpen()
    {
        bool closedFromInside = false;
        // Becomes null when the box on the action's stack is destroyed, so a late close command
        // finds no box instead of a dangling pointer.
        QPointer<QMessageBox> box;
        QS2::SetSpecialAction(kSpecialShowUpdates, [&] {
            ran.push_back(kSpecialShowUpdates);
            QMessageBox b;
            b.setText(QStringLiteral("modal"));
            box = &b;
            // Should the queue stall, the box gives up and the test fails.
            QTimer::singleShot(4000, &b, [&b] { b.done(1); });
            // Blocks in a nested event loop, with the tick that opened the box still on the stack.
            // The close command has to be taken by a further tick from inside this call.
            b.exec();
        });
        QS2::SetSpecialAction(kSpecialCloseUpdates, [&] {
            ran.push_back(kSpecialCloseUpdates);
            if (box) {
                closedFromInside = true;
                box->done(0);
            }
        });
        TVTimer timer;
        timer.setSingleShot(false);
        timer.setInterval(50);
        timer.start();
        QS2::PushSpecial(kSpecialShowUpdates);
        QS2::PushSpecial(kSpecialCloseUpdates);
        // While exec() runs, this wait cannot check its own limit; the box's 4000 ms give-up,
        // shorter than the 5000 here, is what ends a stalled run.
        QTRY_VERIFY_WITH_TIMEOUT(ran.size() == 2, 5000);
        // After a give-up the close command may still run and make the size 2, but box is null by
        // then and this stays false.
        QVERIFY(closedFromInside);
        QCOMPARE(ran, (std::vector<Integer>{kSpecialShowUpdates, kSpecialCloseUpdates}));
    }
};

QTEST_MAIN(TstCommandQueue)
#include "tst_commandqueue.moc"
