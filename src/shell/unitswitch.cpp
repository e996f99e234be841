/*
 * Stores the two preference choices and works out which conversion the length entries still need.
 */
#include "shell/unitswitch.h"
#include "library/globals.h"

namespace QS5 {

using namespace Globals;

bool commitPreferences(bool fieldAnglesSelected, bool metricTicked)
{
    const Integer old = gUseMetric;
    gUseBeamAngles = fieldAnglesSelected ? kFalse : kTrue;
    bool changed = false;
    if (metricTicked) {
        gUseMetric = kTrue;
        if (old == kFalse) {
            // Going metric with 1 pending gives 0, as nothing was converted yet; with 0 pending it
            // gives 2.
            gConvertFieldsTo = gConvertFieldsTo == 1 ? 0 : 2;
            changed = true;
        }
    } else {
        gUseMetric = kFalse;
        if (old == kTrue) {
            gConvertFieldsTo = gConvertFieldsTo == 2 ? 0 : 1;
            changed = true;
        }
    }
    return changed;
}

} // namespace QS5
