#pragma once
// The error handler every guarded routine hands its failures to, the small
// text helpers it uses and the error-handler bug report.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>
#include "platform/failures.h"
#include "platform/types.h"

namespace QS5 {

// Handles one failure: names it, records the stack and the bug report, puts
// the report on the clipboard and shows the error window (unless one is
// open), waiting until the window has closed.
void OopsMsg(const QString& location, const RuntimeException* failure, float marker, bool flag);

// The failure's name in words; none for the end-of-program and end-of-thread
// kinds, which are never reported.
std::optional<QString> FNFailureName(const RuntimeException* failure);

// "&", "<" and ">" as entities, in that order.
QString VW_clean(const QString& s);

// "-------------------", "Visible Windows:" and the title of every visible
// window, joined with CR LF; empty when no window is visible.
QString FNActiveWindowsSummary();

// Converts the separator and (in place) every item to UTF-8, then joins them.
QString JoinNew(QStringList& items, const QString& separator);

// The text as UTF-8. A QString always knows its characters, so it comes back
// unchanged; bytes that carry no encoding are read in the system's encoding.
QString MakeUTF8(const QString& s);
QString MakeUTF8(const QByteArray& bytesWithoutEncoding);

// Rebuilds Globals::gErrorInfoStr, the error-handler report.
void AssembleBugReport(const QString& method, const QString& module, float line, const QString& errorName);

} // namespace QS5

namespace qs {

// Every failure the handler was given, for tests (and nothing else reads it).
struct ReportedFailure {
    QString location;
    QString kind;   // the failure's class name
    float marker = 0;
};
std::vector<ReportedFailure>& reportedFailures();

// What the error window shows when the handler opens it.
struct ErrorWindowFill {
    QString errorName;
    QString module;
    QString method;
    QString lineNumber;
};

// The error window lives in the widget library; it plugs itself in here
// (qs::installErrorWindow). Without it the handler still records, builds the
// report and fills the clipboard, and opens no window.
struct ErrorWindowHooks {
    std::function<bool()> isOpen;                         // an error window is open
    std::function<QString()> userDescription;            // its description field, or ""
    std::function<void(const ErrorWindowFill&)> openAndWait;  // create, fill, wait until closed
};
ErrorWindowHooks& errorWindowHooks();

// Writes one entry to the system log (syslog). Tests replace it.
std::function<void(const QString&)>& systemLogWriter();

// The version data the reports show: the application object's long version
// text and build number.
QString reportLongVersion();
Integer reportBuildNumber();

// Pieces both reports share.
QString reportDivider();               // 70 hyphens
QString reportExecutableName();        // the program file's name
QString reportOperatingSystem();       // "<name>, <version>"
QString reportDateTime();              // long date + " " + short time, now
QString singleToText(float v);         // a Single as the report writes numbers

} // namespace qs
