#pragma once
// The groups window's working rows and its commit, without widgets: the copy
// of the library into the rows, and the writing of one row's ticks and of the
// six names back into the library. Group k (1..6) is grid column k + 1, mask
// bit k and name field k - 1 everywhere in the groups window.
#include <QString>
#include <array>
#include "platform/types.h"

namespace qs::groups {

constexpr int kGroupCount = 6;
constexpr int kFirstTickColumn = 2;  // the column of group 1
constexpr int kGridColumns = kFirstTickColumn + kGroupCount;

using Ticks = std::array<bool, kGroupCount>;  // index k - 1 for group k

// The mask of six ticks: bit k for each ticked group k, nothing else.
Integer maskOfTicks(const Ticks& ticks);
// The ticks of a stored mask (bits 1..6; every other bit is no group).
Ticks ticksOfMask(Integer mask);

} // namespace qs::groups

namespace QS3 {

// Copies name, other information, class and group mask of types
// 1..gTypesTotal into the working rows (with each row's source index) and
// sorts the rows by class and name. Throws OutOfBoundsException, before it
// writes anything, when the rows cannot hold the library.
void CopyToGroups();

// Writes the ticks of one grid row into the group mask of its source type;
// sets gDirty when the mask changes (dropping a bit outside 1..6 is a change).
// Throws OutOfBoundsException for a source outside 1..gTypesTotal.
void StoreGroupTicks(Integer source, const qs::groups::Ticks& ticks);

// Stores the six names as typed into gGroupNameStr(1..6); sets gDirty when a
// name's text differs from the stored one in any way, letter case included.
void StoreGroupLabels(const std::array<QString, qs::groups::kGroupCount>& names);

} // namespace QS3
