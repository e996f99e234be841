#pragma once
// Line breaks in the program's texts: the program writes CR LF or a lone CR
// (messages, reports) and reads files that may hold any of CR LF, CR and LF.
#include <QString>

namespace qs {

// The text with each line break (CR LF, a lone CR) as one line feed, the
// platform's own: what Qt's labels and the mail link want.
QString withLineFeeds(QString s);

// The text as it can stand on one line of a line-based file (libraries,
// preferences): each line break (CR LF, a lone CR or a lone LF) becomes one
// blank, so a break can never split a value and shift every value after it.
QString oneLine(QString s);

} // namespace qs
