#pragma once
// The one rule by which the program reads numbers from text (library files,
// preferences, entry fields): the decimal number at the start of the trimmed
// text, locale-free; reading stops at the first character that cannot
// continue it; no number reads as 0.
#include <QStringView>
#include <QtGlobal>

namespace qs {

// Optional "-", digits, optional "." and digits. Saturates at ±DBL_MAX
// instead of overflowing to infinity.
double leadingNumber(QStringView s);

// leadingNumber for figures that may be written with thousands separators:
// a whole part of one to three digits (not beginning with 0) followed by
// groups of a comma and three digits ("182,301", "1,350,000.5") reads as the
// whole figure. Any other use of commas ("1,35", "12,3456", "1,,234",
// ",123") reads as leadingNumber reads it, up to the first comma.
double leadingGroupedNumber(QStringView s);

// Truncates toward zero; NaN gives 0 and values beyond the range of a 64-bit
// integer give its nearest end, so outside data never reaches undefined
// behaviour.
qint64 truncToInteger(double v);

// leadingNumber then truncToInteger: the reading rule of whole-number fields.
inline qint64 leadingInteger(QStringView s) { return truncToInteger(leadingNumber(s)); }

// leadingGroupedNumber then truncToInteger.
inline qint64 leadingGroupedInteger(QStringView s) { return truncToInteger(leadingGroupedNumber(s)); }

// a + b, held at the ends of the 64-bit range instead of overflowing.
qint64 addSaturating(qint64 a, qint64 b);

// a plus the part f (0..1) of the way from a to b, the step truncated toward
// zero and the result held within the 64-bit range: whole numbers read from
// text can sit at its ends.
qint64 partWay(qint64 a, qint64 b, double f);

// Clamps a whole number into the range of int (for Qt controls).
int clampToInt(qint64 v);

} // namespace qs
