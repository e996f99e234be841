#pragma once
// The error handler every guarded routine hands its failures to.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include "platform/failures.h"

namespace QS5 {

// Handles one failure: names it, records the stack and the bug report, puts
// the report on the clipboard and shows the error window (unless one is open).
void OopsMsg(const QString& location, const RuntimeException* failure, float marker, bool flag);

} // namespace QS5

namespace qs {

// Every failure the handler was given, for tests (and nothing else reads it).
struct ReportedFailure {
    QString location;
    QString kind;   // the failure's class name
    float marker = 0;
};
std::vector<ReportedFailure>& reportedFailures();

} // namespace qs
