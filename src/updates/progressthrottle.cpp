#include "updates/progressthrottle.h"
#include <algorithm>

namespace VersionChecking {

bool ProgressThrottle::showNow(qint64 nowMs, qint64 received, qint64 total)
{
    if (lastMs_ < 0) return true;
    if (total > 0 && received >= total) return true;
    // A clock set back shows at once rather than waiting for it to catch up.
    return nowMs < lastMs_ || nowMs - lastMs_ >= kIntervalMs;
}

qint64 ProgressThrottle::waitMs(qint64 nowMs) const
{
    if (lastMs_ < 0 || nowMs < lastMs_) return 1;
    return std::max<qint64>(1, kIntervalMs - (nowMs - lastMs_));
}

} // namespace VersionChecking
