#pragma once
// The pictures kept with the application's resources. Each accessor opens its
// picture by name on the first call and keeps it; later calls hand back the
// same image without loading again. While a picture could not be opened, the
// next call tries again. A picture that cannot be opened raises IOException.
#include <QImage>

const QImage& kRight();           // the standing figure of the section view, 165 px to the foot
const QImage& BeamFieldDiagram(); // sketch of beam and field angles
const QImage& BigQ();             // the program's logo, 131 x 140
const QImage& CheckMark();        // a tick in a ticked grid cell
const QImage& CheckMarkLtGrey();  // the same tick, light grey, for an unticked cell
