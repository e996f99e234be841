#pragma once
// The instrument types of the library that ships with the program, built from
// published photometric figures. Estimates are said to be estimates in each
// type's other-information text.

namespace basics {

// Makes the shared table the basics library: the six default group names and
// the types in class-and-name order. Needs the table sized for 600 types.
void fillBasicsLibrary();

} // namespace basics
