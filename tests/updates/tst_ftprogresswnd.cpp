#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include "library/globals.h"
#include "platform/windowref.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/ftprogresswnd.h"
#include "updates/progresstext.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"

using namespace VersionChecking;

class TstFTProgressWnd : public QObject {
    Q_OBJECT
    std::unique_ptr<qs::test::ScriptedSeams> seams;

    // A download socket for entry `index` of `count` chosen updates.
    static std::shared_ptr<VersionCheckingClass> download(Integer index, Integer count)
    {
        gUpdatesAvail.redim(count - 1);
        auto s = std::make_shared<VersionCheckingClass>();
        s->FileType = 1;
        s->XInstalling = index;
        return s;
    }

private slots:
    void init()
    {
        qs::test::resetModel();
        resetToInitialValues();
        seams = std::make_unique<qs::test::ScriptedSeams>();
        gDownCheckClass.reset();
    }
    void cleanup() { seams.reset(); }

    void layout()
    {
        FTProgressWnd w;
        QVERIFY(w.isVisible());
        QCOMPARE(w.size(), QSize(434, 214));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QStringLiteral("Untitled"));
        // Buttons get their final height: 20 pixels, 2 lower.
        const QList<QPair<QWidget*, QRect>> places = {
            {w.MyProgressBar, {20, 27, 394, 21}}, {w.ProgressTxt, {20, 60, 394, 20}},
            {w.CancelBtn, {161, 164, 112, 20}},   {w.ByteStatusTxt, {20, 92, 394, 24}},
            {w.TimeStatusTxt, {20, 122, 394, 24}}};
        for (const auto& [control, rect] : places) QCOMPARE(control->geometry(), rect);
        QCOMPARE(w.ProgressTxt->text(), QStringLiteral("Downloading..."));
        QCOMPARE(w.CancelBtn->text(), QStringLiteral("Cancel"));
        QCOMPARE(w.MyProgressBar->maximum(), 100);
        QCOMPARE(w.MyProgressBar->value(), 0);
        QVERIFY(w.ByteStatusTxt->font().pointSizeF() < w.ProgressTxt->font().pointSizeF());
        QCOMPARE(w.StartTime, FTProgressWnd::secondsOf(seams->nowValue));
        if (qEnvironmentVariableIsSet("QS_SAVE_PICTURES")) w.grab().save(QStringLiteral("ftprogresswnd.png"));
    }

    void byteLine_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << qint64(100000) << qint64(1000000) << "100,000 bytes / 1,000,000 total";
        QTest::newRow("nothing announced") << qint64(512) << qint64(0) << "512 bytes / 0 total";
        QTest::newRow("beyond nine digits") << qint64(12345678901) << qint64(12345678901) << "12,345,678,901 bytes / 12,345,678,901 total";
    }
    void byteLine()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(byteStatusText(received, total), text);
    }

    void timeLine_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("125.4 s left") << 10.0 << qint64(100) << qint64(1354) << "2:05 time remaining";
        QTest::newRow("under a minute") << 1.0 << qint64(1) << qint64(10) << "0:09 time remaining";
        QTest::newRow("nothing received") << 10.0 << qint64(0) << qint64(1000) << "";
        QTest::newRow("nothing elapsed") << 0.0 << qint64(10) << qint64(1000) << "";
        QTest::newRow("all received") << 10.0 << qint64(1000) << qint64(1000) << "";
        QTest::newRow("more than the total") << 10.0 << qint64(2000) << qint64(1000) << "";
        QTest::newRow("no total") << 10.0 << qint64(500) << qint64(0) << "";
        QTest::newRow("beyond 32-bit seconds") << 1e6 << qint64(1) << qint64(1000000) << "35791394:07 time remaining";
    }
    void timeLine()
    {
        QFETCH(double, elapsed);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(timeRemainingText(elapsed, received, total), text);
    }

    void firstProgressOpensTheWindow()
    {
        auto s = download(0, 2);
        s->Event_ReceiveProgress(250, 1000, "x");
        QVERIFY(s->MyProgressWnd);
        FTProgressWnd* w = s->MyProgressWnd;
        QVERIFY(w->isVisible());
        QCOMPARE(w->ProgressTxt->text(), QStringLiteral("Downloading file 1 of 2"));
        QCOMPARE(w->MyProgressBar->maximum(), 1000);
        QCOMPARE(w->MyProgressBar->value(), 250);
        QCOMPARE(w->ByteStatusTxt->text(), QStringLiteral("250 bytes / 1,000 total"));
        QCOMPARE(w->TimeStatusTxt->text(), QString());   // nothing elapsed yet

        // Ten seconds later, half received: ten more to go.
        seams->nowValue = seams->nowValue.addSecs(10);
        s->Event_ReceiveProgress(500, 1000, "x");
        QCOMPARE(s->MyProgressWnd.data(), w);
        QCOMPARE(w->TimeStatusTxt->text(), QStringLiteral("0:10 time remaining"));
        delete w;
    }

    // The window is up from the request on, with a busy bar and no byte or
    // time line; the estimate still measures from the first piece, so a
    // slow first byte does not make it too long.
    void windowFromTheRequest()
    {
        auto s = download(1, 3);
        s->showRequestSent();
        FTProgressWnd* w = s->MyProgressWnd;
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->ProgressTxt->text(), QStringLiteral("Downloading file 2 of 3"));
        QCOMPARE(w->MyProgressBar->maximum(), 0);
        QCOMPARE(w->ByteStatusTxt->text(), QString());
        QVERIFY(w->CancelBtn->isVisible());
        seams->nowValue = seams->nowValue.addSecs(20);
        s->Event_ReceiveProgress(250, 1000, "x");
        QCOMPARE(s->MyProgressWnd.data(), w);
        QCOMPARE(w->TimeStatusTxt->text(), QString());
        seams->nowValue = seams->nowValue.addSecs(10);
        s->Event_ReceiveProgress(500, 1000, "x");
        QCOMPARE(w->TimeStatusTxt->text(), QStringLiteral("0:10 time remaining"));

        // The update list's socket and a silent one get no window.
        auto list = std::make_shared<VersionCheckingClass>();
        list->showRequestSent();
        auto silent = download(0, 1);
        silent->Silent = true;
        silent->showRequestSent();
        QVERIFY(!list->MyProgressWnd && !silent->MyProgressWnd);
        delete w;
    }

    void progressCases_data()
    {
        QTest::addColumn<Integer>("index");
        QTest::addColumn<Integer>("count");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("third of three") << Integer(2) << Integer(3) << qint64(10) << qint64(100) << "Downloading file 3 of 3" << 100 << 10;
        QTest::newRow("no size announced: busy") << Integer(0) << Integer(1) << qint64(10) << qint64(0) << "Downloading file 1 of 1" << 0 << 0;
        QTest::newRow("more than announced") << Integer(0) << Integer(1) << qint64(200) << qint64(100) << "Downloading file 1 of 1" << 100 << 100;
        QTest::newRow("beyond the bar's range") << Integer(0) << Integer(1) << qint64(3) << qint64(8000000000) << "Downloading file 1 of 1" << 2000000000 << 0;
        QTest::newRow("far into a file beyond the bar's range") << Integer(0) << Integer(1) << qint64(7000000000) << qint64(8000000000) << "Downloading file 1 of 1" << 2000000000 << 1750000000;
    }
    void progressCases()
    {
        QFETCH(Integer, index);
        QFETCH(Integer, count);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, line);
        QFETCH(int, maximum);
        QFETCH(int, value);
        auto s = download(index, count);
        s->Event_ReceiveProgress(received, total, "x");
        QCOMPARE(s->MyProgressWnd->ProgressTxt->text(), line);
        QCOMPARE(s->MyProgressWnd->MyProgressBar->maximum(), maximum);
        QCOMPARE(s->MyProgressWnd->MyProgressBar->value(), value);
        delete s->MyProgressWnd.data();
    }

    void silentOrListSocketsShowNoProgress()
    {
        auto s = download(0, 1);
        s->Silent = true;
        s->Event_ReceiveProgress(10, 100, "x");
        QVERIFY(!s->MyProgressWnd);

        auto list = std::make_shared<VersionCheckingClass>();
        auto* w = new FTProgressWnd;
        w->ProgressTxt->setText(QStringLiteral("Checking for updates..."));
        list->MyProgressWnd = w;
        list->Event_ReceiveProgress(10, 100, "x");
        QCOMPARE(w->ProgressTxt->text(), QStringLiteral("Checking for updates..."));
        QCOMPARE(w->ByteStatusTxt->text(), QString());
        delete w;
    }

    // Cancel asks for the end of the window's own download; the command
    // closes the window, not the button. A window with no download (the
    // update check's) asks for nothing.
    void cancel()
    {
        FTProgressWnd w;
        gDownCheckClass = download(0, 1);
        w.CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(0));
        QVERIFY(w.isVisible());

        auto s = download(0, 1);
        gDownCheckClass = s;
        s->Event_ReceiveProgress(10, 100, "x");
        QPointer<FTProgressWnd> own = s->MyProgressWnd.data();
        QTest::keyClick(own, Qt::Key_Escape);
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));
        QCOMPARE(Globals::gSpecialCmd(1), Globals::kSpecialEndDownload);
        QVERIFY(own->isVisible());
        EndDownload();
        QVERIFY(qs::isWindowClosed(own));

        // Hidden, as during the check, Escape does nothing.
        w.CancelBtn->hide();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));
    }

    // Two downloads with a window each: Cancel in the older one's window
    // closes that window alone, whichever download is the current one. Once
    // asked, that window asks nothing more, and a 730 nobody asked for ends
    // nothing: the current download's window stays.
    void cancelInAnOlderWindow()
    {
        auto older = download(0, 1);
        older->Event_ReceiveProgress(10, 100, "x");
        auto newer = download(0, 1);
        newer->Event_ReceiveProgress(20, 100, "x");
        gDownCheckClass = newer;
        QPointer<FTProgressWnd> olderWnd = older->MyProgressWnd.data(), newerWnd = newer->MyProgressWnd.data();
        olderWnd->CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));
        QS2::FNPopSpecial();
        EndDownload();
        QVERIFY(qs::isWindowClosed(olderWnd));
        QVERIFY(!qs::isWindowClosed(newerWnd));
        // A press that reaches the closed window before it is deleted.
        olderWnd->CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(0));
        EndDownload();
        QVERIFY(!qs::isWindowClosed(newerWnd));
        delete newerWnd.data();
    }

    // A press that the full queue dropped has asked for nothing: the
    // download goes on, and pressing again posts again.
    void cancelWithTheQueueFull()
    {
        auto s = download(0, 1);
        gDownCheckClass = s;
        s->Event_ReceiveProgress(10, 100, "x");
        QPointer<FTProgressWnd> w = s->MyProgressWnd.data();
        for (int i = 0; i < 10; ++i) QS2::PushSpecial(Globals::kSpecialSplashDone);
        w->CancelBtn->click();
        for (int i = 0; i < 10; ++i) QCOMPARE(QS2::FNPopSpecial(), Globals::kSpecialSplashDone);
        QCOMPARE(Globals::gSpecialCmd(0), Integer(0));
        w->CancelBtn->click();
        QCOMPARE(Globals::gSpecialCmd(0), Integer(1));
        QCOMPARE(QS2::FNPopSpecial(), Globals::kSpecialEndDownload);
        EndDownload();
        QVERIFY(qs::isWindowClosed(w));
    }

    // The window has no title bar to drag it by: a later download's window
    // does not lie over an earlier one's, so every Cancel can be clicked.
    void eachCancelStaysInSight()
    {
        QList<std::shared_ptr<VersionCheckingClass>> sockets;
        QList<QPointer<FTProgressWnd>> windows;
        for (int i = 0; i < 2; ++i) {
            sockets << download(0, 1);
            sockets.last()->Event_ReceiveProgress(10, 100, "x");
            windows << sockets.last()->MyProgressWnd.data();
            QVERIFY(windows.last());
        }
        const QRect avail = windows[0]->screen()->availableGeometry();
        for (const auto& w : windows) QVERIFY(avail.contains(w->frameGeometry()));
        QVERIFY(!windows[0]->frameGeometry().intersects(windows[1]->frameGeometry()));
        // A window alone is still centred.
        QCOMPARE(windows[0]->frameGeometry().center().x(), avail.center().x());
        for (const auto& w : windows) delete w.data();
    }

    // The window is brought to the front once, when it first shows, and
    // then under a modal window that is up; later pieces leave it where it
    // is.
    void broughtToTheFrontOnce()
    {
        QWidget modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QCOMPARE(QApplication::activeModalWidget(), &modal);
        struct Order : QObject {
            QStringList events;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::ZOrderChange || e->type() == QEvent::Show)
                    events << o->objectName() + (e->type() == QEvent::Show ? " shown" : " raised");
                return false;
            }
        } order;
        modal.setObjectName("modal");
        modal.installEventFilter(&order);
        auto s = download(0, 1);
        s->Event_ReceiveProgress(10, 100, "x");
        FTProgressWnd* w = s->MyProgressWnd;
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(order.events, QStringList{"modal raised"});
        w->setObjectName("progress");
        w->installEventFilter(&order);
        for (int i = 2; i <= 5; ++i) {
            seams->nowValue = seams->nowValue.addSecs(1);
            s->Event_ReceiveProgress(10 * i, 100, "x");
        }
        QCOMPARE(w->ByteStatusTxt->text(), QStringLiteral("50 bytes / 100 total"));
        QCOMPARE(order.events, QStringList{"modal raised"});
        delete w;
    }

    // The window system keeps a window over its owner only when told whose
    // it is, and on X11 Qt tells it only for dialog and tool windows: a plain
    // window of the main window's went under it at the first click there,
    // and its Cancel with it.
    void keptOverTheMainWindow()
    {
        QWidget owner;
        owner.show();
        auto* w = new FTProgressWnd(&owner);
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->transientParent(), owner.windowHandle());
        const Qt::WindowType type = w->windowHandle()->type();
        QVERIFY2(type == Qt::Dialog || type == Qt::Tool, qPrintable(QString::number(int(type), 16)));
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        delete w;
    }

    void programCloses()
    {
        auto* w = new FTProgressWnd;
        QPointer<FTProgressWnd> p(w);
        QVERIFY(w->close());
        QVERIFY(qs::isWindowClosed(w));
        QTRY_VERIFY(!p);
    }
};

QS_TEST_MAIN(TstFTProgressWnd)
#include "tst_ftprogresswnd.moc"
