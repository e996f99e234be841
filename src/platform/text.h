#pragma once
// Texts kept in line-based files (libraries, preferences) and texts from
// outside that end up there.
#include <QString>

namespace qs {

// The text as it can stand on one line of such a file: each line break
// (CR LF, a lone CR or a lone LF) becomes one blank, so a break can never
// split a value and shift every value after it.
QString oneLine(QString s);

} // namespace qs
