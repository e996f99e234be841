#pragma once
// Setting the geometry sliders from a length. Used by the calculation and by
// the section view's drag.
#include "platform/types.h"

class QSlider;

namespace QS3 {

// Sets the slider to v. Inside the slider's range this is a plain setValue:
// its change handler runs before the call returns when the value changes.
// Outside it the slider goes to its nearest end, and the change handler, if
// it runs, leaves the field's text alone: the length the user typed or
// dragged stays in the field and the calculation uses it.
void setGeometrySlider(QSlider* s, Integer v);

// For the slider's change handler: true when this change is the move to an
// end made above, so the field keeps its text. Reading it clears it.
bool takeKeepFieldText(const QSlider* s);

} // namespace QS3
