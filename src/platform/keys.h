#pragma once
// Key codes as the program knows them: small integers 0..256 with a name
// each (Qt's key codes are neither small nor named the way the key map
// expects), and whether the key with a given code is down at this moment.
// Qt cannot ask the keyboard for the present state of a key, so the
// tracker follows key presses and releases in an application event filter
// and forgets them when the application loses the keyboard.
#include <QString>

namespace qs::keys {

constexpr int kMaxCode = 256;

// The keyboard's name of code c ("F1", "Up", "Tab", "A", ...); an empty text
// for a code that carries no key.
QString nameOf(int code);
// The code of a Qt key (Qt::Key), or -1 when the table has none.
int codeOf(int qtKey);

// Installs the tracker on the running application (once; later calls do
// nothing). Without an application object it does nothing.
void installTracker();
// True while the key with that code is held down; false for codes outside
// 0..256 and for every key before the tracker is installed.
bool isDown(int code);
// Forgets every held key (the application lost the keyboard).
void releaseAll();

} // namespace qs::keys
