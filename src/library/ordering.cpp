#include "library/ordering.h"
#include "library/globals.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include <QString>
#include <cmath>
#include <limits>
#include <utility>

namespace QS1 {

using namespace Globals;

namespace {

template <class T> inline void swapAt(QSArray<T>& a, Integer i, Integer j) { std::swap(a(i), a(j)); }

// Ascending by class, then by name ignoring case: true when i must come after j.
inline bool classNameAfter(Integer ci, const QString& ni, Integer cj, const QString& nj)
{
    if (cj < ci) return true;
    return ci == cj && QString::compare(ni, nj, Qt::CaseInsensitive) > 0;
}

Integer saturatingSub(Integer x, Integer y)
{
    Integer r = 0;
    if (!__builtin_sub_overflow(x, y, &r)) return r;
    return y < 0 ? std::numeric_limits<Integer>::max() : std::numeric_limits<Integer>::min();
}

} // namespace

void SSwapEm(Integer a, Integer b)
{
    float marker = 0;
    qs::guarded("QS1.SSwapEm", marker, [&] {
        marker = 1;
        if (a == b) return;
        marker = 2;
        exchangeTypes(a, b);
    });
}

void GroupSwapEm(Integer a, Integer b)
{
    float marker = 0;
    qs::guarded("QS1.GroupSwapEm", marker, [&] {
        marker = 1;
        if (a == b) return;
        (void)gNameStr(a); (void)gNameStr(b);
        marker = 2;
        swapAt(gNameStr, a, b); swapAt(gOtherStr, a, b); swapAt(gClass, a, b);
        swapAt(gGroupSource, a, b); swapAt(gGroup, a, b);
    });
}

// The table is ordered with repeated adjacent passes; any stable sort gives
// the same result, so this is a stable merge of a permutation that is then
// applied through exchanges (every move still goes through SSwapEm).
template <class Key, class Swap>
static void stableOrder(Integer n, Key after, Swap swapEm)
{
    // perm[k] = index (1-based) of the entry that belongs at position k+1.
    std::vector<Integer> perm(static_cast<size_t>(n));
    for (Integer k = 0; k < n; ++k) perm[size_t(k)] = k + 1;
    std::stable_sort(perm.begin(), perm.end(), [&](Integer x, Integer y) { return after(y, x); });
    // Apply by exchanges: pos[i] = where original entry i is now.
    std::vector<Integer> where(size_t(n) + 1), at(size_t(n) + 1);
    for (Integer i = 1; i <= n; ++i) { where[size_t(i)] = i; at[size_t(i)] = i; }
    for (Integer k = 1; k <= n; ++k) {
        const Integer want = perm[size_t(k - 1)];
        const Integer cur = where[size_t(want)];
        if (cur != k) {
            swapEm(k, cur);
            const Integer displaced = at[size_t(k)];
            at[size_t(cur)] = displaced; where[size_t(displaced)] = cur;
            at[size_t(k)] = want; where[size_t(want)] = k;
        }
    }
}

void SortTypesList()
{
    float marker = 0;
    qs::guarded("QS1.SortTypesList", marker, [&] {
        marker = 1;
        qs::WaitCursor wait;
        const Integer n = gTypesTotal;
        if (n < 2) return;
        marker = 2;
        (void)gTypeClass(n); (void)gTypeNameStr(n);
        stableOrder(n, [](Integer i, Integer j) {
            return classNameAfter(gTypeClass(i), gTypeNameStr(i), gTypeClass(j), gTypeNameStr(j));
        }, [](Integer a, Integer b) { SSwapEm(a, b); });
    });
}

void SortGroupsList()
{
    float marker = 0;
    qs::guarded("QS1.SortGroupsList", marker, [&] {
        marker = 1;
        qs::WaitCursor wait;
        const Integer n = gTypesTotal;
        if (n < 2) return;
        marker = 2;
        (void)gClass(n); (void)gNameStr(n);
        stableOrder(n, [](Integer i, Integer j) {
            return classNameAfter(gClass(i), gNameStr(i), gClass(j), gNameStr(j));
        }, [](Integer a, Integer b) { GroupSwapEm(a, b); });
    });
}

void SpecialSort()
{
    float marker = 0;
    qs::guarded("QS1.SpecialSort", marker, [&] {
        marker = 1;
        qs::WaitCursor wait;
        const Integer n = gTypesTotal;
        // The order this leaves among equal figures is kept by a save, so the
        // procedure is reproduced exactly, exchange for exchange. Every figure
        // the passes compare lies within 1..n: checked once here, so the
        // comparisons read the figures directly.
        if (n >= 2) (void)gTypeHowBright(n);
        const std::vector<Integer>& bright = gTypeHowBright.raw();
        if (n >= 2) {
            marker = 2;
            gCurrentInst = -1;
            Integer gap = n + 1;
            for (;;) {
                gap = gap / 2;
                if (gap == 0) break;
                for (Integer s = 1; s <= gap - 1; ++s) {
                    bool exchanged;
                    do {
                        exchanged = false;
                        for (Integer b = s + gap; b <= n; b += gap) {
                            const Integer a = b - gap;
                            if (bright[size_t(a)] < bright[size_t(b)]) {
                                SSwapEm(a, b);
                                exchanged = true;
                            }
                        }
                    } while (exchanged);
                }
            }
        }
        marker = 3;
        bool exchanged;
        do {
            exchanged = false;
            for (Integer i = 1; i <= n - 1; ++i) {
                if (bright[size_t(i)] < bright[size_t(i + 1)]) {
                    SSwapEm(i, i + 1);
                    exchanged = true;
                }
            }
        } while (exchanged);
    });
}

Integer CalcTolmMeasure(Integer i, Single angle)
{
    Integer result = 0;
    float marker = 0;
    qs::guarded("QS1.CalcTolmMeasure", marker, [&] {
        marker = 1;
        Integer cp;
        if (gTypeZoomFlag(i) != 0) {
            marker = 2;
            const bool beam = gUseBeamAngles == -1;
            const Integer lo = beam ? gTypeBeam(i) : gTypeField(i);
            const Integer hi = beam ? gTypeBeamWide(i) : gTypeFieldWide(i);
            Single a = angle;
            if (double(lo) > double(a)) a = Single(lo);
            if (double(a) > double(hi)) a = Single(hi);
            // The figures come from library files and may lie anywhere in the
            // 64-bit range: differences are formed in Double, and the
            // candlepower stops at the ends of the range instead of wrapping.
            const double span = double(hi) - double(lo);
            const double divisor = span > 0 ? span : 1.0;
            marker = 3;
            const double drop =
                std::fabs(double(a) - double(lo)) / divisor * (double(gTypeFC(i)) - double(gTypeFCWide(i)));
            cp = saturatingSub(gTypeFC(i), qs::truncToInteger(drop));
        } else {
            cp = gTypeFC(i);
        }
        marker = 4;
        double ratio = 0.5;
        if (gTypeField(i) != 0) {
            ratio = double(gTypeBeam(i)) / double(gTypeField(i));
            if (ratio > 1 || !(ratio > 0)) ratio = 0.5;
        }
        marker = 5;
        result = qs::truncToInteger(double(cp) * ratio);
    });
    return result;
}

} // namespace QS1
