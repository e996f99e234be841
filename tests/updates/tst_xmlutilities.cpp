#include <QtTest>
#include "support/testsupport.h"
#include "platform/failures.h"
#include "updates/xmlutilities.h"

using namespace XML_Utilities;

namespace {
// A document as the update list is parsed: comments and white space kept.
struct Doc {
    pugi::xml_document doc;
    explicit Doc(const QByteArray& text)
    {
        QString why;
        if (!parseDocument(doc, text, &why)) qFatal("fixture does not parse: %s", qPrintable(why));
    }
    pugi::xml_node at(const char* xpath) const { return doc.select_node(xpath).node(); }
};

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
        QCOMPARE(QString::fromUtf8(n.name()), found);
        QVERIFY(reported.isEmpty());
    }

    void findOneReportsABadExpression()
    {
        Doc d("<a/>");
        QVERIFY(!findOne(d.doc, "//[", record));
        QCOMPARE(reported, QStringList{"XMLException when searching #document using xPath expression //["});
        QVERIFY_THROWS_EXCEPTION(NilObjectException, findOne(pugi::xml_node(), "//a", record));
    }

    void findOneShowsItsMessageInAPlainBox()
    {
        qs::test::ScriptedSeams s;
        Doc d("<a/>");
        findOne(d.doc, "//[");
        QCOMPARE(s.messages.size(), size_t(1));
        QVERIFY(s.messages[0].plainText);
    }

    void getText_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("xpath");
        QTest::addColumn<QString>("text");
        QTest::newRow("marks turned back") << QByteArray("<t>a\xC2\xAB" "b\xC2\xBB" "c</t>") << QByteArray("/t") << "a<b>c";
        QTest::newRow("close before open") << QByteArray("<t>\xC2\xBB x \xC2\xAB</t>") << QByteArray("/t") << "> x <";
        QTest::newRow("escaped marks") << QByteArray("<t>&#171;b&#187;</t>") << QByteArray("/t") << "<b>";
        QTest::newRow("white space kept") << QByteArray("<t> Linux\n</t>") << QByteArray("/t") << " Linux\n";
        QTest::newRow("no child") << QByteArray("<t/>") << QByteArray("/t") << "";
        QTest::newRow("element first") << QByteArray("<t><b>x</b>y</t>") << QByteArray("/t") << "";
        QTest::newRow("CDATA first") << QByteArray("<t><![CDATA[x]]></t>") << QByteArray("/t") << "";
        QTest::newRow("comment first") << QByteArray("<t><!--c-->x</t>") << QByteArray("/t") << "";
        QTest::newRow("first text node only") << QByteArray("<t>one<!--c-->two</t>") << QByteArray("/t") << "one";
        QTest::newRow("a text node itself") << QByteArray("<t>a\xC2\xAB</t>") << QByteArray("/t/text()") << "a<";
    }
    void getText()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, xpath);
        QFETCH(QString, text);
        Doc d(xml);
        QCOMPARE(XML_Utilities::getText(d.at(xpath.constData()), record), text);
        QVERIFY(reported.isEmpty());
    }

    void getTextOfNone()
    {
        QCOMPARE(XML_Utilities::getText(pugi::xml_node(), record), QString());
        QCOMPARE(reported, QStringList{"NilObjectException when getting text from a textNode"});
    }

    void children_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("textNode");
        QTest::addColumn<bool>("passingOver");   // hasChildren(node, true)
        QTest::addColumn<bool>("counting");      // hasChildren(node, false)
        QTest::newRow("only text") << QByteArray("<t>x</t>") << true << false << true;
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

    void wellFormedness_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("declaration, comment, root, white space") << QByteArray("<?xml version=\"1.0\"?>\n<!--c-->\n<a>x</a>\n") << true;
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
    }
    void wellFormedness()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        pugi::xml_document doc;
        QString why;
        QCOMPARE(parseDocument(doc, xml, &why), accepted);
        QCOMPARE(why.isEmpty(), accepted);
        if (!accepted) QVERIFY(!doc.first_child());
    }

    void encodingFromTheDocument()
    {
        pugi::xml_document doc;
        QVERIFY(parseDocument(doc, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xAB\xE9\xBB</t>")));
        QCOMPARE(XML_Utilities::getText(doc.select_node("/t").node(), record), QStringLiteral("<\u00E9>"));
    }
};

QS_TEST_MAIN(TstXmlUtilities)
#include "tst_xmlutilities.moc"
