#include "platform/numbers.h"
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <charconv>
#include <string>
#include <system_error>

namespace qs {

double leadingNumber(QStringView s)
{
    s = s.trimmed();
    std::string buf;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && s[i] == u'-') { buf.push_back('-'); ++i; }
    bool digits = false;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        // Leading zeros are dropped so the digit count below tells the magnitude.
        if (!(s[i] == u'0' && (buf.empty() || buf == "-"))) buf.push_back(char(s[i].unicode()));
        ++i;
        digits = true;
    }
    if (digits && (buf.empty() || buf == "-")) buf.push_back('0');
    if (i < n && s[i] == u'.') {
        qsizetype j = i + 1;
        std::string frac;
        while (j < n && s[j] >= u'0' && s[j] <= u'9') { frac.push_back(char(s[j].unicode())); ++j; }
        if (!frac.empty()) { buf.push_back('.'); buf += frac; digits = true; }
    }
    if (!digits) return 0.0;
    // from_chars is locale-free (Qt sets the C library's locale from the
    // environment at start-up, which would change strtod's decimal point).
    double v = 0.0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: saturate or read as 0.
        const bool neg = buf[0] == '-';
        const size_t start = neg ? 1 : 0;
        size_t intDigits = buf.find('.') == std::string::npos ? buf.size() - start : buf.find('.') - start;
        const bool huge = intDigits > 300;
        v = huge ? (neg ? -DBL_MAX : DBL_MAX) : 0.0;
    }
    if (v == 0.0) v = 0.0; // "-0" reads as 0
    return v;
}

double leadingGroupedNumber(QStringView s)
{
    s = s.trimmed();
    const qsizetype n = s.size();
    auto digit = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    qsizetype i = n > 0 && s[0] == u'-' ? 1 : 0;
    const qsizetype first = i;
    while (digit(i)) ++i;
    const qsizetype lead = i - first;
    auto groupAt = [&](qsizetype k) { return s[k] == u',' && digit(k + 1); };
    if (lead < 1 || lead > 3 || s[first] == u'0' || i >= n || !groupAt(i)) return leadingNumber(s);
    // The figure without its separators, then whatever followed it, read by
    // the one rule; so the limits hold as for plain digits.
    QString plain = s.left(i).toString();
    while (i < n && groupAt(i)) {
        if (!digit(i + 2) || !digit(i + 3) || digit(i + 4)) return leadingNumber(s);
        plain += s.mid(i + 1, 3);
        i += 4;
    }
    plain += s.mid(i);
    return leadingNumber(plain);
}

qint64 truncToInteger(double v)
{
    if (std::isnan(v)) return 0;
    constexpr double lim = 9223372036854775807.0; // 2^63
    if (v >= lim) return std::numeric_limits<qint64>::max();
    if (v <= -lim) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

qint64 addSaturating(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 partWay(qint64 a, qint64 b, double f)
{
    qint64 span = 0;
    if (!__builtin_sub_overflow(b, a, &span)) return addSaturating(a, truncToInteger(double(span) * f));
    // A span beyond 64 bits: the step is too, so the sum is taken in double.
    return truncToInteger(double(a) + std::trunc((double(b) - double(a)) * f));
}

int clampToInt(qint64 v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace qs
