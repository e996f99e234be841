#pragma once
// Lengths are held in feet; these are the only bridge to the text the user
// sees and types, in decimal feet ("12.5'") or metres ("3.81m").
#include <QString>
#include "platform/types.h"

namespace QS1 {

Single FNMeasureGet(const QString& s);
QString FNMeasureMakeStr(Single feet, bool withUnit);
QString FNMeasureConvertStr(const QString& s);

// Formats v with a number mask such as "##,###.##" ("#" digits only where
// significant, "." always written when the mask has one, "," grouping).
QString FormatMask(double v, const QString& mask);

// A masked figure that shows no digit (the mask writes none for zero) with
// its zero put in front: "0'" and "0\u00B0", never a lone mark.
QString WithZeroShown(const QString& figure);

} // namespace QS1
