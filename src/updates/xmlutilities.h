#pragma once
// Small routines over pugixml for reading the update list: the one node an
// XPath expression selects, an element's text with « » standing for < >,
// and whether a node has children. findOne and getText catch the XML
// failures themselves, report them with their own texts and return an
// empty result, so that the reader goes on with the rest of the list.
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <pugixml.hpp>

namespace XML_Utilities {

// Where findOne and getText send their failure texts. The default shows
// each in a plain message box (through the message-box seam).
using Report = std::function<void(const QString&)>;
void showMessage(const QString& text);

// The single node the expression selects from the context, or none (no
// match and two or more matches alike, without a message). A none context
// is a NilObjectException for the caller.
pugi::xml_node findOne(pugi::xml_node context, const char* xpath, const Report& report = showMessage);

// A text node's own value, else the value of the node's first child when
// that child is a text node, else empty; « and » turned into < and >.
// None reports "NilObjectException when getting text from a textNode".
QString getText(pugi::xml_node node, const Report& report = showMessage);

// text with every open mark turned into "<", then every close mark into ">".
QString xml_unclean(QString text, const QString& open, const QString& close);

// True when the node has a child; with passOverText, a leading text node
// alone does not count.
bool hasChildren(pugi::xml_node node, bool passOverText);
// True when the node's first child is a text node.
bool hasTextNode(pugi::xml_node node);

template <class T>
T option(bool condition, T first, T second)
{
    return condition ? first : second;
}

// Parses bytes (the encoding found from the document itself) with comments
// and white-space text kept. The document must be well-formed XML 1.0 (see
// xmlwellformed.h): one root element, nothing but white space, comments,
// processing instructions and one document type before or after it (the
// type before it), the XML declaration only first, only characters XML
// allows and no entity beyond the five predefined ones. False, with the
// reason, when it is not; the document is then left empty.
bool parseDocument(pugi::xml_document& doc, QByteArrayView bytes, QString* why = nullptr);

} // namespace XML_Utilities
