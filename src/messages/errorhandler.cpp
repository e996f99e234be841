#include "messages/errorhandler.h"
#include <QDebug>

// Provisional handler: records the failure so tests can see it. The full
// handler with the bug report and the error window replaces it.
namespace qs {
std::vector<ReportedFailure>& reportedFailures()
{
    static std::vector<ReportedFailure> v;
    return v;
}
} // namespace qs

namespace QS5 {
void OopsMsg(const QString& location, const RuntimeException* failure, float marker, bool)
{
    qs::reportedFailures().push_back({location, failure ? QString::fromLatin1(failure->kindName()) : QString(), marker});
    qWarning("failure in %s at step %g: %s", qPrintable(location), double(marker),
             failure ? failure->kindName() : "unknown");
}
} // namespace QS5
