#pragma once
// The update check's settings that outlive a run (the preferences file keeps
// them) and its one-shot report flag.
#include <QString>
#include "platform/types.h"

namespace VersionChecking {

extern Integer gLastUpdateCheckDate;   // day of the year of the last fetch; -1 after Check Now
extern Integer gUpdateFrequency;       // 0 never, 1 daily, 2 weekly, 3 monthly
extern bool gShowAllUpdateResults;     // the next check also reports "up to date"
extern QSArray<QString> gMessageStamps; // stamps of the server messages already shown

// Puts the four back to their values before start-up (1, 2, False, empty).
void resetToInitialValues();

} // namespace VersionChecking
