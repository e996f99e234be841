#pragma once
#include <QString>

namespace qs {
// Installs the real dialogs, the system opener and the real modal loop.
// Called once by main() before anything is shown.
void installRealSeams();
}
