#pragma once
// Which progress events of a download reach its window. A fast transfer
// raises thousands a second; the window shows at most one per interval
// (about 30 a second), always the first and the last, and one held back is
// shown when its interval is over unless a newer one has come first.
#include <QtGlobal>

namespace VersionChecking {

class ProgressThrottle {
public:
    static constexpr qint64 kIntervalMs = 33;

    // Whether the event at nowMs (received of total) is shown at once. When
    // it is not, waitMs says when the held-back event is due.
    bool showNow(qint64 nowMs, qint64 received, qint64 total);
    // Milliseconds from nowMs until a held-back event may be shown (at least 1).
    qint64 waitMs(qint64 nowMs) const;
    // Records that the window was brought up to date at nowMs.
    void shown(qint64 nowMs) { lastMs_ = nowMs; }

private:
    qint64 lastMs_ = -1;
};

} // namespace VersionChecking
