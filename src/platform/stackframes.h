#pragma once
// Turns captured return addresses into frame texts of the form the stack
// cleaner reads: "Module.Routine%<result codes>%<parameter codes>".
//
// Only frames of the program's own code are kept. Qt, the C++ runtime and
// the plumbing between a raise and the handler (the guard, the failure
// constructors, moc glue, std::function trampolines, main) count as start-up
// frames and are dropped. Symbols resolve because the program links with
// -rdynamic; frames whose symbol is not exported (static functions) are
// dropped as well, since nothing readable can be said about them.
#include <QString>
#include <vector>

namespace qs {

// One frame text per kept frame, innermost first; consecutive repeats (a
// lambda body and the routine that holds it) are written once.
std::vector<QString> frameTexts(const std::vector<void*>& frames);

// The frame text of one demangled signature such as
// "QS1::CalcTolmMeasure(long long, float)", or an empty text when the frame
// is not one of the program's own (start-up, runtime or Qt frames).
QString frameTextFromSignature(const QString& demangled);

// The type code of one demangled C++ parameter or result type ("QString",
// "long long&", "QSArray<QString>&" ...).
QString typeCodeOf(const QString& cppType);

} // namespace qs
