#pragma once
// Setting the geometry sliders from a length. Used by the calculation and by
// the section view's drag.
#include "platform/types.h"

class QSlider;

namespace QS3 {

// Sets the slider to v, as a user's move does: inside the slider's range
// this is a plain setValue, and its change handler, which writes the length
// in whole feet and recalculates, runs before the call returns when the
// value changes. Outside it the slider goes to its nearest end, and the
// change handler, if it runs, leaves the field's text alone: the length
// dragged stays in the field and the calculation uses it.
void setGeometrySlider(QSlider* s, Integer v);

// For the slider's change handler: true when this change is the move to an
// end made above, so the field keeps its text. Reading it clears it.
bool takeKeepFieldText(const QSlider* s);

// Puts the slider at the whole feet nearest to a length, held within its
// range, without running its change handler: the slider only shows where
// the length lies, and the field keeps what was typed. Unless the sliders
// are held (below).
void followLength(QSlider* s, Single feet);

// While one stands, followLength leaves the sliders where they are. The drag
// holds them while it moves them itself: a calculation inside the first
// slider's handler must not move the second quietly, or that slider's own
// handler would not run and its field would keep the fraction dragged.
class HoldGeometrySliders {
public:
    HoldGeometrySliders();
    ~HoldGeometrySliders();
    HoldGeometrySliders(const HoldGeometrySliders&) = delete;
    HoldGeometrySliders& operator=(const HoldGeometrySliders&) = delete;
};

} // namespace QS3
