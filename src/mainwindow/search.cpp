#include "mainwindow/search.h"
#include "library/globals.h"
#include "library/ordering.h"
#include "messages/msgbox.h"
#include "platform/numbers.h"
#include <cfloat>
#include <cmath>
#include <limits>

namespace Search {

using namespace Globals;

namespace {

// Angles are whole degrees; a result rounded down never reaches undefined
// behaviour, whatever was typed.
Integer floorToInteger(double v) { return qs::truncToInteger(std::floor(v)); }

// The angles of the kind the search compares (primary) and of the other kind
// (companion), narrow and wide end.
struct Pair {
    Integer narrow;
    Integer wide;
};

} // namespace

Single toSingle(double v)
{
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) v = std::copysign(double(FLT_MAX), v);
    return Single(v);
}

double throwDistance(const Geometry& g)
{
    const double rise = g.trim - g.focus;
    return std::sqrt(rise * rise + g.floor * g.floor);
}

Query queryFromGeometry(const Geometry& g, Integer picky, bool beamMode)
{
    const double throwFt = throwDistance(g);
    const double pi = 4 * std::atan(1.0);
    // An instrument at the focus point itself lights the whole half space:
    // the cone is 180 degrees wide.
    const double halfTan = throwFt > 0 ? g.width / 2 / throwFt
                                       : std::copysign(std::numeric_limits<double>::infinity(), g.width);
    Query q;
    q.wanted = (2 * std::atan(halfTan)) * (180 / pi);
    q.tolerance = q.wanted * (double(picky) / 100);
    q.beamMode = beamMode;
    q.precision = Precision::Double;
    return q;
}

Query queryFromAngle(Single wanted, Integer picky, bool beamMode)
{
    Query q;
    q.wanted = wanted;
    q.tolerance = toSingle(double(wanted) * double(picky) / 100);
    q.beamMode = beamMode;
    q.precision = Precision::Single;
    return q;
}

bool passesGroupFilter(Integer typeGroups, Integer viewGroups)
{
    return viewGroups == 0 || (typeGroups & viewGroups) != 0
        || (vbSupportLib::BitTest(viewGroups, kNoGroupBit) && typeGroups == 0);
}

bool passesAngleFilter(const Query& q, bool zoom, Integer own, Integer narrow, Integer wide)
{
    if (q.precision == Precision::Single) {
        const Single w = toSingle(q.wanted), t = toSingle(q.tolerance);
        if (zoom) return toSingle(double(narrow)) - t <= w && w <= toSingle(double(wide)) + t;
        const Single a = toSingle(double(own));
        return w - t <= a && a <= w + t;
    }
    const double w = q.wanted, t = q.tolerance;
    if (zoom) return double(narrow) - t <= w && w <= double(wide) + t;
    const double a = double(own);
    return w - t <= a && a <= w + t;
}

ZoomSetting zoomSetting(const Query& q, Integer beam, Integer beamWide, Integer field, Integer fieldWide)
{
    const Pair primary = q.beamMode ? Pair{beam, beamWide} : Pair{field, fieldWide};
    const Pair companion = q.beamMode ? Pair{field, fieldWide} : Pair{beam, beamWide};

    // The primary angle is the wanted one, held within the type's range.
    Integer p = floorToInteger(q.wanted);
    if (p < primary.narrow) p = primary.narrow;
    if (primary.wide < p) p = primary.wide;

    // The companion angle sits at the same zoom position r in its own range,
    // so that it agrees with what the zoom slider shows at that position (and,
    // in field mode, so the slider is put where the ranking assumed).
    const Integer span = primary.wide - primary.narrow;
    const Integer companionSpan = companion.wide - companion.narrow;
    Integer c;
    if (q.precision == Precision::Single) {
        const Single r = span > 0 ? (toSingle(q.wanted) - toSingle(double(primary.narrow))) / toSingle(double(span))
                                  : Single(1);
        c = floorToInteger(double(toSingle(double(companion.narrow)) + r * toSingle(double(companionSpan))));
    } else {
        const double r = span > 0 ? (q.wanted - double(primary.narrow)) / double(span) : 1.0;
        c = floorToInteger(double(companion.narrow) + r * double(companionSpan));
    }
    if (c < companion.narrow) c = companion.narrow;
    if (companion.wide < c) c = companion.wide;

    return q.beamMode ? ZoomSetting{p, c} : ZoomSetting{c, p};
}

void clearResults()
{
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        gTypeHowBright(i) = 0;
        gTypeSuitable(i) = 0;
        gTypeHowClose(i) = 0;
        gZoomBeam(i) = 0;
        gZoomField(i) = 0;
    }
}

Integer markSuitable(const Query& q, Integer viewGroups, const QSArray<Integer>& currentClass)
{
    Integer listed = 0;
    const Single wantedSingle = toSingle(q.wanted);
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        if (!passesGroupFilter(gTypeGroup(i), viewGroups)) continue;

        const bool zoom = gTypeZoomFlag(i) == kTrue;
        // A type whose angle of the searched kind is unknown (0) is compared by
        // its other angle.
        Integer own = q.beamMode ? gTypeBeam(i) : gTypeField(i);
        if (own == 0) own = q.beamMode ? gTypeField(i) : gTypeBeam(i);
        const Integer narrow = q.beamMode ? gTypeBeam(i) : gTypeField(i);
        const Integer wide = q.beamMode ? gTypeBeamWide(i) : gTypeFieldWide(i);
        if (!passesAngleFilter(q, zoom, own, narrow, wide)) continue;

        // Checked: a class code from a damaged library has no box.
        if (currentClass(gTypeClass(i)) != kTrue) continue;

        gTypeSuitable(i) = kTrue;
        if (zoom) {
            const ZoomSetting z = zoomSetting(q, gTypeBeam(i), gTypeBeamWide(i), gTypeField(i), gTypeFieldWide(i));
            gZoomBeam(i) = z.beam;
            gZoomField(i) = z.field;
        }
        gTypeHowBright(i) = QS1::CalcTolmMeasure(i, wantedSingle);
        ++listed;
    }
    QS1::SpecialSort();
    return listed;
}

QStringList listedNames()
{
    QStringList names;
    for (Integer i = 1; i <= gTypesTotal; ++i)
        if (gTypeSuitable(i) == kTrue) names << gTypeNameStr(i);
    return names;
}

} // namespace Search
