#pragma once
// The photometric calculation of the main window: throw, centre illuminance,
// beam and field diameters, angle of incidence and wash spacing for the type
// the instrument popup shows at the geometry of the length fields.

class MainWnd;

namespace QS3 {

// Recalculates the main window's results from its fields as they are typed
// (does nothing when there is no main window). A change of units asked for
// (gConvertFieldsTo) is first applied to the four length fields, whether or
// not a type is shown, and then cleared. The trim and floor sliders are
// moved to the nearest whole feet without their change handlers. Where the
// fields give no figures (no type, a trim or floor distance out of range, no
// throw) every result figure is emptied. It does not repaint the diagrams:
// callers ask both canvases to repaint.
void DoCalcs();

// Empties the six result figures: throw, centre illuminance, beam and field
// diameter, angle of incidence and wash spacing. The message line that holds
// the wash spacing keeps the list's "No matches found".
void emptyResults(MainWnd& w);

} // namespace QS3
