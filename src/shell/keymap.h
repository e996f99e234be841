#pragma once
// The key map gKeyMap(0..23): the key code of each logical key the program
// asks about, -1 when no code carries that key's name.
#include <QString>
#include <functional>

namespace qs::shell {

// The names of the logical keys, by index 0..23.
const QStringList& keyMapNames();

// Fills gKeyMap from the names of the key codes 0..256 (the highest code of a
// name wins). nameOf defaults to the program's own key table.
void buildKeyMap(const std::function<QString(int)>& nameOf = {});

} // namespace qs::shell
