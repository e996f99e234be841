#pragma once
#include <QString>

namespace qs {
// Installs the real dialogs, the system opener and the real modal loop.
// Called once by main() before anything is shown.
void installRealSeams();

// A message's text as the message box shows it: the program separates lines
// with CR LF or a lone CR, which Qt's labels show as a blank; each becomes a
// line feed.
QString messageLines(const QString& text);
}
