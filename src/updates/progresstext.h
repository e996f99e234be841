#pragma once
// The byte and time lines of the download progress window.
#include <QString>

namespace VersionChecking {

// A whole number with its digits in groups of three: 1,000,000.
QString groupedNumber(qint64 n);
// "100,000 bytes / 1,000,000 total".
QString byteStatusText(qint64 received, qint64 total);
// The time left from the time elapsed since the first piece and the bytes
// received against the total: "2:05 time remaining", or empty when there is
// no estimate (nothing received, no total, nothing left).
QString timeRemainingText(double elapsedSeconds, qint64 received, qint64 total);

} // namespace VersionChecking
