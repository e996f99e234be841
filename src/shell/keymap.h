#pragma once
// The key map gKeyMap(0..23): the key code of each logical key the program
// asks about, -1 when no code carries that key's name.
#include <QString>
#include <functional>
#include "platform/types.h"

namespace qs::shell {

// The names of the logical keys, by index 0..23.
const QStringList& keyMapNames();

// Fills gKeyMap from the names of the key codes 0..256 (the highest code of a
// name wins). nameOf defaults to the program's own key table.
void buildKeyMap(const std::function<QString(int)>& nameOf = {});

} // namespace qs::shell

namespace QS5 {

// Samples the modifier keys into gShiftDown, gCtrlDown, gAltDown (and
// gOptionDown: Option is Alt here) and gCmdDown (the menu-shortcut key,
// Control here). A key counts as down when the key tracker saw it go down or
// the platform reports it held.
void CheckModKeys();
// True while the logical key k of gKeyMap (0..23) is held down; False for an
// index outside 0..23 and for a key the keyboard does not have (-1).
bool KeyIsDown(Integer k);
// The Option state as the last CheckModKeys left it; samples nothing.
bool FNOptionKeys();

} // namespace QS5
