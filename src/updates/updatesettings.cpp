#include "updates/updatesettings.h"

namespace VersionChecking {

Integer gLastUpdateCheckDate = 1;
Integer gUpdateFrequency = 2;
bool gShowAllUpdateResults = false;
QSArray<QString> gMessageStamps = [] { QSArray<QString> a; a.redim(-1); return a; }();

void resetToInitialValues()
{
    gLastUpdateCheckDate = 1;
    gUpdateFrequency = 2;
    gShowAllUpdateResults = false;
    gMessageStamps.redim(-1);
}

} // namespace VersionChecking
