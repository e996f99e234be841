#pragma once
// The Preferences dialog's commit, without the dialog: the search basis, the
// unit system, and the pending conversion of the main window's length
// entries that a change of units asks for.

namespace QS5 {

// Sets gUseBeamAngles and gUseMetric from the dialog's choices. A change of
// units asks the next calculation to convert the entries (gConvertFieldsTo);
// a change back before any calculation did so cancels that request, since
// the entries are still in the unit chosen now. True when the units changed.
bool commitPreferences(bool fieldAnglesSelected, bool metricTicked);

} // namespace QS5
