#pragma once
// One fuzz input through the update-list reception (classification,
// unscrambling, parse, entries, messages, contact), with the checks that must
// hold for any bytes. Shared by the libFuzzer target and the test that
// replays the committed corpus.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qsfuzz {

// Runs the input; false (with the reason) when a check failed.
bool runUpdateListInput(const uint8_t* data, size_t size, QString* whyNot);

} // namespace qsfuzz
