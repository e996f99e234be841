#pragma once
// The main window's instrument popup: emptying it together with the per-type
// search state, and refilling it from the table under the class and group
// filters. Neither selects a row or sets the current selection; the callers
// choose the row and show the type.

namespace QS1 {

// What the message line says when the filled list holds no type.
inline constexpr char kNoMatchesFound[] = "No matches found";

void ClearTheList();
void FillTheList();

} // namespace QS1
