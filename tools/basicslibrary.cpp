/*
 * Fills the shared type table with a built-in set of lighting instruments. fillBasicsLibrary names
 * the groups, sets the type count to zero, lets one function per kind of instrument append its
 * rows, and sorts last. Rows go in through add for a fixed beam or addZoom for one with a narrow
 * and a wide end; both raise the shared gTypesTotal. Candlepower is either a literal or scaled
 * from a reference unit by atConstantFlux and rounded by estimate. The table has to be sized
 * before the fill starts.
 */
#include "basicslibrary.h"
#include "library/globals.h"
#include "library/ordering.h"
#include <QString>
#include <cmath>

using namespace Globals;

namespace basics {

namespace {

// Group bits of the six default groups.
constexpr Integer kFavorites = 1 << 1, kStock = 1 << 2, kVideo = 1 << 3, kDomestic = 1 << 4,
                  kOverseas = 1 << 5, kOtherGroup = 1 << 6;

// Takes the full angle in degrees and halves it here, so callers pass field angles as they stand.
// std::tan wants radians, hence the last factor. An angle of 60 gives tan 30° = 0.577.
double tanHalf(double degrees) { return std::tan(degrees / 2.0 * M_PI / 180.0); }

// Published tables give the field angle; a beam of about 0.7 x field is
// typical.
Integer beamOf(Integer field) { return Integer(0.7 * double(field)); }

// An estimate is given to three significant figures: more would claim a
// precision it does not have.
Integer estimate(double cd)
{
    // The scale is the power of ten of the third significant digit. For 101,072 the logarithm is
    // 5.005, its floor 5, and the scale 10^3, which gives 101,000. cd must be above zero, as the
    // logarithm has no finite value there.
    const double scale = std::pow(10.0, std::floor(std::log10(cd)) - 2.0);
    return Integer(std::round(cd / scale) * scale);
}

// At constant flux the centre candlepower goes with 1 / (tan(a/2) tan(b/2))
// for a beam of field angles a by b.
double atConstantFlux(double cd, double fromA, double fromB, double toA, double toB)
{
    // The two axes are separate factors, so a round reference can be scaled to an oval beam. Going
    // from 10 x 10 to 20 x 20 leaves about 0.246 of the candlepower. Target angles must lie above
    // 0 and below 180 degrees.
    return cd * tanHalf(fromA) * tanHalf(fromB) / (tanHalf(toA) * tanHalf(toB));
}

// Zoom ellipsoidals: scaled from the 750 W 26° fixed unit and derated by 0.8
// for the less efficient zoom optics.
Integer zoomEllipsoidalCd(double field) { return estimate(0.8 * atConstantFlux(182301, 26, 26, field, field)); }

// Lens PARs: scaled from the VNSP lens (15°, 287,100 cd).
Integer lensParCd(double a, double b) { return estimate(atConstantFlux(287100, 15, 15, a, b)); }

const QString kBeamEstimated = QStringLiteral("Beam angle estimated (0.7 x field).");
const QString kBeamsEstimated = QStringLiteral("Beam angles estimated (0.7 x field).");

// For types with one beam: the zoom flag is kFalse and the three wide-end values are 0. The count
// is raised before it is used as the index, so after a reset the first type gets index 1.
void add(const QString& name, Integer cls, Integer beam, Integer field, Integer cd, Integer groups,
         const QString& other)
{
    storeType(++gTypesTotal, {name, other, cls, beam, field, cd, kFalse, 0, 0, 0, groups});
}

// The first beam, field and cd are the narrow end, the second three the wide end. All six are
// plain Integers, so the compiler will not notice a swap.
void addZoom(const QString& name, Integer cls, Integer beam, Integer field, Integer cd, Integer beamWide,
             Integer fieldWide, Integer cdWide, Integer groups, const QString& other)
{
    storeType(++gTypesTotal, {name, other, cls, beam, field, cd, kTrue, beamWide, fieldWide, cdWide, groups});
}

void ellipsoidals()
{
    const QString hpl = QStringLiteral("575 W HPL-class lamp. ") + kBeamEstimated;
    // Beams are worked out from the field with the fraction cut off, not rounded: 19° gives 13.3,
    // stored as 13.
    struct Row { Integer field, cd, groups; };
    for (const Row& r : {Row{19, 288000, kStock | kDomestic}, Row{26, 159000, kFavorites | kStock | kDomestic},
                         Row{36, 82000, kFavorites | kStock | kDomestic}, Row{50, 35900, kStock | kDomestic}})
        add(QStringLiteral("Ellipsoidal %1° 575W").arg(r.field), kEllipsoidal, beamOf(r.field), r.field, r.cd,
            r.groups, hpl);
    const QString junior = QStringLiteral("Smaller-body unit, 575 W HPL-class lamp. ") + kBeamEstimated;
    for (const Row& r : {Row{26, 92000, kStock | kDomestic}, Row{36, 38000, kStock | kDomestic},
                         Row{50, 22900, kStock | kDomestic}})
        add(QStringLiteral("Junior Ellipsoidal %1° 575W").arg(r.field), kEllipsoidal, beamOf(r.field), r.field,
            r.cd, r.groups, junior);
    const QString w750 = QStringLiteral("750 W lamp. ") + kBeamEstimated;
    for (const Row& r : {Row{10, 783310, kDomestic}, Row{19, 260363, kDomestic}, Row{26, 182301, kDomestic},
                         Row{36, 98553, kDomestic}, Row{50, 41471, kDomestic}})
        add(QStringLiteral("Ellipsoidal %1° 750W").arg(r.field), kEllipsoidal, beamOf(r.field), r.field, r.cd,
            r.groups, w750);
    const QString older = QStringLiteral("Older 1 kW unit. ") + kBeamEstimated;
    for (const Row& r : {Row{20, 184000, kOverseas}, Row{30, 121000, kOverseas}, Row{40, 90000, kOverseas},
                         Row{50, 46000, kOverseas}})
        add(QStringLiteral("Ellipsoidal %1° 1kW (older)").arg(r.field), kEllipsoidal, beamOf(r.field), r.field,
            r.cd, r.groups, older);

    // Only single settings of the zoom ellipsoidals are published, so each
    // setting is a fixed type of its own.
    const QString zoom = QStringLiteral("750 W zoom at one published setting (beam and field). Candlepower "
                                        "estimated: scaled from the 26° fixed unit at constant flux, less 20 % "
                                        "for the zoom optics.");
    // The name carries the nominal 30°, but the stored field is 31, and the candlepower is scaled
    // to that: 182,301 x 0.693 x 0.8 is about 101,000. The beam of 22 is given outright;
    // beamOf(31) would give 21.
    add(QStringLiteral("Zoom Ellipsoidal 15-30° at 30°"), kEllipsoidal, 22, 31, zoomEllipsoidalCd(31),
        kStock | kDomestic, zoom);
    add(QStringLiteral("Zoom Ellipsoidal 25-50° at 25°"), kEllipsoidal, 19, 27, zoomEllipsoidalCd(27),
        kStock | kDomestic, zoom);
    add(QStringLiteral("Zoom Ellipsoidal 25-50° at 36°"), kEllipsoidal, 26, 37, zoomEllipsoidalCd(37),
        kFavorites | kStock | kDomestic, zoom);
}

void fresnels()
{
    // Narrow end = spot, wide end = flood; the published degrees are fields.
    const QString spotFlood = QStringLiteral("Spot to flood. ") + kBeamsEstimated;
    // Only the fields and candlepowers are listed; both beams are derived when the row is added.
    // Spot values come before flood values, the order addZoom expects.
    struct Row { const char* name; Integer spot, spotCd, flood, floodCd, groups; };
    for (const Row& r : {Row{"Fresnel 3\" 150W", 16, 6500, 58, 1600, kStock | kVideo},
                         Row{"Fresnel 6\" 500W", 16, 75000, 52, 12000, kStock | kVideo | kDomestic},
                         Row{"Fresnel 6\" 750W", 16, 92500, 70, 8800, kFavorites | kStock | kVideo | kDomestic},
                         Row{"Fresnel 8\" 1kW", 11, 100000, 48, 12000, kVideo | kOverseas}})
        addZoom(QString::fromUtf8(r.name), kFresnel, beamOf(r.spot), r.spot, r.spotCd, beamOf(r.flood), r.flood,
                r.floodCd, r.groups, spotFlood);
}

void pars()
{
    // The sealed-beam lamps throw oval beams: the narrow axis is given.
    struct Oval { const char* lamp; Integer beam, field, cd, beamWide, fieldWide, groups; };
    // Type records have no place for a second axis, so the wide one survives only in the text.
    // VNSP is stored as beam 6 and field 10, with 12° and 24° written in its description.
    for (const Oval& r : {Oval{"VNSP", 6, 10, 400000, 12, 24, kStock | kDomestic},
                          Oval{"NSP", 7, 14, 330000, 14, 26, kStock | kDomestic},
                          Oval{"MFL", 12, 21, 125000, 28, 44, kFavorites | kStock | kDomestic},
                          Oval{"WFL", 24, 45, 40000, 48, 71, kStock | kDomestic}})
        add(QStringLiteral("PAR64 %1 1kW").arg(QLatin1String(r.lamp)), kPAR, r.beam, r.field, r.cd, r.groups,
            QStringLiteral("1,000 W sealed-beam lamp. Oval beam: narrow axis given (wide axis: beam %1°, "
                           "field %2°).")
                .arg(r.beamWide)
                .arg(r.fieldWide));

    const QString vnsp = QStringLiteral("575 W lens PAR. ") + kBeamEstimated;
    // This lens is the reference for lensParCd, so its candlepower is a literal and its text calls
    // only the beam an estimate. If 287100 or 15 changes here, lensParCd must change too.
    add(QStringLiteral("Lens PAR VNSP 575W"), kPAR, beamOf(15), 15, 287100, kStock | kDomestic, vnsp);
    const QString scaled = QStringLiteral("575 W lens PAR. Candlepower estimated: scaled from the VNSP lens at "
                                          "constant flux. ") + kBeamEstimated;
    add(QStringLiteral("Lens PAR NSP 575W"), kPAR, beamOf(19), 19, lensParCd(19, 19), kStock | kDomestic, scaled);
    // Both axes go into the scaling although only the 21° one is stored. Using 21 twice would give
    // too high a figure; 21 by 34 gives about 87,800 cd.
    add(QStringLiteral("Lens PAR MFL 575W"), kPAR, beamOf(21), 21, lensParCd(21, 34),
        kFavorites | kStock | kDomestic, scaled + QStringLiteral(" Oval beam 21° x 34°: narrow axis given."));
    add(QStringLiteral("Lens PAR WFL 575W"), kPAR, beamOf(30), 30, lensParCd(30, 51), kStock | kDomestic,
        scaled + QStringLiteral(" Oval beam 30° x 51°: narrow axis given."));
    add(QStringLiteral("Lens PAR XWFL 575W"), kPAR, beamOf(60), 60, lensParCd(60, 60), kStock | kDomestic, scaled);
}

void followSpots()
{
    // Long throw: 100 fc at 150 ft needs 2.25 million cd at the narrow end.
    const double longCdWide = atConstantFlux(2250000, 5, 5, 14, 14);
    // Candela are footcandles times the distance in feet squared: 100 x 150 x 150 = 2,250,000. The
    // same figure starts the wide-end scaling above, so the two must be changed together.
    addZoom(QStringLiteral("Follow Spot, long throw"), kFollowSpot, beamOf(5), 5, 2250000, beamOf(14), 14,
            estimate(longCdWide), kOtherGroup,
            QStringLiteral("Estimate: 5-14° field zoom, at least 2.25 million cd at the narrow end for 100 fc at "
                           "150 ft; wide end scaled at constant flux. ") + kBeamsEstimated);
    // Opening from 10° to 20° leaves 300,000 x 0.246, about 73,900 cd after rounding.
    const double shortCdWide = atConstantFlux(300000, 10, 10, 20, 20);
    addZoom(QStringLiteral("Follow Spot, short throw 1kW"), kFollowSpot, beamOf(10), 10, 300000, beamOf(20), 20,
            estimate(shortCdWide), kStock | kOtherGroup,
            QStringLiteral("Estimate: 1 kW class, 10-20° field zoom, a few hundred thousand cd at the narrow "
                           "end; wide end scaled at constant flux. ") + kBeamsEstimated);
}

void others()
{
    // Candlepower is given for both ends here, so nothing is scaled; only the beams are derived,
    // 16 from 23 and 30 from 43.
    addZoom(QStringLiteral("PAR-style Fresnel hybrid 750W"), kOther, beamOf(23), 23, 174000, beamOf(43), 43, 43100,
            kVideo | kOtherGroup,
            QStringLiteral("Spot about 23°, flood about 43° (taken as field angles). ") + kBeamsEstimated);
}

} // namespace

void fillBasicsLibrary()
{
    const char* const groups[] = {"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};
    // Group numbers start at 1 and the array at 0. Group g belongs to bit 1 << g of the constants
    // at the top, so the order of these names must match them: "Video & Film" is group 3, kVideo
    // is 1 << 3.
    for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = QString::fromLatin1(groups[g - 1]);
    // add and addZoom only count upwards, so without this reset a second fill would append another
    // 35 types after the first.
    gTypesTotal = 0;
    ellipsoidals();
    fresnels();
    pars();
    followSpots();
    others();
    // Has to follow the last append, since the types arrive grouped by the calls above and not by
    // name.
    QS1::SortTypesList();
}

} // namespace basics
