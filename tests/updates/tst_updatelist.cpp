/*
 * Feeds small update lists, built in memory, to readUpdateList and checks the outcome, entries,
 * messages and contact it returns. Reading leaves the program's state to a second step:
 * applyListReading takes the result and a date and writes the globals for entries, messages,
 * contact and last check. Most tests stop at the returned reading, while those on failure, contact
 * and date go through both steps. Because the globals are shared, they are reset before each test
 * and data row.
 */
#include <QtTest>
#include "library/globals.h"
#include "support/testsupport.h"
#include "updatelistfixture.h"
#include "updates/updatelist.h"
#include "updates/updatesettings.h"

using namespace VersionChecking;
using qs::test::entryXml;
using qs::test::ListEntry;
using qs::test::listXml;
using qs::test::messageXml;

// Lets the outcome be stored in a QVariant, which is how Qt Test carries a column's value from
// addColumn to QFETCH.
Q_DECLARE_METATYPE(ListReading::Outcome)

namespace {
// A fixed day keeps the expected stamp constant: 2026 * 10000 + 12 * 100 + 22 = 20261222.
const QDate kToday(2026, 12, 22);

ListReading readOne(const ListEntry& e) { return readUpdateList(listXml(entryXml(e), {})); }

// Stamps of the stored messages in array order, so one comparison covers their number, order and
// identity.
QStringList stamps()
{
    QStringList s;
    for (const MessageObj& m : gMessagesAvail.raw()) s << m.IDStamp;
    return s;
}
} // namespace

class TstUpdateList : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees globals that an earlier one applied.
    void init()
    {
        qs::test::resetModel();
        resetToInitialValues();
    }

    void scramblingIsItsOwnInverse()
    {
        const QByteArray plain = qs::test::exampleList();
        const QByteArray scrambled = ConvertString(plain);
        QCOMPARE(scrambled.size(), plain.size());
        // The byte-by-byte check is needed because a ConvertString that returned its input
        // unchanged would pass both the size test and the round trip. The casts keep signed chars
        // and the promotion to int out of the comparison.
        for (qsizetype i = 0; i < plain.size(); ++i)
            QCOMPARE(quint8(scrambled[i]), quint8(quint8(plain[i]) ^ kScrambleByte));
        QCOMPARE(ConvertString(scrambled), plain);
    }

    void replyForms_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ListReading::Outcome>("outcome");
        const QByteArray list = qs::test::exampleList();
        QTest::newRow("empty") << QByteArray() << ListReading::Ignored;
        QTest::newRow("13 bytes") << QByteArray("<?xml version") << ListReading::Ignored;
        QTest::newRow("HTML page, lower case") << QByteArray("<!doctype html><html>Not found</html>") << ListReading::Ignored;
        // Unlike the page above, which opens with a document type and is Ignored, one that starts
        // at its html element is Failed.
        QTest::newRow("HTML page without the type") << QByteArray("<html><body>Oops</body></html>") << ListReading::Failed;
        // Taken as plain, not unscrambled, but XML names are case-sensitive.
        QTest::newRow("declaration in capitals") << QByteArray(list).replace("<?xml version", "<?XML VERSION") << ListReading::Failed;
        // XML itself permits a UTF-8 byte-order mark, but here the declaration has to be the very
        // first thing in the reply.
        QTest::newRow("byte-order mark first") << "\xEF\xBB\xBF" + list << ListReading::Failed;
        QTest::newRow("white space first") << " " + list << ListReading::Failed;
        QTest::newRow("scrambled") << ConvertString(list) << ListReading::Read;
        QTest::newRow("scrambled with another byte") << ConvertString(ConvertString(list).replace('\x99', '\x98')) << ListReading::Failed;
        // The padding alone is kMaxListBytes long, so the body exceeds the limit by the size of
        // the list.
        QTest::newRow("over 1 MiB") << list + QByteArray(kMaxListBytes, ' ') << ListReading::Failed;
        // White space after the root element is legal XML, so the size alone decides here: the
        // limit itself is still accepted.
        QTest::newRow("exactly 1 MiB") << list + QByteArray(kMaxListBytes - list.size(), ' ') << ListReading::Read;
        // Not well-formed: nothing of it is read.
        QTest::newRow("a NUL and more after the list") << list + QByteArray("\0junk<<<", 8) << ListReading::Failed;
        // The explicit length 8 counts the NUL, four letters and three brackets; without it the
        // constructor would stop at the NUL and append nothing. The tail is scrambled with the
        // list, so the NUL appears only after unscrambling.
        QTest::newRow("scrambled, a NUL after the list") << ConvertString(list + QByteArray("\0junk<<<", 8)) << ListReading::Failed;
        QTest::newRow("an address cut by a reference to NUL")
            << listXml({}, {}, "<contactemail>a@b.c&#0;?cc=evil@x</contactemail>") << ListReading::Failed;
        QTest::newRow("a control character in a title")
            << QByteArray(list).replace("Quellspan 64.0.1", "Quellspan\x1B[2J 64.0.1") << ListReading::Failed;
        // Writing the control character as a reference does not make it legal in XML 1.0, so this
        // fails like the raw one above.
        QTest::newRow("a reference to a control character in a message")
            << QByteArray(list).replace("are available.", "are&#7; available.") << ListReading::Failed;
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the last \x08 would swallow 911.
        QTest::newRow("a control character in the phone number")
            << listXml({}, {}, "<contactphone>555\x08\x08\x08" "911</contactphone>") << ListReading::Failed;
        QTest::newRow("an undeclared entity") << listXml({}, {}, "<contactphone>&phone;</contactphone>") << ListReading::Failed;
        // Here the entity is properly declared and the document is well-formed, yet it is refused;
        // compare the undeclared one above.
        QTest::newRow("an entity of the document type")
            << QByteArray(list).replace("?>\n", "?>\n<!DOCTYPE updateinfo [<!ENTITY p \"555\">]>\n")
                   .replace("+1 555 0100", "&p;") << ListReading::Failed;
        // XML forbids this sequence in ordinary text, where it may only close a CDATA section.
        QTest::newRow("]]> in a description") << QByteArray(list).replace("section view.", "section ]]> view.") << ListReading::Failed;
        QTest::newRow("-- in a comment") << QByteArray(list).replace("<updatelist>", "<updatelist><!-- a -- b -->") << ListReading::Failed;
    }
    void replyForms()
    {
        QFETCH(QByteArray, body);
        QFETCH(ListReading::Outcome, outcome);
        const ListReading r = readUpdateList(body);
        QCOMPARE(r.outcome, outcome);
        // These failures come before any entry is taken, so the flag goes with Read. A list that
        // fails at its messages still keeps its entries, as messages() checks.
        QCOMPARE(r.updatesReached, outcome == ListReading::Read);
    }

    void plainAndScrambledGiveTheSame()
    {
        const ListReading plain = readUpdateList(qs::test::exampleList());
        QCOMPARE(plain.outcome, ListReading::Read);
        QCOMPARE(plain.updates.size(), size_t(1));
        const UpdateObj& u = plain.updates[0];
        QCOMPARE(u.Title, QStringLiteral("Quellspan 64.0.1"));
        QCOMPARE(u.Description, QStringLiteral("Fixes the printing of the section view."));
        QCOMPARE(u.WebFilename, QStringLiteral("Quellspan-64.0.1.tar.gz"));
        QCOMPARE(u.WebFolder, QStringLiteral("downloads"));
        QCOMPARE(u.InstalledName, QStringLiteral("Quellspan"));
        // The outer parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QList<Integer>{u.MajorVer, u.MinorVer, u.BugVer, u.BuildNum}), (QList<Integer>{64, 0, 1, 102}));
        QVERIFY(!u.Installed);
        QCOMPARE(plain.messages.size(), size_t(1));
        QCOMPARE(plain.messages[0], (MessageObj{"spring-notice-1", true, "New instrument libraries are available."}));
        QCOMPARE(plain.contactEmail, QStringLiteral("support@example.org"));

        const ListReading scrambled = readUpdateList(ConvertString(qs::test::exampleList()));
        QCOMPARE(scrambled.updates, plain.updates);
        QCOMPARE(scrambled.messages, plain.messages);
        QCOMPARE(scrambled.contactPhone, plain.contactPhone);
    }

    // An entry with a repeated platform or without a product is dropped alone, and the reading
    // goes on. Of the four entries given, the first and the last remain, in their order.
    void skippedEntriesLeaveTheOthers()
    {
        ListEntry good;
        ListEntry twoPlatforms;
        twoPlatforms.extra = "<platform>Linux</platform>";
        ListEntry noProduct;
        noProduct.product = QByteArray();
        ListEntry second;
        second.title = "second";
        const ListReading r = readUpdateList(listXml(entryXml(good) + entryXml(twoPlatforms) + "<!--c-->"
                                                         + entryXml(noProduct) + entryXml(second), {}));
        QCOMPARE(r.updates.size(), size_t(2));
        QCOMPARE(r.updates[1].Title, QStringLiteral("second"));
    }

    void entryTexts_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("read");
        // The marks are the UTF-8 double angle quotes, read as < and >, so a title can show
        // brackets without escaping. The literal is split because b and e are hex digits and would
        // join the escape.
        QTest::newRow("marks for brackets") << QByteArray("\xC2\xAB" "beta\xC2\xBB") << QByteArray() << "<beta>";
        QTest::newRow("CDATA") << QByteArray("<![CDATA[x]]>") << QByteArray() << "";
        // A repeated title leaves the title empty but keeps the entry, whereas a repeated platform
        // drops the entry.
        QTest::newRow("two titles") << QByteArray("one") << QByteArray("<title>two</title>") << "";
        QTest::newRow("escaped markup stays text") << QByteArray("&lt;b&gt;bold&lt;/b&gt;") << QByteArray() << "<b>bold</b>";
    }
    void entryTexts()
    {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, extra);
        QFETCH(QString, read);
        ListEntry e;
        e.title = title;
        e.extra = extra;
        const ListReading r = readOne(e);
        QCOMPARE(r.updates.size(), size_t(1));
        QCOMPARE(r.updates[0].Title, read);
    }

    void listStructure_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("messages");
        const QByteArray entry = entryXml({});
        const QByteArray message = messageXml("s1", "m1");
        // Entries are not found without updateinfo above them, but the message list is still read
        // under another root.
        QTest::newRow("no updateinfo") << QByteArray("<?xml version=\"1.0\"?><x><updatelist>" + entry + "</updatelist><messagelist>"
                                                     + message + "</messagelist></x>") << 0 << 1;
        // With two updatelists neither is used, not even the filled one, and the messages are
        // unaffected.
        QTest::newRow("two updatelists") << QByteArray("<?xml version=\"1.0\"?><updateinfo><updatelist>" + entry
                                                       + "</updatelist><updatelist/><messagelist>" + message
                                                       + "</messagelist></updateinfo>") << 0 << 1;
        // A well-formed document with nothing known in it counts as Read and empty, not as Failed.
        QTest::newRow("none of the elements") << QByteArray("<?xml version=\"1.0\"?><x>text</x>") << 0 << 0;
        QTest::newRow("lists with only white space") << listXml("\n  ", "\n  ") << 0 << 0;
    }
    void listStructure()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, entries);
        QFETCH(int, messages);
        const ListReading r = readUpdateList(body);
        QCOMPARE(r.outcome, ListReading::Read);
        QCOMPARE(int(r.updates.size()), entries);
        QCOMPARE(int(r.messages.size()), messages);
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<ListReading::Outcome>("outcome");
        QTest::addColumn<QList<MessageObj>>("read");
        // The once value is matched without regard to case, so TRUE gives true.
        QTest::newRow("two stamps, in order")
            << messageXml("a", "first") + messageXml("b", "second", "TRUE") << ListReading::Read
            << QList<MessageObj>{{"a", true, "first"}, {"b", true, "second"}};
        // A stamp starts a new record, and an item without one writes to the last record. Here
        // "first" becomes "replaced", while the once value false stays because the second item
        // gives none.
        QTest::newRow("a text without a stamp goes to the record before")
            << messageXml("a", "first", "no") + messageXml(QByteArray(), "replaced", QByteArray()) << ListReading::Read
            << QList<MessageObj>{{"a", false, "replaced"}};
        QTest::newRow("an element with none of the three is passed over")
            << "<item><other/></item>" + messageXml("a", "m") << ListReading::Read << QList<MessageObj>{{"a", true, "m"}};
        // With no record yet there is nowhere to put a once value. False is let pass, but true
        // fails the reading, as a row below shows.
        QTest::newRow("a false once before any stamp changes nothing")
            << messageXml(QByteArray(), QByteArray(), "false") + messageXml("a", "m") << ListReading::Read
            << QList<MessageObj>{{"a", true, "m"}};
        QTest::newRow("a message before any stamp")
            << messageXml(QByteArray(), "orphan", QByteArray()) + messageXml("a", "m") << ListReading::Failed << QList<MessageObj>{};
        QTest::newRow("a true once before any stamp")
            << messageXml(QByteArray(), QByteArray(), "true") << ListReading::Failed << QList<MessageObj>{};
        // The inserted tags close the list that listXml opened and start a second, empty one. As
        // with updatelists, two of them mean that neither is used.
        QTest::newRow("two message lists give none")
            << messageXml("a", "m") + "</messagelist><messagelist>" << ListReading::Read << QList<MessageObj>{};
        // The last item has no stamp, so its text would go to record a; being repeated, it is
        // ignored and "m" stays.
        QTest::newRow("a repeated message element is not read")
            << messageXml("a", "m") + "<item><message>x</message><message>y</message></item>" << ListReading::Read
            << QList<MessageObj>{{"a", true, "m"}};
        // References keep the carriage return from being normalised away by the parser. The pair
        // CR LF becomes one space, as does the single line feed, giving "a b c".
        QTest::newRow("a stamp with a line break is kept on one line")
            << messageXml("a&#13;&#10;b\nc", "m") << ListReading::Read << QList<MessageObj>{{"a b c", true, "m"}};
    }
    void messages()
    {
        QFETCH(QByteArray, messages);
        QFETCH(ListReading::Outcome, outcome);
        QFETCH(QList<MessageObj>, read);
        const ListReading r = readUpdateList(listXml(entryXml({}), messages));
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(QList<MessageObj>(r.messages.begin(), r.messages.end()), read);
        // The entries come before the messages and stand either way.
        QCOMPARE(r.updates.size(), size_t(1));
    }

    void failedReadingKeepsTheStateBefore()
    {
        // The old values differ from anything the readings below bring, so a change to any of them
        // shows.
        gUpdatesAvail.raw() = {UpdateObj{}};
        gMessagesAvail.raw() = {MessageObj{"old", false, "old"}};
        Globals::gEmailStr = QStringLiteral("old@example.org");
        gLastUpdateCheckDate = 20261201;

        // Not XML at all: nothing changes.
        QVERIFY(!applyListReading(readUpdateList("<html><body>Bad gateway</body></html>"), kToday));
        QCOMPARE(gUpdatesAvail.ubound(), Integer(0));
        QCOMPARE(stamps(), QStringList{"old"});

        // Fails at the messages: the entries read stand and the messages are
        // emptied; the contact and the date do not change.
        const ListReading r = readUpdateList(listXml(entryXml({}) + entryXml({}), messageXml(QByteArray(), "x", QByteArray())));
        QCOMPARE(r.outcome, ListReading::Failed);
        QVERIFY(!applyListReading(r, kToday));
        // ubound is the highest index, so 1 means two entries: the new ones replaced the old
        // entry. Had they been added to it, this would be 2.
        QCOMPARE(gUpdatesAvail.ubound(), Integer(1));
        QCOMPARE(stamps(), QStringList());
        QCOMPARE(Globals::gEmailStr, QStringLiteral("old@example.org"));
        QCOMPARE(gLastUpdateCheckDate, Integer(20261201));
    }

    // The expected "old" values are those contact() sets beforehand, so they mean that the field
    // was left alone.
    void contact_data()
    {
        QTest::addColumn<QByteArray>("contact");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::newRow("both") << QByteArray("<contactemail>help@example.org</contactemail><contactphone>555 0100</contactphone>")
                              << "help@example.org" << "555 0100";
        QTest::newRow("empty") << QByteArray("<contactemail/><contactphone></contactphone>") << "old@example.org" << "old";
        QTest::newRow("absent") << QByteArray() << "old@example.org" << "old";
        QTest::newRow("repeated") << QByteArray("<contactemail>a@example.org</contactemail><contactemail>b@example.org</contactemail>")
                                  << "old@example.org" << "old";
        // In a mail link the part after the question mark would add a second recipient, so the
        // address is refused whole, not shortened.
        QTest::newRow("not one plain address") << QByteArray("<contactemail>a@example.org?cc=b@example.org</contactemail>")
                                               << "old@example.org" << "old";
        QTest::newRow("an address with a line break") << QByteArray("<contactemail>a@example.org\nBcc: b@example.org</contactemail>")
                                                      << "old@example.org" << "old";
        // Line breaks in a phone number are turned into single spaces and the number is kept,
        // while an address with a line break is refused.
        QTest::newRow("a phone with line breaks") << QByteArray("<contactphone>555&#13;&#10;0100\n2</contactphone>")
                                                  << "old@example.org" << "555 0100 2";
    }
    void contact()
    {
        QFETCH(QByteArray, contact);
        QFETCH(QString, email);
        QFETCH(QString, phone);
        Globals::gEmailStr = QStringLiteral("old@example.org");
        Globals::gPhoneStr = QStringLiteral("old");
        // An unusable contact does not fail the reading: applying it still returns true in every
        // row.
        QVERIFY(applyListReading(readUpdateList(listXml({}, {}, contact)), kToday));
        QCOMPARE(Globals::gEmailStr, email);
        QCOMPARE(Globals::gPhoneStr, phone);
    }

    void completeReadingRecordsTheDate()
    {
        // A list without entries, messages or contact is still a completed check, so the date is
        // recorded.
        QVERIFY(applyListReading(readUpdateList("<?xml version=\"1.0\"?><nothing/>"), kToday));
        QCOMPARE(gLastUpdateCheckDate, Integer(20261222));
        // An upper bound of -1 means the array is empty.
        QCOMPARE(gUpdatesAvail.ubound(), Integer(-1));
    }
};

QS_TEST_MAIN(TstUpdateList)
#include "tst_updatelist.moc"
