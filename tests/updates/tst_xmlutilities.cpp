#include <QtTest>
#include "support/testsupport.h"
#include "platform/failures.h"
#include "updates/xmlutilities.h"

using namespace XML_Utilities;

namespace {
// A document as the update list is parsed: comments and white space kept.
struct Doc {
    // The tree has to live as long as the nodes taken from it, since a pugi::xml_node is only a
    // handle into its document. Tests therefore keep the Doc in a local variable.
    pugi::xml_document doc;
    explicit Doc(const QByteArray& text)
    {
        QString why;
        // A fixture that fails to parse is a mistake in the test itself. QVERIFY would only leave
        // this constructor and let the test go on with an empty document, so the whole run is
        // stopped.
        if (!parseDocument(doc, text, &why)) qFatal("fixture does not parse: %s", qPrintable(why));
    }
    // Gives the first match, or a null node when there is none.
    pugi::xml_node at(const char* xpath) const { return doc.select_node(xpath).node(); }
};

// Shared by all tests and emptied by init, which QtTest runs before every data row as well.
QStringList reported;
void record(const QString& t) { reported.append(t); }
} // namespace

class TstXmlUtilities : public QObject {
    Q_OBJECT
private slots:
    void init() { reported.clear(); }

    void findOneNeedsExactlyOneMatch_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("xpath");
        QTest::addColumn<QString>("found");   // tag of the node found, empty for none
        QTest::newRow("one, nested deep") << QByteArray("<a><b><updatelist n='1'/></b></a>") << QByteArray("//updatelist") << "updatelist";
        QTest::newRow("none") << QByteArray("<a><b/></a>") << QByteArray("//updatelist") << "";
        // Two matches count as none: the first is not picked, as the caller could not know which
        // one was meant.
        QTest::newRow("two") << QByteArray("<a><updatelist/><b><updatelist/></b></a>") << QByteArray("//updatelist") << "";
        QTest::newRow("relative child") << QByteArray("<a><platform/></a>") << QByteArray("/a/platform") << "platform";
    }
    void findOneNeedsExactlyOneMatch()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, xpath);
        QFETCH(QString, found);
        Doc d(xml);
        const pugi::xml_node n = findOne(d.doc, xpath.constData(), record);
        // A null node has an empty name, so this one comparison covers both the found and the not
        // found rows.
        QCOMPARE(QString::fromUtf8(n.name()), found);
        // No match, or more than one, is an ordinary answer and not a failure, so it must not
        // produce a message.
        QVERIFY(reported.isEmpty());
    }

    void findOneReportsABadExpression()
    {
        Doc d("<a/>");
        // "//[" is not valid XPath, so the evaluation itself fails. The caller gets a null node
        // and one message, which names the node searched; pugixml calls a document node's kind
        // #document.
        QVERIFY(!findOne(d.doc, "//[", record));
        QCOMPARE(reported, QStringList{"XMLException when searching #document using xPath expression //["});
        // A null starting node is treated differently from a bad expression: the exception reaches
        // the caller instead of becoming a message.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, findOne(pugi::xml_node(), "//a", record));
    }

    void findOneShowsItsMessageInAPlainBox()
    {
        qs::test::ScriptedSeams s;
        Doc d("<a/>");
        // Without a reporter argument the message goes to a message box, which ScriptedSeams
        // catches here.
        findOne(d.doc, "//[");
        QCOMPARE(s.messages.size(), size_t(1));
        // The message quotes the expression, so the box has to show it as plain text and not read
        // it as rich text.
        QVERIFY(s.messages[0].plainText);
    }

    void getText_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("xpath");
        QTest::addColumn<QString>("text");
        // C2 AB and C2 BB are the UTF-8 bytes of the two angle quotation marks, which getText
        // turns into < and >. The literal is split after each mark because b and c are hex digits
        // and would otherwise be taken into the escape.
        QTest::newRow("marks turned back") << QByteArray("<t>a\xC2\xAB" "b\xC2\xBB" "c</t>") << QByteArray("/t") << "a<b>c";
        QTest::newRow("close before open") << QByteArray("<t>\xC2\xBB x \xC2\xAB</t>") << QByteArray("/t") << "> x <";
        // 171 and 187 are the same two characters by number. The parser resolves them first, so
        // they are turned back as well.
        QTest::newRow("escaped marks") << QByteArray("<t>&#171;b&#187;</t>") << QByteArray("/t") << "<b>";
        QTest::newRow("white space kept") << QByteArray("<t> Linux\n</t>") << QByteArray("/t") << " Linux\n";
        QTest::newRow("no child") << QByteArray("<t/>") << QByteArray("/t") << "";
        // Only the first child counts. The y that follows the element is not looked for, and a
        // CDATA section or a comment in first place gives an empty text too.
        QTest::newRow("element first") << QByteArray("<t><b>x</b>y</t>") << QByteArray("/t") << "";
        QTest::newRow("CDATA first") << QByteArray("<t><![CDATA[x]]></t>") << QByteArray("/t") << "";
        QTest::newRow("comment first") << QByteArray("<t><!--c-->x</t>") << QByteArray("/t") << "";
        // The comment splits the text into two nodes, and the second is not joined on.
        QTest::newRow("first text node only") << QByteArray("<t>one<!--c-->two</t>") << QByteArray("/t") << "one";
        // A text node may be passed in directly; then its own value is used.
        QTest::newRow("a text node itself") << QByteArray("<t>a\xC2\xAB</t>") << QByteArray("/t/text()") << "a<";
    }
    void getText()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, xpath);
        QFETCH(QString, text);
        Doc d(xml);
        // The namespace is needed here: inside the class, the plain name getText means this test
        // method.
        QCOMPARE(XML_Utilities::getText(d.at(xpath.constData()), record), text);
        QVERIFY(reported.isEmpty());
    }

    void getTextOfNone()
    {
        // A null node gives an empty text and a message, where findOne throws.
        QCOMPARE(XML_Utilities::getText(pugi::xml_node(), record), QString());
        QCOMPARE(reported, QStringList{"NilObjectException when getting text from a textNode"});
    }

    void children_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("textNode");
        QTest::addColumn<bool>("passingOver");   // hasChildren(node, true)
        QTest::addColumn<bool>("counting");      // hasChildren(node, false)
        // The text is a child when counting, but with passingOver it is skipped and nothing is
        // left, hence false and then true.
        QTest::newRow("only text") << QByteArray("<t>x</t>") << true << false << true;
        // The white space is a text node of its own because the document is parsed with it kept.
        // Passing over it leads to the element, so both forms say true.
        QTest::newRow("white space then element") << QByteArray("<t>\n <e/></t>") << true << true << true;
        QTest::newRow("element first") << QByteArray("<t><e/></t>") << false << true << true;
        QTest::newRow("empty") << QByteArray("<t/>") << false << false << false;
    }
    void children()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, textNode);
        QFETCH(bool, passingOver);
        QFETCH(bool, counting);
        Doc d(xml);
        const pugi::xml_node t = d.at("/t");
        QCOMPARE(hasTextNode(t), textNode);
        QCOMPARE(hasChildren(t, true), passingOver);
        QCOMPARE(hasChildren(t, false), counting);
    }

    // pugixml by itself is lenient and takes many malformed documents, so these rows hold the
    // stricter rules of parseDocument. Where a rule has a narrow edge, an accepted row stands near
    // the refused ones to show that the check does not go too far.
    void wellFormedness_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("declaration, comment, root, white space") << QByteArray("<?xml version=\"1.0\"?>\n<!--c-->\n<a>x</a>\n") << true;
        // A document type may stand before the root but not after it or inside it, as rows further
        // down show.
        QTest::newRow("document type first") << QByteArray("<!DOCTYPE a><a/>") << true;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
        QTest::newRow("text after the root") << QByteArray("<a/>tail") << false;
        QTest::newRow("text before the root") << QByteArray("head<a/>") << false;
        QTest::newRow("CDATA after the root") << QByteArray("<a/><![CDATA[x]]>") << false;
        QTest::newRow("document type after the root") << QByteArray("<a/><!DOCTYPE a>") << false;
        QTest::newRow("declaration not first") << QByteArray("<!--c--><?xml version=\"1.0\"?><a/>") << false;
        QTest::newRow("no root") << QByteArray("<?xml version=\"1.0\"?><!--c-->") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("mismatched tags") << QByteArray("<a></b>") << false;

        // Characters.
        QTest::newRow("a NUL after the root") << QByteArray("<a>x</a>\0junk<<<", 16) << false;
        // The explicit lengths, 16 above and 10 here, carry the bytes past the NUL. Without them
        // QByteArray would stop there, and the row above would shrink to the well-formed <a>x</a>.
        QTest::newRow("a NUL in a text") << QByteArray("<a>x\0y</a>", 10) << false;
        QTest::newRow("a control character in a text") << QByteArray("<a>x\x01y</a>") << false;
        QTest::newRow("an escape character in a text") << QByteArray("<a>\x1B[31m</a>") << false;
        QTest::newRow("a control character in a comment") << QByteArray("<a><!--\x07--></a>") << false;
        QTest::newRow("a control character in an attribute") << QByteArray("<a b='\x0C'/>") << false;
        // EF BF BE is correct UTF-8, but the character it encodes is not allowed in XML. The rows
        // below break the encoding itself.
        QTest::newRow("U+FFFE in a text") << QByteArray("<a>\xEF\xBF\xBE</a>") << false;
        QTest::newRow("a byte that is no UTF-8") << QByteArray("<a>\xFF</a>") << false;
        // C0 AF spells the slash, 2F, in two bytes where one is enough. Decoders that accept such
        // forms let a character slip past checks made on the bytes.
        QTest::newRow("an overlong UTF-8 form") << QByteArray("<a>\xC0\xAF</a>") << false;
        // ED A0 80 would decode to D800, half of a UTF-16 pair and no character by itself.
        QTest::newRow("a surrogate in UTF-8") << QByteArray("<a>\xED\xA0\x80</a>") << false;
        // E2 announces two more bytes, but only 82 follows before the tag begins.
        QTest::newRow("a UTF-8 sequence cut short") << QByteArray("<a>\xE2\x82</a>") << false;
        QTest::newRow("tab, line feed and carriage return") << QByteArray("<a>\t\n\r x</a>") << true;
        // Names, an attribute value and a text with sequences of two, three and four bytes, so
        // that the byte checks are seen to let correct ones through.
        QTest::newRow("letters beyond ASCII") << QByteArray("<\xC3\xA4-b \xC3\xA9='\xE2\x82\xAC'>\xF0\x9F\x8E\xAD</\xC3\xA4-b>") << true;

        // References.
        QTest::newRow("a reference to NUL") << QByteArray("<a>a@b.c&#0;?cc=evil@x</a>") << false;
        // A reference is held to the same rule as a character written out: &#x1B; is the escape
        // character that was refused above as a raw byte.
        QTest::newRow("a reference to a control character") << QByteArray("<a>&#x1B;</a>") << false;
        QTest::newRow("a reference to U+FFFF") << QByteArray("<a>&#xFFFF;</a>") << false;
        QTest::newRow("a reference to a surrogate") << QByteArray("<a>&#xD800;</a>") << false;
        // One above the highest code point, 10FFFF, which the accepted row below contains.
        QTest::newRow("a reference beyond Unicode") << QByteArray("<a>&#x110000;</a>") << false;
        QTest::newRow("a reference without digits") << QByteArray("<a>&#;</a>") << false;
        QTest::newRow("a reference to NUL in an attribute") << QByteArray("<a b='&#0;'/>") << false;
        QTest::newRow("an undeclared entity") << QByteArray("<a>&nbsp;</a>") << false;
        // Refused although the entity is declared: only the five predefined entities may be
        // referred to in content. The declaration alone does no harm, as the long document type
        // row below shows.
        QTest::newRow("an entity of the document type")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"evil\">]><a>&e;</a>") << false;
        QTest::newRow("an entity in an attribute") << QByteArray("<a b='&e;'/>") << false;
        QTest::newRow("a bare ampersand") << QByteArray("<a>A & B</a>") << false;
        QTest::newRow("a reference without its semicolon") << QByteArray("<a>&amp</a>") << false;
        QTest::newRow("the five entities and character references")
            << QByteArray("<a b='&lt;&#x41;&quot;'>&lt;&gt;&amp;&apos;&quot;&#65;&#x10FFFF;&#9;&#13;</a>") << true;

        // Markup.
        QTest::newRow("]]> in a text") << QByteArray("<a>x]]>y</a>") << false;
        // Only the full sequence ]]> is refused. With the > escaped, or with brackets alone, the
        // text is fine.
        QTest::newRow("]] in a text") << QByteArray("<a>]]&gt; ]] ]</a>") << true;
        QTest::newRow("-- in a comment") << QByteArray("<a><!-- a -- b --></a>") << false;
        QTest::newRow("a comment ending in --->") << QByteArray("<a><!-- a ---></a>") << false;
        // A single dash, even in ->, does not end the comment, so the </a inside it is comment
        // text and the element closes only after x.
        QTest::newRow("a comment with single dashes") << QByteArray("<a><!-- a - b -></a -->x</a>") << true;
        // Inside CDATA neither < nor & has a meaning, so the undeclared &x; is just text. Two
        // brackets without a > do not end the section.
        QTest::newRow("CDATA holding markup") << QByteArray("<a><![CDATA[<b>&x; ]] ]]></a>") << true;
        QTest::newRow("< in an attribute") << QByteArray("<a b='<'/>") << false;
        // The repeated name has another attribute in between, so comparing neighbours would not
        // find it.
        QTest::newRow("an attribute given twice") << QByteArray("<a b='1' c='2' b='3'/>") << false;
        QTest::newRow("attributes without a blank between") << QByteArray("<a b='1'c='2'/>") << false;
        QTest::newRow("an attribute without quotes") << QByteArray("<a b=1/>") << false;
        QTest::newRow("a name beginning with a digit") << QByteArray("<a><1b/></a>") << false;
        // C3 97 is the multiplication sign, which lies among the accented letters in Unicode but
        // is not allowed in a name. The literal is split because b is a hex digit.
        QTest::newRow("a name with a sign") << QByteArray("<a\xC3\x97" "b/>") << false;
        QTest::newRow("an end tag with a blank") << QByteArray("<a></a >") << true;
        QTest::newRow("a declaration inside the root") << QByteArray("<a><?xml version='1.0'?></a>") << false;
        // The target xml is reserved in any mix of capitals, while a longer name that begins with
        // it, as in the next row, is allowed.
        QTest::newRow("a processing instruction named xml") << QByteArray("<a/><?XmL x?>") << false;
        QTest::newRow("a processing instruction") << QByteArray("<a><?xml-stylesheet href='x'?></a>") << true;
        QTest::newRow("a document type inside the root") << QByteArray("<a><!DOCTYPE a></a>") << false;
        QTest::newRow("a markup declaration inside the root") << QByteArray("<a><!ELEMENT b ANY></a>") << false;

        // The declaration.
        QTest::newRow("a declaration in capitals") << QByteArray("<?XML VERSION=\"1.0\"?><a/>") << false;
        QTest::newRow("version 2.0") << QByteArray("<?xml version=\"2.0\"?><a/>") << false;
        QTest::newRow("no version") << QByteArray("<?xml encoding=\"UTF-8\"?><a/>") << false;
        QTest::newRow("an attribute the declaration has not") << QByteArray("<?xml version=\"1.0\" x=\"y\"?><a/>") << false;
        // The order is fixed: version, then encoding, then standalone. The next row has them in
        // that order and is accepted.
        QTest::newRow("standalone before the encoding")
            << QByteArray("<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>") << false;
        QTest::newRow("all three") << QByteArray("<?xml version='1.0' encoding='utf-8' standalone='no' ?><a/>") << true;
        // The bytes are plain ASCII, one per character, so they contradict the declared encoding.
        QTest::newRow("an encoding the bytes are not in") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>") << false;
        QTest::newRow("an encoding the reader does not know")
            << QByteArray("<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><a/>") << false;

        // The document type.
        QTest::newRow("a document type with its declarations")
            << QByteArray("<!DOCTYPE a SYSTEM \"a.dtd\" [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b ((c,d?)|e+)>"
                          "<!ELEMENT c EMPTY><!ATTLIST a x CDATA #IMPLIED y (p|q) \"p\" z NOTATION (n) #FIXED 'n'>"
                          "<!ENTITY e \"v&amp;&f;<\"><!ENTITY % p SYSTEM \"p.ent\"><!ENTITY u SYSTEM 'u' NDATA n>"
                          "<!NOTATION n PUBLIC \"-//x//y\">%p;<!--c--><?pi x?>]><a/>")
            << true;
        // Between the brackets only declarations, comments, processing instructions, references
        // such as %p; and white space may stand. The long row above has an example of each.
        QTest::newRow("text in the document type") << QByteArray("<!DOCTYPE a [ garbage ]><a/>") << false;
        // The reference %p; is accepted between declarations but not within one, here inside an
        // entity's value.
        QTest::newRow("a parameter entity inside a declaration")
            << QByteArray("<!DOCTYPE a [<!ENTITY % p \"x\"><!ENTITY e \"%p;\">]><a/>") << false;
        // One group may use | or a comma but not both. Nested groups may differ, as ((c,d?)|e+)
        // does in the long row above.
        QTest::newRow("a content model mixing | and ,") << QByteArray("<!DOCTYPE a [<!ELEMENT a (b|c,d)>]><a/>") << false;
        QTest::newRow("-- in a comment of the document type") << QByteArray("<!DOCTYPE a [<!-- -- -->]><a/>") << false;
        QTest::newRow("a document type without its end") << QByteArray("<!DOCTYPE a [<!ELEMENT a ANY>") << false;
    }
    void wellFormedness()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        pugi::xml_document doc;
        QString why;
        QCOMPARE(parseDocument(doc, xml, &why), accepted);
        // The reason has to be given for every refusal and must stay empty on success, so a caller
        // may show it without a further check.
        QCOMPARE(why.isEmpty(), accepted);
        // A refused document is left empty, so no half-parsed tree can be used by a caller that
        // ignores the result.
        if (!accepted) QVERIFY(!doc.first_child());
    }

    void otherEncodings_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("text");   // empty: refused
        const auto utf16 = [](const QString& s, bool le) {
            QByteArray out;
            for (const QChar c : s) {
                const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
                out += le ? QByteArray(1, lo) + QByteArray(1, hi) : QByteArray(1, hi) + QByteArray(1, lo);
            }
            return out;
        };
        const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><t>\u00E9\U0001F3AD</t>");
        QTest::newRow("UTF-16, little end first") << "\xFF\xFE" + utf16(doc, true) << QStringLiteral("\u00E9\U0001F3AD");
        QTest::newRow("UTF-16, big end first") << "\xFE\xFF" + utf16(doc, false) << QStringLiteral("\u00E9\U0001F3AD");
        QTest::newRow("UTF-16 with a lone surrogate")
            << "\xFF\xFE" + utf16(QStringLiteral("<t>") + QChar(0xD800) + QStringLiteral("</t>"), true) << QString();
        QTest::newRow("UTF-16 with a NUL") << "\xFF\xFE" + utf16(QStringLiteral("<t>x</t>") + QChar(0), true) << QString();
        QTest::newRow("UTF-16 declared UTF-8")
            << "\xFF\xFE" + utf16(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><t>x</t>"), true) << QString();
        QTest::newRow("a UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<t>\xC3\xA9</t>") << QStringLiteral("\u00E9");
        QTest::newRow("Latin-1 with a control character")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\x1F</t>") << QString();
        // Only the XML declaration names an encoding: a processing
        // instruction whose target merely begins with "xml" leaves UTF-8.
        const QByteArray stylesheet = "<?xml-stylesheet type=\"text/xsl\" href=\"l.xsl\" encoding=\"ISO-8859-1\"?>";
        QTest::newRow("a stylesheet naming Latin-1, UTF-8 text") << stylesheet + "<t>caf\xC3\xA9</t>" << QStringLiteral("caf\u00E9");
        QTest::newRow("a stylesheet naming Latin-1, a byte that is no UTF-8") << stylesheet + "<t>\xFF</t>" << QString();
        QTest::newRow("a target beginning with xml naming Latin-1") << QByteArray("<?xmlenc encoding='latin1'?><t>\xE9</t>") << QString();
        QTest::newRow("the declaration after a tab, naming Latin-1")
            << QByteArray("<?xml\tversion='1.0'\tencoding='latin1'?><t>\xE9</t>") << QStringLiteral("\u00E9");
    }
    void otherEncodings()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, text);
        pugi::xml_document doc;
        QString why;
        QCOMPARE(parseDocument(doc, xml, &why), !text.isEmpty());
        if (!text.isEmpty()) QCOMPARE(XML_Utilities::getText(doc.select_node("/t").node(), record), text);
    }

    // Every name of an encoding the reader decodes, in any letter case.
    // The tree holds the decoded text whatever name the declaration
    // keeps, so pugixml never decodes the bytes a second time.
    void encodingNames_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("text");   // empty: refused
        const auto declaring = [](const QByteArray& name, const QByteArray& body) {
            return "<?xml version=\"1.0\" encoding=\"" + name + "\"?><t>" + body + "</t>";
        };
        const auto rows = [&](const QList<QByteArray>& names, const auto& add) {
            for (const QByteArray& n : names) {
                add(n);
                if (n.toUpper() != n) add(n.toUpper());
                if (n.toLower() != n) add(n.toLower());
            }
        };
        const QString cafe = QStringLiteral("caf\u00E9");
        rows({"UTF-8", "csUTF8", "utf8"}, [&](const QByteArray& n) {
            QTest::addRow("%s", n.constData()) << declaring(n, "caf\xC3\xA9") << cafe;
            QTest::addRow("%s, a byte that is no UTF-8", n.constData()) << declaring(n, "caf\xE9") << QString();
        });
        rows({"ISO-8859-1", "ISO_8859-1", "iso-ir-100", "latin1", "l1", "IBM819", "CP819", "csISOLatin1", "ISO8859-1"},
             [&](const QByteArray& n) {
                 QTest::addRow("%s", n.constData()) << declaring(n, "caf\xE9") << cafe;
                 QTest::addRow("%s, UTF-8 bytes", n.constData()) << declaring(n, "caf\xC3\xA9") << QStringLiteral("caf\u00C3\u00A9");
             });
        rows({"US-ASCII", "ANSI_X3.4-1968", "iso-ir-6", "ANSI_X3.4-1986", "ISO646-US", "us", "IBM367", "cp367", "csASCII",
              "ASCII"},
             [&](const QByteArray& n) {
                 QTest::addRow("%s", n.constData()) << declaring(n, "cafe &#233;") << QStringLiteral("cafe \u00E9");
                 QTest::addRow("%s, a byte above 0x7F", n.constData()) << declaring(n, "caf\xC3\xA9") << QString();
             });
        QTest::newRow("a byte above 0x7F in US-ASCII's comment")
            << QByteArray("<?xml version='1.0' encoding='US-ASCII'?><!--\xE9--><t>x</t>") << QString();
        // Names of encodings the reader does not decode, and names that are
        // no encoding name in XML's grammar.
        for (const char* n : {"ISO-8859-2", "windows-1252", "UTF-7", "EBCDIC-US", "latin-1", "ASCII-7"})
            QTest::addRow("%s, not decoded", n) << declaring(n, "cafe") << QString();
        QTest::newRow("ISO_8859-1:1987, no name XML allows") << declaring("ISO_8859-1:1987", "caf\xE9") << QString();
        QTest::newRow("ISO_646.irv:1991, no name XML allows") << declaring("ISO_646.irv:1991", "cafe") << QString();
    }
    void encodingNames()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, text);
        pugi::xml_document doc;
        QString why;
        QCOMPARE(parseDocument(doc, xml, &why), !text.isEmpty());
        QCOMPARE(why.isEmpty(), !text.isEmpty());
        if (!text.isEmpty()) QCOMPARE(XML_Utilities::getText(doc.select_node("/t").node(), record), text);
    }

    void encodingFromTheDocument()
    {
        pugi::xml_document doc;
        // AB, E9 and BB are single characters in Latin-1 but malformed as UTF-8, so the document
        // parses only if its declared encoding is followed. The two marks then become < and >, as
        // in any other encoding.
        QVERIFY(parseDocument(doc, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xAB\xE9\xBB</t>")));
        QCOMPARE(XML_Utilities::getText(doc.select_node("/t").node(), record), QStringLiteral("<\u00E9>"));
    }
};

QS_TEST_MAIN(TstXmlUtilities)
#include "tst_xmlutilities.moc"
