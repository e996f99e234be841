#pragma once
// The software-updates tests that run against the test server: the installers
// and update lists it serves, the progress windows a check or a download
// opens, and a fixture that gives each case its own server, desktop folder
// and scripted seams and runs the command queue as its timer would.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include "library/globals.h"
#include "platform/folders.h"
#include "platform/windowref.h"
#include "shell/app.h"
#include "support/testhttpserver.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"

namespace qs::test {

inline const QByteArray kListPath = "/VersionCheck/verfileall.txt";
inline const QString kSaved = QStringLiteral("The update installer has been saved on your desktop as\r\n");

// Bytes that show where a copy went wrong.
inline QByteArray installer(int size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) b[i] = char(seed + i * 7 + i / 251);
    return b;
}

// An update list entry this program accepts, with its own file, described
// as "About <title>" unless a description is given.
inline QByteArray listEntry(const QByteArray& title, const QByteArray& folder, const QByteArray& file,
                            const QByteArray& description = {})
{
    return "<item><platform>Linux</platform><appitappliesto>Quellspan</appitappliesto><title>" + title
           + "</title><description>" + (description.isNull() ? QByteArray("About ") + title : description)
           + "</description><websitename>" + file + "</websitename><websitefolder>" + folder
           + "</websitefolder><majorver>64</majorver><minorver>1</minorver><bugver>0</bugver>"
             "<buildnum>120</buildnum></item>\n";
}

// What the entries of updateList are described by: "About <title>" or
// "About <file>".
enum class DescribedBy { Title, File };

// An update list of entries named by their files, all in /d, each titled
// "Title of <file>".
inline QByteArray updateList(const QList<QByteArray>& files, DescribedBy describedBy = DescribedBy::Title)
{
    QByteArray list = "<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n";
    for (const QByteArray& f : files) {
        const QByteArray title = "Title of " + f;
        list += listEntry(title, "d", f, describedBy == DescribedBy::File ? "About " + f : "About " + title);
    }
    return list + "</updatelist>\n</updateinfo>\n";
}

// A reply that sends its first bytes and then waits for release().
inline TestHttpServer::Reply held(const QByteArray& body, int first = 1000)
{
    TestHttpServer::Reply r = TestHttpServer::page(body);
    r.behaviour = TestHttpServer::Reply::Behaviour::Held;
    r.trickleBytes = first;
    return r;
}

// The progress windows of checks and downloads that are open now.
inline QList<FTProgressWnd*> openProgressWindows()
{
    QList<FTProgressWnd*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<FTProgressWnd*>(w); p && !qs::isWindowClosed(p)) out << p;
    return out;
}

inline bool downloading()
{
    return VersionChecking::gDownCheckClass && VersionChecking::gDownCheckClass->isRunning();
}

template <class Window>
bool gone(const QPointer<Window>& p)
{
    return !p || qs::isWindowClosed(p);
}

// Each case's own test server as the update server, its own desktop folder
// (made by the first download), scripted seams, and the update and download
// commands installed: the test's init() calls setUp() and its cleanup()
// tearDown().
class UpdatesFixture {
public:
    virtual ~UpdatesFixture() = default;

protected:
    std::unique_ptr<ScriptedSeams> seams;
    std::unique_ptr<TestHttpServer> server;
    QString desktop;

    // What a test notes at each turn of runUntil, before the condition is
    // asked.
    virtual void eachTurn() {}

    void setUp()
    {
        resetModel();
        VersionChecking::resetToInitialValues();
        seams = std::make_unique<ScriptedSeams>();
        server = std::make_unique<TestHttpServer>();
        QVERIFY(VersionChecking::setServerRootForTests(server->root()));
        static int n = 0;
        desktop = tempDir() + QStringLiteral("/home%1/Desktop").arg(++n);
        qs::folders::setDesktop(desktop);
        VersionChecking::installUpdateActions();
        VersionChecking::installDownloadActions();
        VersionChecking::gDownCheckClass.reset();
    }
    void tearDown()
    {
        using namespace VersionChecking;
        if (gDownCheckClass) gDownCheckClass->Close();
        gDownCheckClass.reset();
        for (FTProgressWnd* w : openProgressWindows()) w->close();
        setServerRootForTests({});
        qs::folders::resetAll();
        server.reset();
        seams.reset();
        gMakeUpdatesAvailWnd = {};
        gUpdatesAvailWnd = nullptr;
        Globals::gDirty = false;
    }

    // Runs the queue as the timer would, one command per turn, until cond
    // holds.
    bool runUntil(const std::function<bool()>& cond, int timeoutMs = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (Globals::gSpecialCmd(0) > 0) QS2::CheckNulls();
            eachTurn();
            if (cond()) return true;
        }
        return false;
    }
    // Runs the queue for ms milliseconds, for whatever may still follow.
    void settle(int ms) { runUntil([] { return false; }, ms); }
    int requestsFor(const QByteArray& path) const
    {
        return int(server->requestLines().count("GET " + path + " HTTP/1.1"));
    }
    // Help > Software Updates..., Check Now.
    void checkNow() { QVERIFY(App::_UpdatesItem_Action()); }
};

} // namespace qs::test

// Like QS_TEST_MAIN, with the program's own application object, which runs
// the windows and quits as the program does; the test goes on when its last
// window closes.
#define QS_UPDATES_TEST_MAIN(TestObject)                \
    int main(int argc, char** argv)                     \
    {                                                   \
        App app(argc, argv);                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);        \
        QApplication::setQuitOnLastWindowClosed(false); \
        TestObject tc;                                  \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return QTest::qExec(&tc, argc, argv);           \
    }
