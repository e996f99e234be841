#include "editor/assisting.h"
#include "library/globals.h"
#include "library/measure.h"
#include "platform/numbers.h"
#include <cmath>

namespace QS3 {

namespace {

// The full angle in degrees of a cone whose pool is width wide at the throw;
// 0 when the throw is not positive (nothing can be said about the angle).
double coneAngle(const QString& width, const QString& throwText, double degPerRad)
{
    const double w = double(QS1::FNMeasureGet(width));
    const double t = double(QS1::FNMeasureGet(throwText));
    if (!(t > 0)) return 0;
    const double a = std::atan((w / 2.0) / t) * degPerRad * 2.0;
    return std::isfinite(a) ? a : 0;
}

QString wholeDegrees(double a) { return QString::number(qs::truncToInteger(std::round(a))).trimmed(); }

} // namespace

AssistFigures computeAssisting(const AssistEntries& e)
{
    AssistFigures out;
    const double degPerRad = 180.0 / (4.0 * std::atan(1.0));

    if (!e.foots.isEmpty()) {
        // The reading keeps its fraction and may carry thousands separators:
        // only the candlepower is a whole number. Lux become footcandles, so
        // the throw is taken in feet.
        double b = qs::leadingGroupedNumber(e.foots);
        if (Globals::gUseMetric == -1) b = b * 0.0929;
        const double t = double(QS1::FNMeasureGet(e.fcThrow));
        const double cp = b * (t * t);
        // A figure beyond the whole numbers of 64 bits is no candlepower.
        if (cp >= 1 && cp < 9223372036854775807.0) out.candle = QString::number(qs::truncToInteger(cp)).trimmed();
    }

    if (!e.beamWide.isEmpty() && QS1::FNMeasureGet(e.beamThrow) > 0) {
        double beam = coneAngle(e.beamWide, e.beamThrow, degPerRad);
        if (beam <= 0.5) beam = 1;
        out.beam = wholeDegrees(beam);
    }

    if (!e.fieldWide.isEmpty()) {
        QString w = e.fieldWide;
        QString t = e.fieldThrow;
        if (QS1::FNMeasureGet(w) == 0 && QS1::FNMeasureGet(t) == 0) {
            w = e.beamWide;
            t = e.beamThrow;
        }
        const double field = coneAngle(w, t, degPerRad);
        if (field > 0.5) out.field = wholeDegrees(field);
    }
    return out;
}

} // namespace QS3
