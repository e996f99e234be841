/*
 * Gives the update-list reader a checked pugixml tree and tolerant ways to query it. parseDocument
 * passes the bytes through checkWellFormed first and builds the tree from the UTF-8 text that
 * check hands back. findOne and getText then work on nodes of that tree, sending failures to the
 * caller's report function and returning an empty node or string.
 */
#include "updates/xmlutilities.h"
#include "platform/failures.h"
#include "platform/seams.h"
#include "updates/xmlwellformed.h"
#include <cstring>

namespace XML_Utilities {

namespace {

// The name the failure texts give a node: an element's tag, else the DOM's
// name of its kind.
QString nodeName(pugi::xml_node n)
{
    switch (n.type()) {
    case pugi::node_document: return QStringLiteral("#document");
    case pugi::node_pcdata: return QStringLiteral("#text");
    case pugi::node_cdata: return QStringLiteral("#cdata-section");
    case pugi::node_comment: return QStringLiteral("#comment");
    default: return QString::fromUtf8(n.name());
    }
}

// Resetting drops whatever part of the tree was built before the failure, so the caller finds an
// empty document.
bool refuse(pugi::xml_document& doc, QString* why, const QString& reason)
{
    doc.reset();
    if (why) *why = reason;
    return false;
}

} // namespace

void showMessage(const QString& text) { qs::plainMessage(text); }

pugi::xml_node findOne(pugi::xml_node context, const char* xpath, const Report& report)
{
    // Thrown outside the try block, so it reaches the caller and does not end up in report.
    if (!context) throw NilObjectException(QStringLiteral("findOne without a context node"));
    try {
        const pugi::xpath_node_set found = context.select_nodes(xpath);
        if (found.size() == 1) return found.first().node();
        return {};
    } catch (const pugi::xpath_exception&) {
        report(QStringLiteral("XMLException when searching ") + nodeName(context)
               + QStringLiteral(" using xPath expression ") + QString::fromUtf8(xpath));
    } catch (const XmlDomException&) {
        report(QStringLiteral("XMLDOMException when searching ") + nodeName(context)
               + QStringLiteral(" using xPath expression ") + QString::fromUtf8(xpath));
    }
    return {};
}

QString getText(pugi::xml_node node, const Report& report)
{
    if (!node) {
        report(QStringLiteral("NilObjectException when getting text from a textNode"));
        return {};
    }
    try {
        const char* value = nullptr;
        if (node.type() == pugi::node_pcdata) value = node.value();
        else if (hasTextNode(node)) value = node.first_child().value();
        // An element that is empty, or begins with a child element, a comment or a CDATA section,
        // gives an empty text without a report.
        if (!value) return {};
        return xml_unclean(QString::fromUtf8(value), QStringLiteral("\u00AB"), QStringLiteral("\u00BB"));
    } catch (const pugi::xpath_exception&) {
        report(QStringLiteral("XMLException when getting the textNode from ") + nodeName(node));
    } catch (const XmlDomException&) {
        report(QStringLiteral("XMLDOMException when getting the textNode from ") + nodeName(node));
    }
    return {};
}

QString xml_unclean(QString text, const QString& open, const QString& close)
{
    // One-character marks (the reader's) are replaced the quick way.
    const auto replace = [&text](const QString& mark, char16_t bracket) {
        if (mark.size() == 1) text.replace(mark.front(), QChar(bracket));
        else text.replace(mark, QString(QChar(bracket)));
    };
    // With the marks « and », the text «b»Hi«/b» becomes <b>Hi</b>. The second pass runs over the
    // result of the first.
    replace(open, u'<');
    replace(close, u'>');
    return text;
}

bool hasTextNode(pugi::xml_node node)
{
    return node.first_child().type() == pugi::node_pcdata;
}

bool hasChildren(pugi::xml_node node, bool passOverText)
{
    const pugi::xml_node first = node.first_child();
    // <a>text</a> gives false and <a>text<b/></a> true, because the text node has a sibling there.
    // Comments are kept by the parser and count as children.
    if (hasTextNode(node) && passOverText) return option(bool(first.next_sibling()), true, false);
    return option(bool(first), true, false);
}

bool parseDocument(pugi::xml_document& doc, QByteArrayView bytes, QString* why)
{
    std::string utf8;
    if (!checkWellFormed(bytes, utf8, why)) {
        doc.reset();
        return false;
    }
    // The check has found the document well-formed, its top level included;
    // pugixml only builds the tree. The document type's internal subset is
    // never expanded.
    constexpr unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments
                                 | pugi::parse_fragment | pugi::parse_declaration | pugi::parse_doctype
                                 | pugi::parse_pi;
    // The encoding is forced because the text is now UTF-8 even where its declaration still names
    // another, such as iso-8859-1. load_buffer works on a copy, so utf8 may go when this function
    // returns.
    const pugi::xml_parse_result r = doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    if (!r) return refuse(doc, why, QString::fromLatin1(r.description()));
    return true;
}

} // namespace XML_Utilities
