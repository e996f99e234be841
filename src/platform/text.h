#pragma once
// Line breaks in the program's texts: the program writes CR LF or a lone CR
// (messages, reports) and reads files that may hold any of CR LF, CR and LF.
// And the one length limit of the texts a library keeps.
#include <QString>

namespace qs {

// The longest text a library keeps on one of its lines (a type's name or
// other information, a group name), counted as QString and QLineEdit's
// maxLength count: in UTF-16 code units, so a character beyond U+FFFF takes
// two. In UTF-8 a unit takes at most three bytes. The reader cuts a longer
// line to it, and every field and door whose text reaches a library holds
// its text to it, so a saved library reads back as it was saved.
inline constexpr qsizetype kMaxTextLength = 4096;

// The text with each line break (CR LF, a lone CR) as one line feed, the
// platform's own: what Qt's labels and the mail link want.
QString withLineFeeds(QString s);

// The text as it can stand on one line of a line-based file (libraries,
// preferences): each line break (CR LF, a lone CR or a lone LF) becomes one
// blank, so a break can never split a value and shift every value after it.
QString oneLine(QString s);

// The first kMaxTextLength units of the text, never ending in the first half
// of a character that the cut splits.
QString cutToTextLength(QString s);

// The text as a library keeps it: on one line, without a half character (a
// text field's length limit can split a character in two, and UTF-8 has no
// form for a half), at most kMaxTextLength long.
QString libraryText(QString s);

} // namespace qs
