/*
 * Tests what happens when a guarded routine fails: the failure is named, a text report goes into
 * globals and onto the clipboard, and a modal window shows it while the routine waits.
 * QS9::Routine throws inside qs::guarded, and a ScriptedSeams object takes the place of the real
 * wait by calling onModal while the window is open. The callback copies what the window and
 * clipboard hold, then usually closes the window, after which the test compares those copies with
 * gErrorInfoStr, gStackList and qs::reportedFailures(). These globals and the clipboard outlive a
 * single test, so init() has to run first.
 */
#include <QtTest>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/reporterrorwnd.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/realseams.h"
#include "shell/appversion.h"
#include "support/testsupport.h"

using Globals::gErrorInfoStr;
using Globals::gStackList;

namespace QS9 {
// A guarded routine as the program writes them: it sets its result, fails at
// `step`, and ends normally with what its result holds.
__attribute__((noinline)) QString Routine(const char* location, float step, const std::function<void()>& fail,
                                          bool* finished = nullptr)
{
    // Set before the guarded block, so a failure leaves "partial" and only a run to the end gives
    // "complete". The tests read this to see that the rest of the block was skipped.
    QString result = QStringLiteral("partial");
    // Declared outside the block and changed inside it: the handler has to see the step reached at
    // the moment of the throw (142 in most reports here), not this 0.
    float marker = 0;
    qs::guarded(location, marker, [&] {
        marker = step;
        fail();
        result = QStringLiteral("complete");
    });
    // Reached only when the guard returns normally. While the error window is open the flag is
    // still unset, and a failure that the guard passes on leaves it untouched.
    if (finished) *finished = true;
    return result;
}
} // namespace QS9

namespace {

// Report lines end in CR LF, while text typed into the window keeps its plain LF, so expected
// strings must not mix the two.
const QString CRLF = QStringLiteral("\r\n");

// Version data unlike the defaults, so a report that does not read the
// application's own shows it.
qs::VersionData reportedVersion()
{
    qs::VersionData v;
    v.LongVersion = QStringLiteral("7.2.1 beta 3");
    v.NonReleaseVersion = 4711;
    return v;
}

auto throwNil = [] { throw NilObjectException(); };
auto throwBounds = [] { throw OutOfBoundsException(); };

// One row of the naming table. The failure comes from a factory, so a test gets a fresh object,
// and it is held as a base pointer, so the naming function has to find the real type itself.
struct Kind {
    const char* row;
    std::function<std::unique_ptr<RuntimeException>()> make;
    const char* name;  // nullptr: never reported
};

// K must derive from RuntimeException and have a default constructor; the returned pointer
// converts to the base type when the std::function is called.
template <class K>
std::function<std::unique_ptr<RuntimeException>()> maker() { return [] { return std::make_unique<K>(); }; }

const std::vector<Kind>& kinds()
{
    // Built once on first use, so the index handed out by failureNames_data still points at the
    // same row in failureNames. Names are compared character for character and must change
    // together with the handler's own texts. Two rows may share a name: both RegEx kinds give
    // "RegEx".
    static const std::vector<Kind> k = {
        {"End", maker<EndException>(), nullptr},
        {"FunctionNotFound", maker<FunctionNotFoundException>(), "Function Not Found"},
        {"IllegalCast", maker<IllegalCastException>(), "Illegal Cast"},
        {"IllegalLocking", maker<IllegalLockingException>(), "Illegal Locking"},
        {"InvalidParent", maker<InvalidParentException>(), "Invalid Parent"},
        {"Keychain", maker<KeychainException>(), "Key Chain Exception"},
        {"KeyNotFound", maker<KeyNotFoundException>(), "Key Not Found"},
        {"NilObject", maker<NilObjectException>(), "Nil Object"},
        {"NoOpenTransport", maker<NoOpenTransportException>(), "No Open Transport"},
        {"OLE", maker<OLEException>(), "OLE Exception"},
        {"OutOfBounds", maker<OutOfBoundsException>(), "Out of Bounds"},
        {"OutOfMemory", maker<OutOfMemoryException>(), "Out of Memory"},
        {"RegEx", maker<RegExException>(), "RegEx"},
        {"RegExSearchPattern", maker<RegExSearchPatternException>(), "RegEx"},
        {"RegistryAccessError", maker<RegistryAccessErrorException>(), "Registry Access Error - Improper access privileges"},
        {"ServiceNotAvailable", maker<ServiceNotAvailableException>(), "Service Not Available"},
        {"ShellNotAvailable", maker<ShellNotAvailableException>(), "Shell Not Available"},
        {"ShellNotRunning", maker<ShellNotRunningException>(), "Shell Not Running"},
        {"Spotlight", maker<SpotlightException>(), "Spotlight Exception"},
        {"StackOverflow", maker<StackOverflowException>(), "Stack Overflow"},
        {"ThreadAlreadyRunning", maker<ThreadAlreadyRunningException>(), "Thread Already Running"},
        {"TypeMismatch", maker<TypeMismatchException>(), "Type Mismatch"},
        {"UnsupportedFormat", maker<UnsupportedFormatException>(), "Unsupported Format"},
        {"XmlDom", maker<XmlDomException>(), "XML DOME Exception"},
        {"Xml", maker<XmlException>(), "XML Exception"},
        {"XmlReader", maker<XmlReaderException>(), "XML Reader Exception"},
        {"ThreadEnd", maker<ThreadEndException>(), nullptr},
        {"IO (not in the table)", maker<IOException>(), "Unknown Error"},
        {"plain RuntimeException", maker<RuntimeException>(), "Unknown Error"},
    };
    return k;
}

// What the error window showed when the handler opened it.
struct Shown {
    // Copies of the texts, not pointers to the widgets, so they can be compared after the window
    // is gone. shownIn fills them by position, so the order here must match its return statement.
    QString errDesc, module, method, line, description, title;
};
Shown shownIn(QWidget* w)
{
    auto* e = qobject_cast<ReportErrorWnd*>(w);
    // Another kind of widget gives empty fields, so the caller's comparisons fail instead of a
    // null pointer being followed.
    if (!e) return {};
    return {e->ErrDescTxt->text(), e->ModuleTxt->text(), e->MethodTxt->text(), e->LineNumberTxt->text(),
            e->UserDescEF->toPlainText(), e->windowTitle()};
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace

// The private slots are the tests. A slot ending in _data supplies the rows for the slot of the
// same name without that ending.
class TstErrorHandler : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Without
    // clearing the clipboard, a report left by an earlier test could satisfy a later check on its
    // text.
    void init()
    {
        qs::test::resetModel();
        QGuiApplication::clipboard()->clear();
    }

    void failureNames_data()
    {
        QTest::addColumn<int>("index");
        // The row carries an index because int is a type QFETCH already knows, whereas Kind would
        // have to be registered as a metatype.
        for (size_t i = 0; i < kinds().size(); ++i) QTest::newRow(kinds()[i].row) << int(i);
    }
    void failureNames()
    {
        QFETCH(int, index);
        const Kind& k = kinds()[size_t(index)];
        const auto f = k.make();
        const auto name = QS5::FNFailureName(f.get());
        // An empty optional means that the failure must not be reported at all, which differs from
        // "Unknown Error", the name for a kind that is reported but has no entry of its own.
        if (!k.name) {
            QVERIFY(!name.has_value());
        } else {
            QVERIFY(name.has_value());
            QCOMPARE(*name, QString::fromLatin1(k.name));
        }
        // A null failure counts as unknown, not as an end kind, so the handler still reports it.
        QCOMPARE(QS5::FNFailureName(nullptr), std::optional<QString>(QStringLiteral("Unknown Error")));
    }

    // The handler for a failure in QS1.SaveFile at step 142: one window with
    // the failure, the routine waits for it and then ends normally.
    void failureOpensTheWindowAndTheRoutineWaits()
    {
        qs::test::ScriptedSeams seams;
        bool finished = false;
        Shown shown;
        QString clipWhileOpen;
        // Starts as true so that the later check for false also fails if the callback did not run.
        bool finishedWhileOpen = true;
        seams.onModal = [&](QWidget* w) {
            shown = shownIn(w);
            clipWhileOpen = clipboardText();
            finishedWhileOpen = finished;
            // A failed check here leaves only the lambda, so the outer test goes on to its own
            // comparisons.
            QVERIFY(Globals::gReportErrorWnd.get() == w);
            // Continue closes the window and replaces the clipboard text with the window's own
            // report, so clipWhileOpen has to be taken before this click.
            qobject_cast<ReportErrorWnd*>(w)->cmdContinueBtn->click();
        };
        const QString result = QS9::Routine("QS1.SaveFile", 142, throwNil, &finished);
        QCOMPARE(seams.modalCount, 1);
        QVERIFY(!finishedWhileOpen);
        QVERIFY(finished);
        QCOMPARE(result, QStringLiteral("partial"));
        QCOMPARE(shown.errDesc, QStringLiteral("Nil Object"));
        QCOMPARE(shown.module, QStringLiteral("QS1"));
        QCOMPARE(shown.method, QStringLiteral("SaveFile"));
        // The marker is a float but a whole value is shown without decimals: 142 gives "142",
        // while withoutFailureObject gets "2.5" from 2.5f.
        QCOMPARE(shown.line, QStringLiteral("142"));
        QCOMPARE(shown.description, QString());
        QCOMPARE(shown.title, QStringLiteral("Sorry! An Error has occurred!"));
        // gErrorInfoStr is read after the window has closed, so this also shows that Continue
        // leaves the handler report as it was.
        QCOMPARE(clipWhileOpen, gErrorInfoStr);
        // The pointer must be null again after closing, because a failure that finds a window open
        // does not open another.
        QVERIFY(Globals::gReportErrorWnd.get() == nullptr);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("QS1.SaveFile"));
        QCOMPARE(qs::reportedFailures()[0].kind, QStringLiteral("NilObjectException"));
        QCOMPARE(qs::reportedFailures()[0].marker, 142.0f);
        // Continue put the window report on the clipboard.
        QVERIFY(clipboardText().contains(QStringLiteral("Form Name: QS1\r\n")));
    }

    void locationSplit_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("method");
        // Only the first full stop splits: "AddWnd.OKBtn.Action" gives the module "AddWnd" and
        // keeps the second full stop in the method.
        QTest::newRow("control event") << "AddWnd.OKBtn.Action" << "AddWnd" << "OKBtn.Action";
        QTest::newRow("application event") << "App.Open" << "App" << "Open";
        // Without a full stop the whole text is the method and the module stays empty.
        QTest::newRow("no full stop") << "Startup" << "" << "Startup";
        QTest::newRow("entities before the split") << "A&B.<x>" << "A&amp;B" << "&lt;x&gt;";
        QTest::newRow("leading full stop") << ".Lead" << "" << "Lead";
        QTest::newRow("trailing full stop") << "Trail." << "Trail" << "";
    }
    void locationSplit()
    {
        QFETCH(QString, location);
        QFETCH(QString, module);
        QFETCH(QString, method);
        qs::test::ScriptedSeams seams;
        Shown shown;
        seams.onModal = [&](QWidget* w) { shown = shownIn(w); w->close(); };
        const QByteArray loc = location.toUtf8();
        QS9::Routine(loc.constData(), 3, throwNil);
        QCOMPARE(shown.module, module);
        QCOMPARE(shown.method, method);
        // The line end is part of the search text, so an empty module must give "Module Name: "
        // followed directly by CR LF, and a longer name cannot pass as a match.
        QVERIFY(gErrorInfoStr.contains(QStringLiteral("Module Name: ") + module + CRLF));
        QVERIFY(gErrorInfoStr.contains(QStringLiteral("Method: ") + method + CRLF));
    }

    void vwClean_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "QS1.SaveFile" << "QS1.SaveFile";
        // Catches a wrong order of replacement: if the ampersand were replaced last, the ones just
        // written for the angle brackets would be escaped a second time.
        QTest::newRow("all three") << "a&b<c>d" << "a&amp;b&lt;c&gt;d";
        // Input that already looks like an entity gets no special treatment; its ampersand is
        // escaped like any other.
        QTest::newRow("entity not doubled") << "&lt;" << "&amp;lt;";
        QTest::newRow("empty") << "" << "";
    }
    void vwClean()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(QS5::VW_clean(in), out);
    }

    // The error-handler report, line by line.
    void handlerReportLines()
    {
        qs::test::ScriptedSeams seams;
        // The user name and version have to be in place before the failure, since the report text
        // is put together while it is handled.
        Globals::gUserNameStr = QStringLiteral("Jane Doe");
        qs::setAppVersion(reportedVersion());
        QString clipWhileOpen;
        seams.onModal = [&](QWidget* w) { clipWhileOpen = clipboardText(); w->close(); };
        QS9::Routine("QS1.SaveFile", 142, throwNil);

        const QString d(70, u'-');
        const QLocale loc = QLocale::system();
        // The time comes from the scripted clock, so the expected line cannot drift from the
        // report. It is formatted with the system locale here too, because the text differs
        // between machines.
        const QString when = loc.toString(seams.nowValue.date(), QLocale::LongFormat) + u' '
                             + loc.toString(seams.nowValue.time(), QLocale::ShortFormat);
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The two empty entries after "User Description: " are the typed text, empty here, and a
        // blank line. In secondFailureWhileOpen the first of them is filled with the typed text.
        const QStringList head = {
            "TOLM VARDELLO SOFTWARE", "BUG REPORT", when, d, "User Name: Jane Doe", "Error in: " + exe,
            "Version: 7.2.1 beta 3", "Buildnum: 4711", "Operating System: " + qs::reportOperatingSystem(), d, "",
            "Error: Nil Object", "Module Name: QS1", "Method: SaveFile", "Line Number: 142", "",
            "User Description: ", "", "", d, "Stack List: "};
        // The next comparison uses gStackList in its own expected value, so an empty stack would
        // pass there unnoticed.
        QVERIFY(!gStackList.isEmpty());
        // The stack text already ends in CR LF when no window is visible, so the CR LF added here
        // produces an empty line before the closing dashes.
        QCOMPARE(gErrorInfoStr, head.join(CRLF) + CRLF + gStackList + CRLF + d + CRLF);
        QCOMPARE(clipWhileOpen, gErrorInfoStr);
        QVERIFY(!gErrorInfoStr.contains(QStringLiteral("Mac OSX")));
        QVERIFY(qs::reportOperatingSystem().contains(QSysInfo::kernelVersion()));
        // The list must begin with the routine that failed, not with the guard or the handler.
        // Routine is marked noinline to keep a stack frame of its own, and its namespace supplies
        // the "QS9." part.
        QVERIFY(gStackList.startsWith(QStringLiteral("Sub QS9.Routine( ")));
    }

    // With no visible window the stack text ends with CR LF; visible windows
    // follow under their heading, each by its shown title.
    void windowSummary()
    {
        qs::test::ScriptedSeams seams;
        QS9::Routine("QS1.SaveFile", 1, throwNil);
        QVERIFY(gStackList.endsWith(CRLF));
        QVERIFY(!gStackList.contains(QStringLiteral("Visible Windows:")));
        QCOMPARE(QS5::FNActiveWindowsSummary(), QString());

        // Local widgets, destroyed when the test ends, so they do not turn up as visible windows
        // in later reports.
        QWidget shown, hidden, second;
        // Qt replaces [*] with an asterisk while the window is marked as modified. The summary
        // must list the title as shown, "Quellspan: Stock.qs5*", and not the raw text with its
        // placeholder.
        shown.setWindowTitle(QStringLiteral("Quellspan: Stock.qs5[*]"));
        shown.setWindowModified(true);
        hidden.setWindowTitle(QStringLiteral("Hidden"));
        second.setWindowTitle(QStringLiteral("Groups"));
        shown.show();
        // Shown once and then hidden, so the window has really been created and is left out only
        // because it is not visible.
        hidden.show();
        hidden.hide();
        second.show();
        const QString summary = QStringLiteral("-------------------\r\nVisible Windows:\r\nQuellspan: Stock.qs5*\r\nGroups");
        QCOMPARE(QS5::FNActiveWindowsSummary(), summary);
        QS9::Routine("QS1.SaveFile", 1, throwNil);
        // With windows visible, the stack text ends at the last title, without a closing CR LF.
        QVERIFY(gStackList.endsWith(CRLF + summary));
    }

    // A failure while the window is open renews only the handler report and
    // the clipboard; the routine that failed second returns at once.
    void secondFailureWhileOpen()
    {
        qs::test::ScriptedSeams seams;
        Shown before, after;
        bool secondFinished = false;
        QString reportWhileOpen, clipWhileOpen;
        seams.onModal = [&](QWidget* w) {
            auto* e = qobject_cast<ReportErrorWnd*>(w);
            before = shownIn(w);
            e->UserDescEF->setPlainText(QStringLiteral("typed\nsecond line"));
            // Fails from inside the callback, while the first window is still registered, so the
            // handler is entered a second time before its first call has returned.
            QS9::Routine("QS3.DoCalcs", 5, throwBounds, &secondFinished);
            after = shownIn(w);
            // Both copies must be taken before Continue, which puts the window report on the
            // clipboard.
            reportWhileOpen = gErrorInfoStr;
            clipWhileOpen = clipboardText();
            e->cmdContinueBtn->click();
        };
        QS9::Routine("QS1.SaveFile", 142, throwNil);
        QCOMPARE(seams.modalCount, 1);
        QVERIFY(secondFinished);
        QCOMPARE(after.errDesc, before.errDesc);
        QCOMPARE(after.module, QStringLiteral("QS1"));
        QCOMPARE(after.method, QStringLiteral("SaveFile"));
        QCOMPARE(after.line, QStringLiteral("142"));
        QCOMPARE(clipWhileOpen, reportWhileOpen);
        // The renewed report mixes two sources: failure, module, method and line come from the
        // second failure, while the description is what was typed into the window about the first.
        QVERIFY(reportWhileOpen.contains(QStringLiteral("\r\nError: Out of Bounds\r\nModule Name: QS3\r\nMethod: DoCalcs\r\nLine Number: 5\r\n")));
        QVERIFY(reportWhileOpen.contains(QStringLiteral("User Description: \r\ntyped\nsecond line\r\n\r\n")));
        // The second failure is recorded as well, although it opened no window.
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
        // The clipboard now holds the window report, about the first failure.
        QVERIFY(clipboardText().contains(QStringLiteral("Error: Nil Object\r\nForm Name: QS1\r\n")));

        // Once it has closed, the next failure opens a new window.
        QS9::Routine("QS3.DoCalcs", 6, throwBounds);
        // The callback runs again for this window and raises its own nested failure, yet the count
        // goes up by just one, from 1 to 2.
        QCOMPARE(seams.modalCount, 2);
    }

    void endKindsAreNeverReported_data()
    {
        QTest::addColumn<bool>("thread");
        QTest::newRow("end of program") << false;
        QTest::newRow("end of thread") << true;
    }
    void endKindsAreNeverReported()
    {
        QFETCH(bool, thread);
        qs::test::ScriptedSeams seams;
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // Recognisable old values show the difference: the handler empties the stack text even for
        // an end kind, but leaves the report and the clipboard alone.
        gStackList = QStringLiteral("old stack");
        gErrorInfoStr = QStringLiteral("old report");
        std::unique_ptr<RuntimeException> f;
        if (thread) f = std::make_unique<ThreadEndException>();
        else f = std::make_unique<EndException>();
        // Called directly because the guard passes the end kinds on to its caller, so a throw in
        // Routine would not test the handler's own check.
        QS5::OopsMsg(QStringLiteral("QS1.SaveFile"), f.get(), 4, false);
        QCOMPARE(gStackList, QString());
        QCOMPARE(gErrorInfoStr, QStringLiteral("old report"));
        QCOMPARE(clipboardText(), QStringLiteral("kept"));
        QCOMPARE(seams.modalCount, 0);
        // The guard passes them on to the caller.
        if (thread) QVERIFY_THROWS_EXCEPTION(ThreadEndException, QS9::Routine("QS1.X", 1, [] { throw ThreadEndException(); }));
        else QVERIFY_THROWS_EXCEPTION(EndException, QS9::Routine("QS1.X", 1, [] { throw EndException(); }));
    }

    void withoutFailureObject()
    {
        qs::test::ScriptedSeams seams;
        Shown shown;
        seams.onModal = [&](QWidget* w) { shown = shownIn(w); w->close(); };
        QS5::OopsMsg(QStringLiteral("App.Open"), nullptr, 2.5f, false);
        QCOMPARE(shown.errDesc, QStringLiteral("Unknown Error"));
        QCOMPARE(shown.line, QStringLiteral("2.5"));
        // Without a failure object there is no stack to list, so the text stays empty.
        QCOMPARE(gStackList, QString());
        // The first CR LF ends the heading and the second follows the empty stack text, so the
        // dashes come after one blank line.
        QVERIFY(gErrorInfoStr.contains(QStringLiteral("Stack List: \r\n\r\n") + QString(70, u'-') + CRLF));
    }

    void cursorIsReset()
    {
        qs::test::ScriptedSeams seams;
        // Starts with a value so that the check for an empty one also fails if the window did not
        // open.
        std::optional<Qt::CursorShape> whileOpen = Qt::WaitCursor;
        seams.onModal = [&](QWidget* w) { whileOpen = qs::appCursor(); w->close(); };
        qs::setAppCursor(Qt::WaitCursor);
        QS9::Routine("QS1.FillTheList", 2, throwNil);
        // The cursor must already be reset while the window waits, not just after it closes;
        // otherwise the user would face a wait cursor over a window that needs a click.
        QVERIFY(!whileOpen.has_value());
        QVERIFY(!qs::appCursor().has_value());
    }

    void joinNewAndMakeUtf8()
    {
        QStringList none;
        QCOMPARE(QS5::JoinNew(none, QStringLiteral("--")), QString());
        QStringList items = {QStringLiteral("a"), QStringLiteral("Füße"), QString()};
        // The separator goes between items, so the empty third item shows up as a trailing CR LF.
        QCOMPARE(QS5::JoinNew(items, CRLF), QStringLiteral("a\r\nFüße\r\n"));
        // Joining must leave the caller's list unchanged.
        QCOMPARE(items, (QStringList{"a", "Füße", ""}));
        QCOMPARE(QS5::MakeUTF8(QString()), QString());
        QCOMPARE(QS5::MakeUTF8(QStringLiteral("plain ASCII")), QStringLiteral("plain ASCII"));
        QCOMPARE(QS5::MakeUTF8(QByteArray("plain ASCII")), QStringLiteral("plain ASCII"));
        QCOMPARE(QS5::MakeUTF8(QByteArray()), QString());
        QVERIFY(qs::reportedFailures().empty());
    }

    // Failures that leave an event handler or a slot reach the handler
    // through the application object, never Qt.
    void eventDispatchCatchAll()
    {
        qs::test::ScriptedSeams seams;
        struct Thrower : QObject {
            bool event(QEvent* e) override
            {
                // Only the event sent by this test throws; others take the normal QObject path.
                if (e->type() == QEvent::User) throw KeyNotFoundException();
                return QObject::event(e);
            }
        } thrower;
        QEvent ev(QEvent::User);
        // The throw must not reach this call: the application object catches it and reports the
        // event as not handled, hence false.
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &ev), false);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        // No guarded routine was involved, so there is no location of its own to report and this
        // fixed one is used.
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("App.UnhandledException"));
        QCOMPARE(qs::reportedFailures()[0].kind, QStringLiteral("KeyNotFoundException"));
        QCOMPARE(seams.modalCount, 1);

        // std::runtime_error is not a RuntimeException, so the handler has no kind to name and the
        // report says "Unknown Error".
        QTimer::singleShot(0, [] { throw std::runtime_error("from a timer"); });
        QTRY_COMPARE(qs::reportedFailures().size(), size_t(2));
        QVERIFY(gErrorInfoStr.contains(QStringLiteral("Error: Unknown Error\r\n")));

        // The end-of-program kind passes silently.
        QTimer::singleShot(0, [] { throw EndException(); });
        // There is no condition to wait for when nothing should happen, so the event loop runs for
        // a fixed 20 ms, time enough for the timer to fire, before the count is checked.
        QTest::qWait(20);
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
    }

    // The production wait is a nested event loop: timers keep running while
    // the window is shown, and a failure from one of them only renews the
    // report.
    void timersRunWhileTheWindowIsShown()
    {
        qs::test::ScriptedSeams seams;
        {
            // Only the modal wait should be real. Installing the real seams replaces the scripted
            // ones, so these are saved first, the real runModal is copied out, and then the
            // scripted set is put back with that one member exchanged.
            const qs::Seams scripted = qs::seams();
            qs::installRealSeams();
            auto realModal = qs::seams().runModal;
            qs::seams() = scripted;
            qs::seams().runModal = realModal;
        }
        int ticks = 0;
        bool timerRoutineFinished = false;
        Shown shownAtEnd;
        bool wasVisible = false;
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            // Fetched anew on each tick, because the window does not exist before the failure and
            // is gone after Continue.
            ReportErrorWnd* w = Globals::gReportErrorWnd.get();
            if (ticks == 3) {
                wasVisible = w && w->isVisible();
                // Runs inside the nested event loop of the first failure. If the second one waited
                // as well, the flag would still be unset when the test checks it.
                QS9::Routine("QS3.SetAssistTxt", 9, throwBounds, &timerRoutineFinished);
            }
            // Three ticks after the second failure, so the labels are read once it has been
            // handled. The click ends the nested loop.
            if (ticks == 6 && w) {
                shownAtEnd = shownIn(w);
                w->cmdContinueBtn->click();
            }
        });
        tick.start();
        bool finished = false;
        // Does not return until the sixth tick has clicked Continue; the timer has to be running
        // before this call.
        QS9::Routine("QS1.SaveFile", 142, throwNil, &finished);
        tick.stop();
        QVERIFY(finished);
        QVERIFY(wasVisible);
        QVERIFY(timerRoutineFinished);
        // Not an exact count, since the timer may fire again between the click and stop().
        QVERIFY(ticks >= 6);
        QCOMPARE(shownAtEnd.errDesc, QStringLiteral("Nil Object"));
        QCOMPARE(shownAtEnd.line, QStringLiteral("142"));
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
        QVERIFY(Globals::gReportErrorWnd.get() == nullptr);
    }

    // Other developers' tests provoke failures without scripting the window:
    // the handler must never block them.
    void unscriptedModalNeverBlocks()
    {
        // No ScriptedSeams object is used here, so the test saves the global seams and puts them
        // back itself.
        const qs::Seams saved = qs::seams();
        qs::seams().runModal = [](QWidget*) {};  // shows nothing, closes nothing
        bool finished = false;
        QS9::Routine("QS1.SaveFile", 1, throwNil, &finished);
        QVERIFY(finished);
        // The wait returned with the window still open, so the handler itself has to drop it. If
        // it stayed registered, the next failure would only renew the report of a window nobody
        // sees.
        QVERIFY(Globals::gReportErrorWnd.get() == nullptr);
        QS9::Routine("QS1.SaveFile", 2, throwNil, &finished);
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
        qs::seams() = saved;
    }
};

// The tests create widgets and use the clipboard, so the main function supplied here has to run
// them under a QApplication.
QS_TEST_MAIN(TstErrorHandler)
#include "tst_errorhandler.moc"
