/*
 * Turns typed text into lengths in feet, and lengths back into text in feet or metres as
 * gUseMetric says, where -1 means metric. Text is read through qs::leadingNumber and written
 * through FormatMask, after which WithZeroShown supplies the digit that a mask leaves out for
 * zero. FNMeasureConvertStr ignores gUseMetric and follows gConvertFieldsTo instead.
 */
#include "library/measure.h"
#include "library/globals.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace QS1 {

using namespace Globals;

QString FormatMask(double v, const QString& mask)
{
    const int dot = mask.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(mask.size() - dot - 1);
    // Only a comma before the dot asks for grouping.
    const bool group = mask.left(dot < 0 ? mask.size() : dot).contains(QLatin1Char(','));
    // Infinity and NaN are written as zero.
    if (!std::isfinite(v)) v = 0;

    // Round to the mask's decimals from the value's exact binary form; 'f'
    // formatting does exactly that.
    QString digits = QString::number(std::fabs(v), 'f', decimals);
    QString whole = digits, frac;
    if (decimals > 0) {
        const int p = digits.indexOf(QLatin1Char('.'));
        whole = digits.left(p);
        frac = digits.mid(p + 1);
    }
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // A lone zero before the dot is dropped: under "##.##", 0.5 becomes ".5" and 0 becomes ".".
    if (whole == QLatin1String("0")) whole.clear();
    const bool zero = whole.isEmpty() && frac.isEmpty();
    if (group && whole.size() > 3) {
        QString g;
        int n = 0;
        for (int i = int(whole.size()) - 1; i >= 0; --i) {
            g.prepend(whole[i]);
            // The i > 0 test keeps a comma from leading the figure: 123456 becomes "123,456".
            if (++n % 3 == 0 && i > 0) g.prepend(QLatin1Char(','));
        }
        whole = g;
    }
    QString out = whole;
    if (dot >= 0) out += QLatin1Char('.') + frac;
    // A negative value that rounds to zero gets no minus sign, as with -0.001 under two decimals.
    if (v < 0 && !zero) out.prepend(QLatin1Char('-'));
    return out;
}

QString WithZeroShown(const QString& figure)
{
    for (const QChar c : figure)
        if (c.isDigit()) return figure;
    return QLatin1Char('0') + figure;
}

// A typed length beyond the range of a Single is held as the largest one:
// the conversion itself would be undefined.
static Single toSingle(double v)
{
    constexpr double lim = std::numeric_limits<Single>::max();
    return Single(std::clamp(v, -lim, lim));
}

Single FNMeasureGet(const QString& s)
{
    const double v = qs::leadingNumber(s.trimmed());
    // A metric entry of "3" is held as 9.843 feet.
    return toSingle(gUseMetric == -1 ? v * 3.281 : v);
}

QString FNMeasureMakeStr(Single feet, bool withUnit)
{
    QString result;
    float marker = 0;
    qs::guarded("QS1.FNMeasureMakeStr", marker, [&] {
        marker = 1;
        QString t;
        if (gUseMetric == -1) {
            const Single m = toSingle(double(feet) * 0.3048);
            t = FormatMask(m, QStringLiteral("#,###.###"));
        } else {
            t = FormatMask(feet, QStringLiteral("##,###.##"));
        }
        marker = 2;
        t = t.trimmed();
        // The mask's dot stays on whole figures, so "12." becomes "12", and zero's "." becomes
        // empty before WithZeroShown makes it "0".
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        t = WithZeroShown(t);
        marker = 3;
        if (withUnit) t += gUseMetric == -1 ? QStringLiteral("m") : QStringLiteral("'");
        result = t;
    });
    return result;
}

QString FNMeasureConvertStr(const QString& s)
{
    QString result;
    float marker = 0;
    qs::guarded("QS1.FNMeasureConvertStr", marker, [&] {
        marker = 1;
        const QString t = s.trimmed();
        if (gConvertFieldsTo == 1) {
            marker = 2;
            // This mask has no decimals, so "3" metres gives 9.843 and is shown as "10'".
            const Single x = toSingle(qs::leadingNumber(t) * 3.281);
            result = WithZeroShown(FormatMask(x, QStringLiteral("##,###")).trimmed() + QLatin1Char('\''));
        } else if (gConvertFieldsTo == 2) {
            marker = 3;
            const Single x = toSingle(qs::leadingNumber(t) * 0.3048);
            result = WithZeroShown(FormatMask(x, QStringLiteral("##.###")).trimmed() + QLatin1Char('m'));
        } else {
            marker = 4;
            result = t;
        }
    });
    return result;
}

} // namespace QS1
