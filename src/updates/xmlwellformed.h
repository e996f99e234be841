#pragma once
// Whether bytes from outside are a well-formed XML 1.0 document, checked
// before pugixml builds its tree: pugixml does not check characters, stops
// at a NUL, keeps references it does not know as text and accepts several
// other things a well-formed document never holds.
//
// The encoding is found from a byte-order mark or the first bytes of "<?xml"
// in UTF-16 or UTF-32, else from the XML declaration alone: ISO-8859-1 or
// US-ASCII (UTF-8 with no byte above 0x7F) when it gives one of their
// registered names or aliases, in any letter case, else UTF-8. An encoding
// the declaration names must be the one found. Every
// character must be one XML allows, every reference one of the five
// predefined entities or a character reference to such a character (the
// document type's entities are never expanded, so a reference to one is
// refused too), and the markup must follow the XML grammar: names, unique
// attributes, no "<" in attribute values, no "]]>" in text, no "--" in
// comments, matching tags, one root, the declaration only first, the
// document type's markup declarations in their own syntax.
#include <QByteArrayView>
#include <QString>
#include <string>

namespace XML_Utilities {

// True when bytes are a well-formed document; utf8 then holds it as UTF-8
// without a byte-order mark. False with the reason (and where) otherwise.
bool checkWellFormed(QByteArrayView bytes, std::string& utf8, QString* why = nullptr);

} // namespace XML_Utilities
