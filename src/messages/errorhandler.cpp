/*
 * Turns a failure caught by a guarded routine into a log line, a text report on the clipboard and
 * an error window. OopsMsg drives it: it records the failure, looks up its name, gathers the stack
 * and window titles in gStackList, has the report built into gErrorInfoStr and then calls the
 * window hooks. The order matters because the report reads gStackList. Some helpers run under
 * qs::guarded themselves, so handling one failure can lead back into OopsMsg.
 */
#include "messages/errorhandler.h"
#include "library/globals.h"
#include "messages/stackcleaner.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "shell/appversion.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStringDecoder>
#include <QSysInfo>
#include <QWindow>
#include <syslog.h>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Set while the guarded window summary runs: a failure inside it comes back
// through the handler, which then lists the windows without the guard, so a
// failure that repeats cannot recurse without end.
bool g_inSummary = false;

// Null without a GUI application. qobject_cast also yields null for a missing instance, so one
// test covers both cases and the caller has to check the result.
QClipboard* clipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

QString listVisibleWindows()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (windows.isEmpty()) return {};
    QStringList titles;
    for (QWindow* w : windows) {
        if (!w || !w->isVisible()) continue;
        // Menus, tooltips and other transient surfaces are not windows here.
        const Qt::WindowType type = w->type();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Drawer
            && type != Qt::Tool)
            continue;
        // A window without a title still adds an empty entry, so it is enough to bring in the
        // heading.
        titles << w->title();
    }
    if (titles.isEmpty()) return {};
    // Prepended in reverse, so that the rule ends up above the heading. Windows "A" and "B" give
    // four lines: rule, heading, A, B, with no line break after the last.
    titles.prepend(QStringLiteral("Visible Windows:"));
    titles.prepend(QStringLiteral("-------------------"));
    return QS5::JoinNew(titles, kCRLF);
}

} // namespace

namespace qs {

// A local static is built on first use, so this works even when called during static
// initialisation. Nothing here removes entries.
std::vector<ReportedFailure>& reportedFailures()
{
    static std::vector<ReportedFailure> v;
    return v;
}

ErrorWindowHooks& errorWindowHooks()
{
    // The defaults answer "not open" and "no description" and open nothing, so the handler calls
    // the hooks without testing them. A replacement has to fill all three, since calling an empty
    // std::function throws.
    static ErrorWindowHooks h{
        [] { return false; },
        [] { return QString(); },
        [](const ErrorWindowFill&) {},
    };
    return h;
}

std::function<void(const QString&)>& systemLogWriter()
{
    static std::function<void(const QString&)> w = [](const QString& text) {
        // The text goes in as an argument, never as the format.
        openlog("Quellspan", LOG_PID, LOG_USER);
        // The temporary byte array lives until the end of this statement, long enough for syslog
        // to read the pointer.
        syslog(LOG_ERR, "%s", text.toUtf8().constData());
        closelog();
    };
    return w;
}

QString reportLongVersion() { return appVersion().LongVersion; }

Integer reportBuildNumber() { return appVersion().NonReleaseVersion; }

QString reportDivider() { return QString(70, u'-'); }

QString reportExecutableName()
{
    if (!QCoreApplication::instance()) return {};
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString reportOperatingSystem()
{
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::kernelType() + u' '
           + QSysInfo::kernelVersion();
}

QString reportDateTime()
{
    // Taken once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = seams().now();
    const QLocale loc = QLocale::system();
    return loc.toString(now.date(), QLocale::LongFormat) + u' ' + loc.toString(now.time(), QLocale::ShortFormat);
}

// Seven significant digits hide the noise of widening to double: 0.1f is about 0.1000000015 as a
// double but comes out as 0.1.
QString singleToText(float v) { return QString::number(double(v), 'g', 7); }

} // namespace qs

namespace QS5 {

using namespace Globals;

namespace {
// True for K and for classes derived from it, and false for null.
template <class K>
bool isKind(const RuntimeException* f) { return dynamic_cast<const K*>(f) != nullptr; }
} // namespace

// Null and kinds absent from the table both give "Unknown Error"; an empty optional instead tells
// OopsMsg to stay silent. As the first match wins, a derived kind must stand before its base or it
// gets the base's name.
std::optional<QString> FNFailureName(const RuntimeException* f)
{
    if (!f) return QStringLiteral("Unknown Error");
    // Tested in this order; the first kind the failure is decides.
    static const struct {
        bool (*is)(const RuntimeException*);
        const char* name;  // none: never reported
    } kinds[] = {
        {isKind<EndException>, nullptr},
        {isKind<FunctionNotFoundException>, "Function Not Found"},
        {isKind<IllegalCastException>, "Illegal Cast"},
        {isKind<IllegalLockingException>, "Illegal Locking"},
        {isKind<InvalidParentException>, "Invalid Parent"},
        {isKind<KeychainException>, "Key Chain Exception"},
        {isKind<KeyNotFoundException>, "Key Not Found"},
        {isKind<NilObjectException>, "Nil Object"},
        {isKind<NoOpenTransportException>, "No Open Transport"},
        {isKind<OLEException>, "OLE Exception"},
        {isKind<OutOfBoundsException>, "Out of Bounds"},
        {isKind<OutOfMemoryException>, "Out of Memory"},
        {isKind<RegExException>, "RegEx"},
        {isKind<RegistryAccessErrorException>, "Registry Access Error - Improper access privileges"},
        {isKind<ServiceNotAvailableException>, "Service Not Available"},
        {isKind<ShellNotAvailableException>, "Shell Not Available"},
        {isKind<ShellNotRunningException>, "Shell Not Running"},
        {isKind<SpotlightException>, "Spotlight Exception"},
        {isKind<StackOverflowException>, "Stack Overflow"},
        {isKind<ThreadAlreadyRunningException>, "Thread Already Running"},
        {isKind<TypeMismatchException>, "Type Mismatch"},
        {isKind<UnsupportedFormatException>, "Unsupported Format"},
        {isKind<XmlDomException>, "XML DOME Exception"},
        {isKind<XmlException>, "XML Exception"},
        {isKind<XmlReaderException>, "XML Reader Exception"},
        {isKind<ThreadEndException>, nullptr},
    };
    for (const auto& k : kinds) {
        if (!k.is(f)) continue;
        if (!k.name) return std::nullopt;
        return QString::fromLatin1(k.name);
    }
    return QStringLiteral("Unknown Error");
}

QString VW_clean(const QString& s)
{
    QString r = s;
    // The ampersand goes first, or it would escape the entities made below: "a<b" would become
    // "a&amp;lt;b" instead of "a&lt;b".
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    return r;
}

QString FNActiveWindowsSummary()
{
    if (g_inSummary) return listVisibleWindows();
    QString result;
    float marker = 0;
    g_inSummary = true;
    // The destructor lowers the flag however the function is left, so a later summary is guarded
    // again.
    struct Reset { ~Reset() { g_inSummary = false; } } reset;
    qs::guarded("QS5.FNActiveWindowsSummary", marker, [&] {
        marker = 1;
        result = listVisibleWindows();
    });
    return result;
}

// The caller's list is itself rewritten, so pass a copy if the original items are still needed.
QString JoinNew(QStringList& items, const QString& separator)
{
    const QString sep = MakeUTF8(separator);
    for (QString& item : items) item = MakeUTF8(item);
    return items.join(sep);
}

QString MakeUTF8(const QString& s)
{
    QString result;
    float marker = 0;
    qs::guarded("QS5.MakeUTF8", marker, [&] {
        marker = 1;
        // A QString already holds its characters; there is no encoding to
        // declare and no conversion that could change them.
        marker = 5;
        result = s;
    });
    return result;
}

QString MakeUTF8(const QByteArray& bytes)
{
    QString result;
    float marker = 0;
    qs::guarded("QS5.MakeUTF8", marker, [&] {
        marker = 1;
        QStringDecoder decode(QStringDecoder::System);
        marker = 5;
        // The decoder does its work when its result is turned into a QString, so a failure there
        // is reported at step 5. The result then stays empty.
        result = decode(bytes);
    });
    return result;
}

void AssembleBugReport(const QString& method, const QString& module, float line, const QString& errorName)
{
    // Cleared before anything can fail, so an old report is never mistaken for this one. If
    // reading the date throws, the report is simply empty.
    gErrorInfoStr.clear();
    try {
        const QString when = qs::reportDateTime();
        const QString os = qs::reportOperatingSystem();
        const QString d = qs::reportDivider();
        auto add = [](const QString& l) { gErrorInfoStr += l + kCRLF; };
        add(QStringLiteral("TOLM VARDELLO SOFTWARE"));
        add(QStringLiteral("BUG REPORT"));
        add(when);
        add(d);
        add(QStringLiteral("User Name: ") + gUserNameStr);
        add(QStringLiteral("Error in: ") + qs::reportExecutableName());
        add(QStringLiteral("Version: ") + qs::reportLongVersion());
        add(QStringLiteral("Buildnum: ") + QString::number(qs::reportBuildNumber()));
        add(QStringLiteral("Operating System: ") + os);
        add(d);
        add(QString());
        add(QStringLiteral("Error: ") + errorName);
        add(QStringLiteral("Module Name: ") + module);
        add(QStringLiteral("Method: ") + method);
        add(QStringLiteral("Line Number: ") + qs::singleToText(line));
        add(QString());
        add(QStringLiteral("User Description: "));
        // OopsMsg builds the report before it opens a window, so text typed into the window for
        // this failure is not in this copy.
        add(qs::errorWindowHooks().userDescription());
        add(QString());
        add(d);
        add(QStringLiteral("Stack List: "));
        add(gStackList);
        add(d);
        gErrorInfoStr = MakeUTF8(gErrorInfoStr);
    } catch (...) {
        // The handler goes on with what was built so far.
    }
}

void OopsMsg(const QString& location, const RuntimeException* failure, float marker, bool)
{
    // Recorded before the name is looked up, so the kinds that are never reported appear here too.
    // A null failure has an empty kind.
    qs::reportedFailures().push_back(
        {location, failure ? QString::fromLatin1(failure->kindName()) : QString(), marker});

    qs::clearAppCursor();
    // A null failure adds no stack below, so without this its report would show the previous one.
    gStackList.clear();

    const std::optional<QString> name = FNFailureName(failure);
    if (!name) return;

    if (failure) {
        gStackList = StackCleaner::CleanStack(*failure).join(kCRLF);
        gStackList = gStackList + kCRLF + FNActiveWindowsSummary();
    }

    const QString loc = VW_clean(location);
    // Split at the first dot: "MainWnd.FindBtn.Action" gives module "MainWnd" and method
    // "FindBtn.Action". Without a dot the whole text is the method and the module is empty.
    const int dot = int(loc.indexOf(u'.'));
    const QString module = dot >= 0 ? loc.left(dot) : QString();
    const QString method = dot >= 0 ? loc.mid(dot + 1) : loc;

    // The log gets the location as passed in; the report and the window get the form with
    // entities.
    qWarning("failure in %s at step %s: %s", qPrintable(location), qPrintable(qs::singleToText(marker)),
             qPrintable(*name));

    AssembleBugReport(method, module, marker, *name);
    if (QClipboard* cb = clipboard()) cb->setText(gErrorInfoStr);

    qs::ErrorWindowHooks& hooks = qs::errorWindowHooks();
    // Tested only now, so a failure that arrives while a window is open still renews the report
    // and the clipboard, but opens no second window.
    if (hooks.isOpen()) return;

    qs::clearAppCursor();
    hooks.openAndWait({*name, module, method, qs::singleToText(marker)});
}

} // namespace QS5
