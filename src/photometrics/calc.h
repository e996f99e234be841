#pragma once
// The photometric calculation of the main window: throw, centre illuminance,
// beam and field diameters, angle of incidence and wash spacing for the type
// the instrument popup shows at the geometry of the length fields.

namespace QS3 {

// Recalculates the main window's results from its fields (does nothing when
// there is no main window). It brings the trim and floor sliders in line with
// the fields, whose change handlers may run (and recalculate) inside it. It
// does not repaint the diagrams: callers ask both canvases to repaint.
void DoCalcs();

} // namespace QS3
