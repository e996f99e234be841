#pragma once
// The calculation assistant's arithmetic: the centre candlepower from an
// illuminance measured at a throw, and beam and field angles from the widths
// of their pools at a throw.
#include <QString>
#include "platform/types.h"

namespace QS3 {

// The assistant's six entries as typed; lengths in the current unit.
struct AssistEntries {
    QString foots;       // illuminance: footcandles, or lux with metric units
    QString fcThrow;
    QString fieldWide;
    QString fieldThrow;
    QString beamWide;
    QString beamThrow;
};

// The texts to write into the editor; an empty text is not written.
struct AssistFigures {
    QString candle;
    QString beam;
    QString field;
};

// Units follow gUseMetric. An entry left empty changes nothing; a pool
// measured at no positive throw gives no angle.
AssistFigures computeAssisting(const AssistEntries& e);

} // namespace QS3
