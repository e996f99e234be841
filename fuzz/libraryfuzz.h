#pragma once
// One fuzz input through the library reader and the merge, and the types it
// read through the main window (when the process has a widget application),
// with the checks that must hold for any bytes. Shared by the libFuzzer target and the test
// that replays the committed corpus.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qsfuzz {

// Runs the input; false (with the reason) when a check failed.
bool runLibraryInput(const uint8_t* data, size_t size, QString* whyNot);

} // namespace qsfuzz
