#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include "library/globals.h"
#include "platform/windowref.h"
#include "shell/prefs.h"
#include "support/testhttpserver.h"
#include "support/testsupport.h"
#include "updatelistfixture.h"
#include "updatesfixture.h"
#include "updates/commandqueue.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updatelist.h"
#include "updates/updatesavailwnd.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"
#include "updates/versioncheckwnd.h"
#include <zlib.h>

using namespace VersionChecking;
using Globals::kSpecialEndDownload;
using Globals::kSpecialShowMessages;
using qs::test::entryXml;
using qs::test::kListPath;
using qs::test::ListEntry;
using qs::test::listXml;
using qs::test::messageXml;
using qs::test::openProgressWindows;
using qs::test::TestHttpServer;
using Behaviour = TestHttpServer::Reply::Behaviour;

namespace {
// Slot 0 of gSpecialCmd holds the number of waiting commands and slots 1 to that number hold the
// commands, so the copy starts at 1. An empty queue gives an empty list.
QList<Integer> queued()
{
    QList<Integer> out;
    for (Integer i = 1; i <= Globals::gSpecialCmd(0); ++i) out << Globals::gSpecialCmd(i);
    return out;
}

// Runs every queued command, one per tick, as the timer would.
void drainQueue()
{
    // The limit of 20 ticks ends the loop even if commands keep queuing others. Nothing fails here
    // when commands are left over; the caller's own checks have to show it.
    for (int i = 0; i < 20 && Globals::gSpecialCmd(0) > 0; ++i) QS2::CheckNulls();
}

QStringList stamps() { return QStringList(gMessageStamps.raw().begin(), gMessageStamps.raw().end()); }

// A zlib stream of n blanks, made a piece at a time: a reply body far smaller
// than what it inflates to.
QByteArray deflatedBlanks(qint64 n)
{
    // Value-initialising sets zalloc, zfree and opaque to null, which makes zlib use its own
    // allocator. deflateInit reads these fields, so they must be set before the call.
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) qFatal("deflateInit");
    // One block of 1 MiB serves as input for every pass, so the uncompressed text is never in
    // memory as a whole.
    const QByteArray piece(1 << 20, ' ');
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 left = n;
    int flush = Z_NO_FLUSH;
    // For 400 MiB this makes 400 passes, and only the last, where left reaches 0, passes Z_FINISH
    // to write the end of the stream. With n = 0 the loop still runs once and gives a valid empty
    // stream.
    while (flush != Z_FINISH) {
        const qint64 take = std::min<qint64>(left, piece.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // deflate() advances next_in, so it is set back to the start of the block for each pass.
        // The const_cast is needed because next_in is not a pointer to const by default; deflate()
        // only reads the input.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        z.avail_in = uInt(take);
        // A full output buffer means deflate() may have more to give, so it is called again with
        // an emptied one. Space left over shows that this pass's input is used up. Stopping
        // earlier would lose compressed bytes.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}
} // namespace

class TstUpdateCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<qs::test::ScriptedSeams> seams;
    std::unique_ptr<TestHttpServer> server;

    // Check Now (or a check the program makes itself), waiting until its
    // progress window has closed.
    void check(bool userAsked = true)
    {
        // Sets the state Check Now leaves: no stored date, and a flag that makes the check due
        // whatever the frequency is. With userAsked false the globals stay as the caller set them,
        // so the caller must see to it that a check is due.
        if (userAsked) {
            gLastUpdateCheckDate = -1;
            gShowAllUpdateResults = true;
        }
        CheckForUpdate();
        // The closing of the progress window is taken as the end of the check. If no check was due
        // there is no window and this passes at once. A timeout marks the test as failed but
        // returns only from check(), so the caller's following lines still run.
        QTRY_VERIFY_WITH_TIMEOUT(openProgressWindows().isEmpty(), 10000);
        // Gives events posted while the window closed a chance to run before the caller looks at
        // the results.
        QCoreApplication::processEvents();
    }
    void serveList(const QByteArray& body, int status = 200)
    {
        server->serve(kListPath, TestHttpServer::page(body, status));
    }

private slots:
    void init()
    {
        qs::test::resetModel();
        resetToInitialValues();
        seams = std::make_unique<qs::test::ScriptedSeams>();
        // Fixes today as 22 December 2026; the expected date 20261222 and the day numbers in the
        // tests below depend on it.
        seams->nowValue = QDateTime(QDate(2026, 12, 22), QTime(9, 0));
        server = std::make_unique<TestHttpServer>();
        QVERIFY(setServerRootForTests(server->root()));
        // Undoes the 300 set by the hanging-server row, should a test have ended without its
        // cleanup.
        setListTimeoutForTests(0);
        installUpdateActions();
        gDownCheckClass.reset();
    }
    void cleanup()
    {
        // The root is taken back before the server goes, so the setting does not name a server
        // that no longer exists.
        setServerRootForTests({});
        setListTimeoutForTests(0);
        server.reset();
        seams.reset();
        // The factory set by plainAndScrambledListsThenTheMessageOnce() holds a reference to a
        // local counter of that test. It must not outlive the test, or a later call would write to
        // a dead variable.
        gMakeUpdatesAvailWnd = {};
    }

    // Both checks want a bare scheme and host with an optional port. The tests' seam additionally
    // takes plain http, but only for the loopback address or localhost, which is what lets the
    // local server be used.
    void serverRoots_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("built");     // a valid build setting
        QTest::addColumn<bool>("forTests");  // accepted by the tests' seam
        QTest::newRow("https host") << "https://updates.example.org" << true << true;
        QTest::newRow("https host and port") << "https://localhost:8443" << true << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080" << false << true;
        QTest::newRow("http on localhost") << "http://localhost:8080" << false << true;
        QTest::newRow("http elsewhere") << "http://updates.example.org" << false << false;
        QTest::newRow("a path") << "https://updates.example.org/lists" << false << false;
        QTest::newRow("a trailing slash") << "https://updates.example.org/" << false << false;
        QTest::newRow("user info") << "https://me@updates.example.org" << false << false;
        QTest::newRow("another scheme") << "ftp://updates.example.org" << false << false;
        QTest::newRow("no host") << "https://" << false << false;
    }
    void serverRoots()
    {
        QFETCH(QString, root);
        QFETCH(bool, built);
        QFETCH(bool, forTests);
        QCOMPARE(isValidServerRoot(root), built);
        QCOMPARE(setServerRootForTests(root), forTests);
        // A refused root must change nothing: the root that init() set stays in force.
        QCOMPARE(kUpdateServer(), forTests ? root : server->root());
    }

    // Clearing the tests' root brings back the one from the build, so this checks the build
    // setting itself against the https rule.
    void builtInRootIsHttps()
    {
        setServerRootForTests({});
        QVERIFY(isValidServerRoot(kUpdateServer()));
        QCOMPARE(updateListUrl().path(), QStringLiteral("/VersionCheck/verfileall.txt"));
    }

    // Stored dates are either year, month and day in one number or, in the older form, a day
    // number within the current year. A check is due when more than 0 days (daily), 7 days
    // (weekly) or 30 days (monthly) have passed. From day 1 to 8 January is 7 days, so not due; to
    // 9 January it is 8, so due.
    void dueTest_data()
    {
        QTest::addColumn<Integer>("frequency");
        QTest::addColumn<Integer>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");
        QTest::newRow("weekly, day 1, day 8") << Integer(2) << Integer(1) << QDate(2026, 1, 8) << false;
        QTest::newRow("weekly, day 1, day 9") << Integer(2) << Integer(1) << QDate(2026, 1, 9) << true;
        QTest::newRow("daily, today") << Integer(1) << Integer(20261222) << QDate(2026, 12, 22) << false;
        QTest::newRow("daily, yesterday") << Integer(1) << Integer(20261221) << QDate(2026, 12, 22) << true;
        QTest::newRow("monthly, 30 days") << Integer(3) << Integer(20260410) << QDate(2026, 5, 10) << false;
        QTest::newRow("monthly, 31 days") << Integer(3) << Integer(20260410) << QDate(2026, 5, 11) << true;
        // 26 December to 2 January is 7 days. Subtracting day numbers would give 2 - 360, so the
        // count has to go through real dates.
        QTest::newRow("weekly across the new year") << Integer(2) << Integer(20261226) << QDate(2027, 1, 2) << false;
        QTest::newRow("weekly, eight days into the new year") << Integer(2) << Integer(20261226) << QDate(2027, 1, 3) << true;
        QTest::newRow("daily, last year's day 360") << Integer(1) << Integer(20261226) << QDate(2027, 1, 2) << true;
        QTest::newRow("never") << Integer(0) << Integer(-1) << QDate(2026, 12, 22) << false;
        QTest::newRow("a damaged frequency") << Integer(9) << Integer(-1) << QDate(2026, 12, 22) << false;
        QTest::newRow("no stored date, weekly") << Integer(2) << Integer(-1) << QDate(2026, 12, 22) << true;
        // Month 13, day 99 is no date, and it is treated like a missing one: the check is due.
        QTest::newRow("a damaged date, weekly") << Integer(2) << Integer(20261399) << QDate(2026, 12, 22) << true;
        // A stored date in the future counts as due at once. Otherwise one check made with a wrong
        // clock could hold back the next ones until that date had passed.
        QTest::newRow("daily, a date after today") << Integer(1) << Integer(20261223) << QDate(2026, 12, 22) << true;
        QTest::newRow("weekly, a date next year") << Integer(2) << Integer(20270105) << QDate(2026, 12, 22) << true;
        QTest::newRow("monthly, a date after today") << Integer(3) << Integer(20261230) << QDate(2026, 12, 22) << true;
        // Day 300 falls in October, while 1 March is day 60, so this too is a date after today.
        QTest::newRow("weekly, a day number after today") << Integer(2) << Integer(300) << QDate(2026, 3, 1) << true;
        QTest::newRow("never, a date after today") << Integer(0) << Integer(20270105) << QDate(2026, 12, 22) << false;
    }
    void dueTest()
    {
        QFETCH(Integer, frequency);
        QFETCH(Integer, last);
        QFETCH(QDate, today);
        QFETCH(bool, due);
        gUpdateFrequency = frequency;
        gLastUpdateCheckDate = last;
        QCOMPARE(FNCheckDue(today), due);
        // The user's request overrides every row, including the frequency "never" and a check
        // already made today.
        gShowAllUpdateResults = true;
        QVERIFY(FNCheckDue(today));
    }

    void notDueMakesNoRequest()
    {
        gUpdateFrequency = 0;
        CheckForUpdate();
        QVERIFY(openProgressWindows().isEmpty());
        // That no request was made can only be seen by leaving it time to arrive; checking at once
        // would pass even if one were on its way.
        QTest::qWait(100);
        QVERIFY(server->requestLines().isEmpty());
    }

    void preferenceLineOfTheLastCheck_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Integer>("read");
        // Day 200 of 2026, the year of the scripted clock, is 19 July: 181 days to the end of June
        // plus 19.
        QTest::newRow("a day number of an older file") << QByteArray("200") << Integer(20260719);
        QTest::newRow("a full date") << QByteArray("20251130") << Integer(20251130);
        QTest::newRow("after Check Now") << QByteArray("-1") << Integer(-1);
    }
    void preferenceLineOfTheLastCheck()
    {
        QFETCH(QByteArray, line);
        QFETCH(Integer, read);
        const QString path = qs::test::tempDir() + "/prefs";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The value under test is the seventh line of the file, after four numbers and two empty
        // lines. Adding or dropping a line before it would make the reader take another value for
        // the date.
        f.write("0\n20\n0\n0\n\n\n" + line + "\n2\n-1\n");
        f.close();
        Globals::gPrefFS = qs::FolderItem(path);
        QS2::GetPrefsMac();
        QCOMPARE(gLastUpdateCheckDate, read);
    }

    void requestAndProgressWindow()
    {
        TestHttpServer::Reply r = TestHttpServer::page(qs::test::exampleList());
        // Sending the reply in slow pieces keeps the check running while the window is examined.
        // The test does not use check(), which would return only after the window had closed.
        r.behaviour = Behaviour::Trickle;
        r.trickleMs = 20;
        server->serve(kListPath, r);
        gShowAllUpdateResults = true;
        CheckForUpdate();
        const QList<FTProgressWnd*> windows = openProgressWindows();
        QCOMPARE(windows.size(), 1);
        FTProgressWnd* w = windows[0];
        QVERIFY(w->isVisible());
        QCOMPARE(w->ProgressTxt->text(), QStringLiteral("Checking for updates..."));
        // A maximum of 0, with the minimum also 0, makes Qt draw a busy bar without a percentage.
        QCOMPARE(w->MyProgressBar->maximum(), 0);
        QVERIFY(w->CancelBtn->isHidden());
        if (qEnvironmentVariableIsSet("QS_SAVE_PICTURES")) w->grab().save(QStringLiteral("checking.png"));
        QTRY_VERIFY_WITH_TIMEOUT(openProgressWindows().isEmpty(), 10000);
        QCOMPARE(server->requestLines(), QList<QByteArray>{"GET /VersionCheck/verfileall.txt HTTP/1.1"});
        // The list comes as it is stored, never in a content coding.
        QVERIFY(server->requestHeads()[0].toLower().contains("\r\naccept-encoding: identity"));
        // The byte and time lines stay empty during the check.
        QCOMPARE(queued(), QList<Integer>{kSpecialShowMessages});
    }

    // Two messages tell the failures apart: one when the exchange itself breaks off or is sent
    // elsewhere, the other when an answer came but is not a usable list.
    void failures_data()
    {
        QTest::addColumn<int>("kind");   // 0 refused, 1 hang, 2 redirect elsewhere, 3 <html>, 4 5 MiB, 5 message before stamp,
                                         // 6 compressed 400 MiB
        QTest::addColumn<QString>("message");
        QTest::newRow("connection refused") << 0 << "Could not contact the server";
        QTest::newRow("a server that hangs") << 1 << "Could not contact the server";
        QTest::newRow("a redirect to another host") << 2 << "Could not contact the server";
        QTest::newRow("an HTML page") << 3 << "No response from the server";
        QTest::newRow("5 MiB") << 4 << "No response from the server";
        QTest::newRow("a message before any stamp") << 5 << "No response from the server";
        QTest::newRow("compressed, 400 MiB inflated") << 6 << "No response from the server";
    }
    // Each kind of failure is run twice, first as Check Now, which must report it, then as a check
    // the program makes itself, which must stay silent. Neither may queue a command or change the
    // stored date.
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TestHttpServer other;
        switch (kind) {
        case 0: QVERIFY(setServerRootForTests(QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::refusingPort()))); break;
        case 1: {
            TestHttpServer::Reply r = TestHttpServer::page("never sent");
            r.behaviour = Behaviour::HangAfterHeaders;
            server->serve(kListPath, r);
            // Cuts the wait for the body that never comes, so this row stays well within the five
            // seconds allowed below.
            setListTimeoutForTests(300);
            break;
        }
        case 2:
            // The other server holds a perfectly good list, so following the redirect would make
            // the check succeed. The empty request list verified below shows that it was never
            // contacted.
            other.serve(kListPath, TestHttpServer::page(qs::test::exampleList()));
            server->serve(kListPath, TestHttpServer::redirect("http://localhost:" + QByteArray::number(other.port()) + kListPath));
            break;
        case 3: serveList("<html><body>Service unavailable</body></html>", 503); break;
        case 4: server->serve(kListPath, TestHttpServer::large(5 * 1024 * 1024)); break;
        // The list also holds an entry; a single message placed ahead of any stamp is enough to
        // turn down the whole reply.
        case 5: serveList(listXml(entryXml({}), messageXml(QByteArray(), "orphan", QByteArray()))); break;
        case 6: {
            // Sent compressed although the request asks for no coding: the
            // bytes on the wire are what is counted and read.
            TestHttpServer::Reply r = TestHttpServer::page(deflatedBlanks(qint64(400) << 20));
            // In HTTP, "deflate" names the zlib format, which is what deflateInit() produces, so a
            // client that did inflate the body would get all 400 MiB of it.
            r.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
            server->serve(kListPath, r);
            break;
        }
        }
        // A message left from an earlier list gives ShowMessages() something to work on, so a
        // command queued by mistake would matter.
        gMessagesAvail.raw() = {MessageObj{"old", false, "old"}};
        QElapsedTimer took;
        took.start();
        check();
        // Five seconds is half of what check() waits, so a failure that is reported only slowly is
        // caught here.
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(seams->messageTexts(), QStringList{message});
        QVERIFY(seams->messages[0].plainText);
        QVERIFY(queued().isEmpty());
        QCOMPARE(gLastUpdateCheckDate, Integer(-1));
        QVERIFY(other.requestLines().isEmpty());
        // Tried again at the next start, as Check Now left it.
        QVERIFY(gShowAllUpdateResults);

        // A check the user did not ask for fails without a word.
        seams->messages.clear();
        gShowAllUpdateResults = false;
        // Day 1 is almost a year before the scripted 22 December, so a daily, weekly or monthly
        // check is due and the failure really happens.
        gLastUpdateCheckDate = 1;
        check(false);
        QVERIFY(seams->messages.empty());
        QCOMPARE(gLastUpdateCheckDate, Integer(1));
    }

    // The list's socket and a download's socket can be alive together. A failure of the first must
    // not queue the command that ends the second, and only the socket held in gDownCheckClass may
    // queue it.
    void failedListLeavesADownloadRunning()
    {
        gDownCheckClass = std::make_shared<VersionCheckingClass>();
        gDownCheckClass->FileType = 1;
        QVERIFY(setServerRootForTests(QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::refusingPort())));
        check();
        QCOMPARE(seams->messageTexts(), QStringList{"Could not contact the server"});
        QVERIFY(queued().isEmpty());
        // The download's own failure ends it.
        gDownCheckClass->Event_Error(1);
        QCOMPARE(seams->messageTexts().last(), QStringLiteral("Error while downloading"));
        QCOMPARE(queued(), QList<Integer>{kSpecialEndDownload});
        // One that a newer download replaced leaves the newer one.
        Globals::gSpecialCmd(0) = 0;
        // This socket is marked as a download but is not the one in gDownCheckClass, so its error
        // must leave the queue alone.
        VersionCheckingClass replaced;
        replaced.FileType = 1;
        replaced.Event_Error(1);
        QVERIFY(queued().isEmpty());
    }

    // A body that is empty, too short or an HTML page is ignored whatever its status code. The
    // doctype appears in several letter cases because servers write it differently.
    void ignoredBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("empty") << QByteArray() << 200;
        QTest::newRow("short") << QByteArray("<?xml") << 200;
        QTest::newRow("an HTML page") << QByteArray("<!DOCTYPE HTML PUBLIC><html>x</html>") << 200;
        QTest::newRow("an HTML page, 404") << QByteArray("<!doctype html><html>Not Found</html>") << 404;
        QTest::newRow("empty, 404") << QByteArray() << 404;
        QTest::newRow("an HTML page, 500") << QByteArray("<!DOCTYPE html><html>Internal Server Error</html>") << 500;
    }
    void ignoredBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        serveList(body, status);
        // One update and one message are put in place so that a reply wrongly accepted would show:
        // the upper bound of each must still be 0, where an emptied array has -1.
        gUpdatesAvail.raw() = {UpdateObj{}};
        gMessagesAvail.raw() = {MessageObj{"old", false, "old"}};
        // Check Now: the user is told, and nothing else changes.
        check();
        QCOMPARE(seams->messageTexts(), QStringList{"No response from the server"});
        QVERIFY(seams->messages[0].plainText);
        QVERIFY(queued().isEmpty());
        QCOMPARE(gLastUpdateCheckDate, Integer(-1));
        QCOMPARE(gUpdatesAvail.ubound(), Integer(0));
        QCOMPARE(gMessagesAvail.ubound(), Integer(0));

        // A check the program made by itself says nothing.
        seams->messages.clear();
        gShowAllUpdateResults = false;
        gLastUpdateCheckDate = 1;
        check(false);
        QVERIFY(seams->messages.empty());
        QVERIFY(queued().isEmpty());
        QCOMPARE(gLastUpdateCheckDate, Integer(1));
    }

    // Both forms of the list must give the same results, so the rows share one set of
    // expectations.
    void plainAndScrambledListsThenTheMessageOnce_data()
    {
        QTest::addColumn<bool>("scrambled");
        QTest::newRow("plain") << false;
        QTest::newRow("scrambled") << true;
    }
    void plainAndScrambledListsThenTheMessageOnce()
    {
        QFETCH(bool, scrambled);
        const QByteArray list = qs::test::exampleList();
        serveList(scrambled ? ConvertString(list) : list);
        int windows = 0;
        // Counts how often the updates window is made, and hands out a plain widget in place of
        // the real one.
        gMakeUpdatesAvailWnd = [&windows] { ++windows; return new QWidget; };
        check();
        // At this point the list has been read and the date stored, but nothing has been shown;
        // that waits for the queued command.
        QCOMPARE(queued(), QList<Integer>{kSpecialShowMessages});
        QCOMPARE(gUpdatesAvail.ubound(), Integer(0));
        QCOMPARE(gUpdatesAvail(0).Title, QStringLiteral("Quellspan 64.0.1"));
        QCOMPARE(gLastUpdateCheckDate, Integer(20261222));
        QCOMPARE(Globals::gEmailStr, QStringLiteral("support@example.org"));
        drainQueue();
        QCOMPARE(seams->messageTexts(),
                 QStringList{"New instrument libraries are available.\n\nContact Tolm Vardello Software for further information"});
        QCOMPARE(seams->messages[0].icon, int(qs::MessageSpec::Caution));
        QCOMPARE(stamps(), QStringList{"spring-notice-1"});
        QCOMPARE(windows, 1);
        QCOMPARE(seams->modalCount, 1);
        // A successful check uses up the user's request once its results are shown, whereas a
        // failed one keeps it.
        QVERIFY(!gShowAllUpdateResults);

        // The same list again: no message, the stamps stay.
        seams->messages.clear();
        // The stamp is now stored, so the message is skipped, but the update is still on offer and
        // the window opens a second time.
        check();
        drainQueue();
        QVERIFY(seams->messages.empty());
        QCOMPARE(stamps(), QStringList{"spring-notice-1"});
        QCOMPARE(windows, 2);
    }

    // Build 101 is not offered, so the list brings nothing new. The answer "up to date" is given
    // only while the user's request is set; the first run clears it, which is why the second,
    // automatic one says nothing.
    void upToDateOnlyWhenAsked()
    {
        ListEntry old;
        old.build = "101";
        serveList(listXml(entryXml(old), {}));
        check();
        drainQueue();
        QCOMPARE(seams->messageTexts(), QStringList{"Software is up to date"});
        QVERIFY(!gShowAllUpdateResults);
        seams->messages.clear();
        gLastUpdateCheckDate = 1;
        check(false);
        drainQueue();
        QVERIFY(seams->messages.empty());
    }

    // An entry is offered when its first version number is 64 and its build is 102 or higher; the
    // other version numbers do not matter, so 64.0.0 passes while 63.9.9 and 65.0.0 fail. Platform
    // and product ignore letter case but must otherwise match exactly, with no trimming of blanks
    // or line breaks.
    void entryFilterOverTheServer_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("build");
        QTest::addColumn<bool>("offered");
        const auto row = [](const char* name, const char* p, const char* a, const char* v, const char* b, bool o) {
            // A null pointer becomes a null QByteArray, which stands for a value that is absent,
            // as opposed to one that is empty.
            QTest::newRow(name) << (p ? QByteArray(p) : QByteArray()) << (a ? QByteArray(a) : QByteArray())
                                << QByteArray(v) << QByteArray(b) << o;
        };
        row("64.0.0 build 102", "Linux", "Quellspan", "64.0.0", "102", true);
        row("64.0.0 build 101", "Linux", "Quellspan", "64.0.0", "101", false);
        row("64.1.0 build 105", "Linux", "Quellspan", "64.1.0", "105", true);
        row("64.0.5 build 102", "Linux", "Quellspan", "64.0.5", "102", true);
        row("63.9.9 build 200", "Linux", "Quellspan", "63.9.9", "200", false);
        row("65.0.0 build 200", "Linux", "Quellspan", "65.0.0", "200", false);
        row("no version numbers", "Linux", "Quellspan", "", "200", false);
        row("no build number", "Linux", "Quellspan", "64.1.0", "", false);
        // This number does not fit in 64 bits. It must still count as higher than the present
        // build and not wrap round or be taken for unreadable.
        row("a huge build number", "Linux", "Quellspan", "64.0.0", "99999999999999999999999", true);
        row("platform in lower case", "linux", "Quellspan", "64.0.1", "102", true);
        row("product in capitals", "Linux", "QUELLSPAN", "64.0.1", "102", true);
        row("a Mac installer", "Mac", "Quellspan", "64.0.1", "102", false);
        row("platform with a space", " Linux", "Quellspan", "64.0.1", "102", false);
        row("platform with a line break", "Linux\n", "Quellspan", "64.0.1", "102", false);
        row("another product", "Linux", "Other", "64.0.1", "102", false);
        row("no platform", nullptr, "Quellspan", "64.0.1", "102", false);
        row("no product", "Linux", nullptr, "64.0.1", "102", false);
    }
    void entryFilterOverTheServer()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, product);
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, build);
        QFETCH(bool, offered);
        ListEntry e;
        e.platform = platform;
        e.product = product;
        e.version = version;
        e.build = build;
        serveList(listXml(entryXml(e), {}));
        check();
        // An entry that is filtered out is no failure: the list is accepted and the command queued
        // even when nothing remains to offer.
        QCOMPARE(queued(), QList<Integer>{kSpecialShowMessages});
        QCOMPARE(gUpdatesAvail.ubound(), Integer(offered ? 0 : -1));
        if (offered) {
            // Kept with the list's own letter case.
            QCOMPARE(gUpdatesAvail(0).Platform, QString::fromLatin1(platform));
            QCOMPARE(gUpdatesAvail(0).App, QString::fromLatin1(product));
        }
    }

    // A stamp is stored when its message is shown, and a message whose stamp is stored is skipped.
    void showingMessages_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QStringList>("storedBefore");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::newRow("two stamps, in list order")
            << messageXml("a", "first") + messageXml("b", "second") << QStringList() << QStringList{"first", "second"}
            << QStringList{"a", "b"};
        // The stored "a" covers "A" from the list, and it keeps its old spelling without a second
        // copy being added.
        QTest::newRow("a stamp shown before, in another letter case")
            << messageXml("A", "first") + messageXml("b", "second") << QStringList{"a"} << QStringList{"second"}
            << QStringList{"a", "b"};
        // An empty stamp is never stored, so nothing can mark the message as seen.
        QTest::newRow("an empty stamp is shown every time")
            << messageXml("", "always") << QStringList{"x"} << QStringList{"always"} << QStringList{"x"};
        // The first message's stamp has to count straight away, within the same run, for the
        // second to be skipped.
        QTest::newRow("one stamp twice in one list")
            << messageXml("a", "first") + messageXml("a", "again") << QStringList() << QStringList{"first"}
            << QStringList{"a"};
        // The entities in the list are decoded, but the box is told to show plain text, so the
        // link appears as characters and cannot be clicked.
        QTest::newRow("markup stays text") << messageXml("m", "&lt;a href='x'&gt;click&lt;/a&gt;") << QStringList()
                                           << QStringList{"<a href='x'>click</a>"} << QStringList{"m"};
    }
    void showingMessages()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QStringList, storedBefore);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, storedAfter);
        gMessageStamps.raw() = std::vector<QString>(storedBefore.begin(), storedBefore.end());
        serveList(listXml({}, messages));
        check(false);
        QCOMPARE(queued(), QList<Integer>{kSpecialShowMessages});
        drainQueue();
        QStringList texts;
        for (const qs::MessageSpec& m : seams->messages) {
            QVERIFY(m.plainText);
            // Keeps the part before the first blank line, which drops the contact line that
            // follows the message in the box.
            texts << m.text.section(QStringLiteral("\n\n"), 0, 0);
        }
        QCOMPARE(texts, shown);
        QCOMPARE(stamps(), storedAfter);
        QCOMPARE(gMessagesAvail.ubound(), Integer(-1));
    }

    // ShowMessages() must go through the messages as they were when it began. Reading the global
    // array between boxes would pick up "newer", or run past the end of an array that now holds
    // one element. The stamps, too, must be those of the two messages shown.
    void aListArrivingDuringAMessageBox()
    {
        // While the first box is up, another reply replaces the messages.
        gMessagesAvail.raw() = {MessageObj{"a", true, "first"}, MessageObj{"b", true, "second"}};
        // The scripted handler is kept and called from the new one, so the boxes are still
        // recorded and answered.
        const auto scripted = qs::seams().messageBox;
        qs::seams().messageBox = [scripted](const qs::MessageSpec& m) {
            gMessagesAvail.raw() = {MessageObj{"c", true, "newer"}};
            return scripted(m);
        };
        ShowMessages();
        QCOMPARE(seams->messages.size(), size_t(2));
        QCOMPARE(stamps(), (QStringList{"a", "b"}));
    }

    // Help > Software Updates..., Check Now, then the start-up check: a list
    // in an encoding the reader decodes shows its entry's title in the
    // updates window; one whose bytes are not in its encoding is refused.
    void listEncodingsThroughTheWindows_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");   // empty: refused
        const auto list = [](const QByteArray& declaration, const QByteArray& title) {
            ListEntry e;
            e.title = title;
            return QByteArray(listXml(entryXml(e), {})).replace("<?xml version=\"1.0\"?>", declaration);
        };
        const QByteArray stylesheet = "<?xml-stylesheet type=\"text/xsl\" href=\"l.xsl\" encoding=\"ISO-8859-1\"?>";
        const QByteArray ascii = "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>";
        const QString cafe = QStringLiteral("caf\u00E9");
        QTest::newRow("scrambled, a stylesheet naming Latin-1 first, UTF-8")
            << ConvertString(list(stylesheet, "caf\xC3\xA9")) << cafe;
        QTest::newRow("scrambled, a stylesheet naming Latin-1 first, a byte 0xFF")
            << ConvertString(list(stylesheet, "caf\xFF")) << QString();
        QTest::newRow("US-ASCII") << list(ascii, "Quellspan 64.0.1") << QStringLiteral("Quellspan 64.0.1");
        QTest::newRow("US-ASCII, scrambled") << ConvertString(list(ascii, "caf&#xE9;")) << cafe;
        QTest::newRow("US-ASCII, a byte above 0x7F") << list(ascii, "caf\xC3\xA9") << QString();
        QTest::newRow("l1") << list("<?xml version=\"1.0\" encoding=\"l1\"?>", "caf\xE9") << cafe;
        QTest::newRow("ISO8859-1 in lower case") << list("<?xml version=\"1.0\" encoding=\"iso8859-1\"?>", "caf\xE9") << cafe;
        QTest::newRow("an encoding the reader does not decode")
            << list("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>", "cafe") << QString();
    }
    void listEncodingsThroughTheWindows()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        serveList(body);
        installUpdatesWindow();
        QStringList shown;
        seams->onModal = [&shown](QWidget* w) {
            if (auto* u = qobject_cast<UpdatesAvailWnd*>(w))
                for (int r = 0; r < u->UpdatesListBox->rowCount(); ++r) shown << u->UpdatesListBox->item(r, 2)->text();
            w->close();
        };
        const QStringList refused{"No response from the server"};

        auto* dialog = new VersionCheckWnd;
        dialog->show();
        dialog->CheckNowBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(openProgressWindows().isEmpty(), 10000);
        QCoreApplication::processEvents();
        drainQueue();
        QCOMPARE(server->requestLines().size(), 1);
        QCOMPARE(shown, title.isEmpty() ? QStringList() : QStringList{title});
        QCOMPARE(seams->messageTexts(), title.isEmpty() ? refused : QStringList());

        // The check the program makes by itself: the same list, and a
        // refused one without a word.
        shown.clear();
        seams->messages.clear();
        gShowAllUpdateResults = false;
        gLastUpdateCheckDate = 1;
        check(false);
        drainQueue();
        QCOMPARE(shown, title.isEmpty() ? QStringList() : QStringList{title});
        QVERIFY(seams->messages.empty());
        QCOMPARE(gLastUpdateCheckDate, Integer(title.isEmpty() ? 1 : 20261222));
    }

    void closingTheUpdatesWindow()
    {
        // 710 closes a window still up; 721 closes it and forgets it.
        auto* w = new QWidget;
        // Closing this widget also schedules its deletion, so the check after ShowMessages()
        // accepts either a hidden window or a reference that has become empty.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        gUpdatesAvailWnd = w;
        ShowMessages();
        QVERIFY(!w->isVisible() || !gUpdatesAvailWnd);
        auto* w2 = new QWidget;
        w2->show();
        gUpdatesAvailWnd = w2;
        CloseUpdates();
        QVERIFY(!w2->isVisible());
        QVERIFY(!gUpdatesAvailWnd);
        // Without WA_DeleteOnClose, closing only hides this widget, so the test still owns it and
        // deletes it. The reference is already cleared, so the second CloseUpdates() has nothing
        // to act on.
        delete w2;
        CloseUpdates();   // nothing referenced: nothing happens
        QVERIFY(!gUpdatesAvailWnd);
    }
};

QS_TEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
