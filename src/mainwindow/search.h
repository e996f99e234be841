#pragma once
// The two searches of the main window, Find Best Match and Find Others Like
// This. Everything that needs no widget lives here: the wanted angle, the
// filters, the zoom setting and brightness of each listed type and the
// brightest-first order. It works on the shared instrument-type table with the
// settings handed in as plain values; the window's handlers only read their
// fields, call it and fill the popup.
#include <QStringList>
#include "platform/types.h"

namespace Search {

// The one real difference in how the two searches compare angles: Find Best
// Match works its angle out from a geometry in double precision, Find Others
// Like This takes the angle typed in a field and compares in single precision.
enum class Precision { Double, Single };

struct Query {
    double wanted = 0;     // degrees
    double tolerance = 0;  // degrees, either side of the wanted angle
    bool beamMode = true;  // compare beam angles, else field angles
    Precision precision = Precision::Double;
};

// Lengths in feet.
struct Geometry {
    double trim = 0;   // height of the instrument above the floor
    double floor = 0;  // its distance along the floor from the focus point
    double focus = 0;  // height of the focus point
    double width = 0;  // width of the pool wanted
};

// Find Best Match: the angle whose pool at the focus point is the area width
// across, and a tolerance of picky percent of it.
double throwDistance(const Geometry& g);
Query queryFromGeometry(const Geometry& g, Integer picky, bool beamMode);
// Find Others Like This: the angle as read from its field.
Query queryFromAngle(Single wanted, Integer picky, bool beamMode);

// For a zoom type narrow..wide is its range; for any other type only `own`
// counts. The bounds are inclusive.
bool passesAngleFilter(const Query& q, bool zoom, Integer own, Integer narrow, Integer wide);

// Where a zoom type must be set to give the wanted angle, as a beam and a
// field angle in whole degrees.
struct ZoomSetting {
    Integer beam = 0;
    Integer field = 0;
    bool operator==(const ZoomSetting&) const = default;
};
ZoomSetting zoomSetting(const Query& q, Integer beam, Integer beamWide, Integer field, Integer fieldWide);

// Puts the search fields of every type back to "not listed".
void clearResults();

// Walks the table, marks the types that pass the group, angle and class
// filters (in that order), records their zoom setting and brightness figure,
// then orders the table brightest first. A class code outside 0..4 of a type
// that got as far as the class filter raises OutOfBoundsException; what was
// marked before it stays marked. Returns the number of types listed.
Integer markSuitable(const Query& q, Integer viewGroups, const QSArray<Integer>& currentClass);

// The names of the listed types in table order: the rows of the popup.
QStringList listedNames();

// Rounds to single precision, saturating instead of overflowing.
Single toSingle(double v);

} // namespace Search
