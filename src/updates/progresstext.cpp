#include "updates/progresstext.h"
#include <cmath>
#include <limits>

namespace VersionChecking {

QString groupedNumber(qint64 n)
{
    QString digits = QString::number(n);
    const qsizetype first = n < 0 ? 1 : 0;
    for (qsizetype i = digits.size() - 3; i > first; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

QString byteStatusText(qint64 received, qint64 total)
{
    return groupedNumber(received) + QStringLiteral(" bytes / ") + groupedNumber(total) + QStringLiteral(" total");
}

QString timeRemainingText(double elapsedSeconds, qint64 received, qint64 total)
{
    if (received == 0) return {};
    const double estimate = elapsedSeconds * double(total) / double(received);
    double remaining = estimate - elapsedSeconds;
    if (!(remaining > 0)) return {};   // below 0, 0, or not a number
    // The whole seconds are a 32-bit count; a longer estimate shows the
    // longest one it can hold.
    constexpr double kMaxWhole = std::numeric_limits<qint32>::max();
    const qint32 whole = remaining >= kMaxWhole ? std::numeric_limits<qint32>::max() : qint32(remaining);
    const qint32 minutes = whole / 60;
    // Cut to whole seconds: rounding would show "60" in a minute's last half second.
    const qint32 seconds = std::max<qint32>(0, whole - 60 * minutes);
    return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'))
           + QStringLiteral(" time remaining");
}

} // namespace VersionChecking
