// The editor's entries read as a type's numbers, the duplicate-name test and
// the store into the table, without the editor window.
#include <QtTest>
#include <functional>
#include <limits>
#include "editor/typestore.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"

using namespace Globals;
using QS3::StoreOutcome;
using QS3::TypeEntries;
using qs::test::addType;
// Registers StoreOutcome with the meta-type system, so that editFindsItsType can keep an expected
// outcome in a data column and read it back with QFETCH.
Q_DECLARE_METATYPE(QS3::StoreOutcome)

namespace {

constexpr Integer kMax = std::numeric_limits<Integer>::max();
constexpr Integer kMin = std::numeric_limits<Integer>::min();

// The default numbers are ones the store accepts unchanged, so a test that passes only a name can
// be refused only for its name or for lack of room. The zoom flag and the wide texts are left as
// TypeEntries starts them.
TypeEntries entries(const QString& name, const QString& beam = "20", const QString& field = "30",
                    const QString& candle = "1000")
{
    TypeEntries e;
    e.name = name;
    e.beam = beam;
    e.field = field;
    e.candle = candle;
    return e;
}

// Sets the zoom tick on top of the default narrow numbers. zoomNumbers compares the narrow result
// with 20 and 30, so changing the defaults of entries() means changing those checks too.
TypeEntries zoomEntries(const QString& beamWide, const QString& fieldWide, const QString& candleWide)
{
    TypeEntries e = entries("Zoomy");
    e.zoom = true;
    e.beamWide = beamWide;
    e.fieldWide = fieldWide;
    e.candleWide = candleWide;
    return e;
}

// The tests compare these texts in full, CR LF pairs included, so a change of wording or line ends
// in the editor's messages has to be made here as well.
const QString kNoName = QStringLiteral("Sorry!\r\n\r\nInstrument Types must have a name.");
const QString kDuplicate = QStringLiteral("Sorry!\r\n\r\nThat unit is already on the list");
const QString kFull = QStringLiteral("Sorry!\r\n\r\nStorage space is full");

} // namespace

class TstTypeStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each of its data rows. The
    // fixed indexes and counts below, and the checks that gDirty is still false, depend on that
    // fresh start.
    void init() { qs::test::resetModel(); }

    // The narrow angles and the candlepower as they are stored.
    void narrowNumbers_data()
    {
        QTest::addColumn<QString>("beam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("candle");
        QTest::addColumn<Integer>("storedBeam");
        QTest::addColumn<Integer>("storedField");
        QTest::addColumn<Integer>("storedCandle");
        QTest::newRow("as typed") << "20" << "30" << "1000" << Integer(20) << Integer(30) << Integer(1000);
        QTest::newRow("beam 0 takes the field") << "0" << "30" << "1" << Integer(30) << Integer(30) << Integer(1);
        QTest::newRow("field empty takes the beam") << "25" << "" << "1" << Integer(25) << Integer(25) << Integer(1);
        QTest::newRow("both empty give 1 and 1") << "" << "" << "" << Integer(1) << Integer(1) << Integer(0);
        QTest::newRow("fraction truncated") << "12.9" << "40" << "99.99" << Integer(12) << Integer(40) << Integer(99);
        QTest::newRow("negative beam becomes 1") << "-5" << "20" << "1" << Integer(1) << Integer(20) << Integer(1);
        QTest::newRow("negative field becomes 1") << "20" << "-3" << "1" << Integer(20) << Integer(1) << Integer(1);
        QTest::newRow("degree sign ends the number") << "18\u00B0" << "24\u00B0" << "1" << Integer(18) << Integer(24)
                                                     << Integer(1);
        // A candlepower may carry thousands separators; an angle may not.
        QTest::newRow("thousands separator") << "10" << "20" << "25,000" << Integer(10) << Integer(20)
                                             << Integer(25000);
        QTest::newRow("thousands separators") << "10" << "20" << "1,350,000" << Integer(10) << Integer(20)
                                              << Integer(1350000);
        QTest::newRow("a comma not before three digits ends it") << "10" << "20" << "1,35" << Integer(10)
                                                                 << Integer(20) << Integer(1);
        QTest::newRow("a comma before four digits ends it") << "10" << "20" << "12,3456" << Integer(10)
                                                            << Integer(20) << Integer(12);
        QTest::newRow("a comma ends an angle") << "1,000" << "2,500" << "1" << Integer(1) << Integer(2) << Integer(1);
        QTest::newRow("no leading number reads 0") << "about 20" << "x" << "bright" << Integer(1) << Integer(1)
                                                   << Integer(0);
        QTest::newRow("blanks around the number") << "  20 " << " 30" << " 7 " << Integer(20) << Integer(30)
                                                  << Integer(7);
        QTest::newRow("negative candlepower kept") << "10" << "20" << "-5" << Integer(10) << Integer(20) << Integer(-5);
        // Too many digits for 64 bits: held at the ends, never wrapped.
        QTest::newRow("huge saturates") << "99999999999999999999" << "99999999999999999999"
                                        << "99999999999999999999" << kMax << kMax << kMax;
        QTest::newRow("huge negative") << "-99999999999999999999" << "30" << "-99999999999999999999" << Integer(1)
                                       << Integer(30) << kMin;
        QTest::newRow("very long digit run") << QString(400, '9') << "" << QString(400, '9') << kMax << kMax << kMax;
        QTest::newRow("grouped beyond 64 bits") << "10" << "20" << "99,999,999,999,999,999,999" << Integer(10)
                                                << Integer(20) << kMax;
        QTest::newRow("grouped beyond 64 bits, negative") << "10" << "20" << "-99,999,999,999,999,999,999"
                                                          << Integer(10) << Integer(20) << kMin;
    }
    void narrowNumbers()
    {
        QFETCH(QString, beam);
        QFETCH(QString, field);
        QFETCH(QString, candle);
        QFETCH(Integer, storedBeam);
        QFETCH(Integer, storedField);
        QFETCH(Integer, storedCandle);
        const TypeRecord v = QS3::normaliseEntries(entries("A", beam, field, candle)).record;
        QCOMPARE(v.beam, storedBeam);
        QCOMPARE(v.field, storedField);
        QCOMPARE(v.fc, storedCandle);
        QCOMPARE(v.zoom, Integer(0));
    }

    // Line breaks pasted into the texts never reach the line-based library
    // file as breaks.
    void textsStayOnOneLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Fresnel 6in" << "Fresnel 6in";
        // A CR LF pair counts as one break and gives one blank. The "blank lines" row below has
        // two separate breaks and so gives two.
        QTest::newRow("CR LF") << "Fresnel\r\n6in" << "Fresnel 6in";
        QTest::newRow("LF") << "Fresnel\n6in" << "Fresnel 6in";
        QTest::newRow("CR") << "Fresnel\r6in" << "Fresnel 6in";
        QTest::newRow("blank lines") << "a\n\nb" << "a  b";
        // No longer than a library keeps, and never half a character: the
        // store is the door for code that sets the texts as well.
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("longer than a library keeps") << QString(5000, 'x') << QString(4096, 'x');
        // The smile takes two UTF-16 units, so the text is 4097 units long. A plain cut at 4096
        // would leave the first half of the pair behind; the whole pair goes instead and 4095
        // units remain.
        QTest::newRow("a letter cut in two at the limit")
            << QString(4095, 'x') + smile << QString(4095, 'x');
        // This row tells the two orders apart. Replacing the break first gives 4097 units, cut to
        // "a " and 4094 x's. Cutting first would spend one unit more on the CR LF pair and leave
        // only 4093 x's.
        QTest::newRow("line breaks first, then the limit")
            << QString("a\r\n") + QString(4095, 'x') << "a " + QString(4094, 'x');
        // The two halves of the pair are separated by "64", so neither has its partner beside it
        // and both are removed, while the text around them closes up.
        QTest::newRow("half a letter inside") << "Par" + smile.left(1) + "64" + smile.right(1) << "Par64";
        QTest::newRow("a whole letter of two halves") << "Par " + smile << "Par " + smile;
    }
    void textsStayOnOneLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TypeEntries e = entries(typed);
        // The same text goes into both fields because name and other information have to follow
        // the same rules.
        e.other = typed;
        const TypeRecord t = QS3::normaliseEntries(e).record;
        QCOMPARE(t.name, stored);
        QCOMPARE(t.other, stored);
    }

    // The wide block: kept only as a whole zoom; otherwise a fixed type with
    // no wide values at all, as an unticked box stores it.
    void zoomNumbers_data()
    {
        QTest::addColumn<bool>("zoom");
        QTest::addColumn<QString>("beamWide");
        QTest::addColumn<QString>("fieldWide");
        QTest::addColumn<QString>("candleWide");
        QTest::addColumn<Integer>("flag");
        QTest::addColumn<Integer>("storedBeamWide");
        QTest::addColumn<Integer>("storedFieldWide");
        QTest::addColumn<Integer>("storedCandleWide");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("whole zoom") << true << "40" << "50" << "500" << kTrue << Integer(40) << Integer(50)
                                    << Integer(500) << false;
        QTest::newRow("wide beam empty takes the field") << true << "" << "40" << "500" << kTrue << Integer(40)
                                                         << Integer(40) << Integer(500) << false;
        QTest::newRow("wide field 0 takes the beam") << true << "35" << "0" << "" << kTrue << Integer(35)
                                                     << Integer(35) << Integer(0) << false;
        QTest::newRow("both wide empty") << true << "" << "" << "800" << kFalse << Integer(0) << Integer(0)
                                         << Integer(0) << true;
        QTest::newRow("wide field negative") << true << "30" << "-2" << "800" << kFalse << Integer(0) << Integer(0)
                                             << Integer(0) << true;
        QTest::newRow("wide beam negative") << true << "-1" << "40" << "800" << kFalse << Integer(0) << Integer(0)
                                            << Integer(0) << true;
        QTest::newRow("box clear, wide fields hold numbers") << false << "40" << "50" << "500" << kFalse
                                                             << Integer(0) << Integer(0) << Integer(0) << false;
        QTest::newRow("wide candlepower with a thousands separator") << true << "40" << "50" << "12,000" << kTrue
                                                                     << Integer(40) << Integer(50) << Integer(12000)
                                                                     << false;
        QTest::newRow("a comma ends a wide angle") << true << "1,000" << "2,000" << "500" << kTrue << Integer(1)
                                                   << Integer(2) << Integer(500) << false;
        QTest::newRow("huge wide values") << true << "99999999999999999999" << "99999999999999999999"
                                          << "99999999999999999999" << kTrue << kMax << kMax << kMax << false;
    }
    void zoomNumbers()
    {
        QFETCH(bool, zoom);
        QFETCH(QString, beamWide);
        QFETCH(QString, fieldWide);
        QFETCH(QString, candleWide);
        QFETCH(Integer, flag);
        QFETCH(Integer, storedBeamWide);
        QFETCH(Integer, storedFieldWide);
        QFETCH(Integer, storedCandleWide);
        QFETCH(bool, dropped);
        TypeEntries e = zoomEntries(beamWide, fieldWide, candleWide);
        e.zoom = zoom;
        const QS3::NormalisedType n = QS3::normaliseEntries(e);
        const TypeRecord& v = n.record;
        QCOMPARE(v.zoom, flag);
        QCOMPARE(v.beamWide, storedBeamWide);
        QCOMPARE(v.fieldWide, storedFieldWide);
        QCOMPARE(v.fcWide, storedCandleWide);
        QCOMPARE(n.zoomDropped, dropped);
        // The narrow block never depends on the wide one.
        QCOMPARE(v.beam, Integer(20));
        QCOMPARE(v.field, Integer(30));
    }

    // A dropped zoom is still stored, and the user is told why it is fixed;
    // each line of the message stands on a line of its own.
    void droppedZoomStoresAndTells()
    {
        addType("Other", 0, 10, 20, 100);
        qs::test::ScriptedSeams s;
        QCOMPARE(QS3::storeFromEditor(zoomEntries("", "", "800"), false, {}), StoreOutcome::Stored);
        QCOMPARE(gTypesTotal, Integer(2));
        QCOMPARE(gTypeZoomFlag(2), kFalse);
        QCOMPARE(gTypeFCWide(2), Integer(0));
        QCOMPARE(s.messageTexts(),
                 QStringList{"Zoomy\rHas no wide beam or field angles,\rso it can't be a zoom unit"});
        QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::NoIcon));
    }

    // Duplicate names are found in any letter case; the index being stored
    // is never its own duplicate; index 0 takes part.
    void checkExisting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Integer>("index");
        QTest::addColumn<bool>("unique");
        QTest::newRow("new name") << "Gamma" << Integer(3) << true;
        QTest::newRow("same name, other type") << "Alpha" << Integer(2) << false;
        QTest::newRow("other letter case") << "aLPHA" << Integer(2) << false;
        QTest::newRow("own name") << "Beta" << Integer(2) << true;
        QTest::newRow("own name, other case") << "BETA" << Integer(2) << true;
        QTest::newRow("the new slot is skipped") << "Stale" << Integer(3) << true;
        // After the reset the name at index 0 is empty, so an empty name finds a match there
        // although neither stored type has one.
        QTest::newRow("empty name matches index 0") << "" << Integer(2) << false;
    }
    void checkExisting()
    {
        QFETCH(QString, name);
        QFETCH(Integer, index);
        QFETCH(bool, unique);
        addType("Alpha", 0, 10, 20, 100);
        addType("Beta", 0, 10, 20, 100);
        gTypeNameStr(3) = "Stale"; // above the count, left by an earlier library
        // The answer starts as the opposite of what is expected, so a CheckExisting that returned
        // without setting it would fail in both kinds of row.
        bool answer = !unique;
        QS3::CheckExisting(name, index, answer);
        QCOMPARE(answer, unique);
    }

    // Adding: refusals give the slot back; a stored type starts in no group
    // even where the slot held a deleted or earlier type's groups.
    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << kNoName;
        QTest::newRow("duplicate") << "ALPHA" << kDuplicate;
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        addType("Alpha", 0, 10, 20, 100);
        qs::test::ScriptedSeams s;
        QCOMPARE(QS3::storeFromEditor(entries(name), false, {}), StoreOutcome::Refused);
        QCOMPARE(gTypesTotal, Integer(1));
        QVERIFY(!gDirty);
        QCOMPARE(s.messageTexts(), QStringList{message});
        QCOMPARE(gTypeNameStr(1), QString("Alpha"));
    }

    void addedTypeStartsClean()
    {
        addType("Alpha", 0, 10, 20, 100, false, 0, 0, 0, 2);
        // The next slot still holds a record of a larger library.
        gTypeNameStr(2) = "Old";
        gTypeGroup(2) = 6;
        gTypeSuitable(2) = -1;
        gZoomBeam(2) = 33;
        TypeEntries e = entries("Fresh", "18", "26", "92000");
        e.other = "junior";
        e.cls = 3;
        qs::test::ScriptedSeams s;
        QCOMPARE(QS3::storeFromEditor(e, false, {}), StoreOutcome::Stored);
        QVERIFY(s.messages.empty());
        QVERIFY(gDirty);
        QCOMPARE(gTypesTotal, Integer(2));
        QCOMPARE(gTypeNameStr(2), QString("Fresh"));
        QCOMPARE(gTypeOtherStr(2), QString("junior"));
        QCOMPARE(gTypeClass(2), Integer(3));
        QCOMPARE(gTypeBeam(2), Integer(18));
        QCOMPARE(gTypeField(2), Integer(26));
        QCOMPARE(gTypeFC(2), Integer(92000));
        QCOMPARE(gTypeGroup(2), Integer(0));
        QCOMPARE(gTypeSuitable(2), Integer(0));
        QCOMPARE(gZoomBeam(2), Integer(0));
        QCOMPARE(gTypeGroup(1), Integer(2));
    }

    // The editor adds up to 599 types; editing works at any count.
    void storageLimit()
    {
        for (int i = 1; i <= 599; ++i) addType(QString("T%1").arg(i), 0, 10, 20, 100);
        {
            qs::test::ScriptedSeams s;
            QCOMPARE(QS3::storeFromEditor(entries("One more"), false, {}), StoreOutcome::Full);
            QCOMPARE(s.messageTexts(), QStringList{kFull});
            QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::Stop));
            QCOMPARE(gTypesTotal, Integer(599));
            QCOMPARE(gTypeNameStr(600), QString());
        }
        qs::test::ScriptedSeams s;
        QCOMPARE(QS3::storeFromEditor(entries("T599 renamed"), true, {"T599", gLibraryIdentity, readType(599)}),
                 StoreOutcome::Stored);
        QCOMPARE(gTypeNameStr(599), QString("T599 renamed"));
        gTypesTotal = 598;
        QCOMPARE(QS3::storeFromEditor(entries("Last"), false, {}), StoreOutcome::Stored);
        QCOMPARE(gTypesTotal, Integer(599));
    }

    // An edit lands in the type it was loaded from, found again by name
    // wherever the table has moved it; it keeps the type's groups.
    void editFindsItsType_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<StoreOutcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << "Beta" << StoreOutcome::Stored << QString();
        QTest::newRow("letter case only") << "BETA" << StoreOutcome::Stored << QString();
        QTest::newRow("new name") << "Delta" << StoreOutcome::Stored << QString();
        QTest::newRow("another type's name") << "gamma" << StoreOutcome::Refused << kDuplicate;
        QTest::newRow("empty name") << "" << StoreOutcome::Refused << kNoName;
    }
    void editFindsItsType()
    {
        QFETCH(QString, newName);
        QFETCH(StoreOutcome, outcome);
        QFETCH(QString, message);
        addType("Alpha", 0, 10, 20, 100);
        addType("Gamma", 0, 10, 20, 300);
        addType("Beta", 1, 10, 20, 200, false, 0, 0, 0, 4);
        gCurrentInst = 0; // as a class box leaves it
        qs::test::ScriptedSeams s;
        const QS3::EditedType beta{"beta", gLibraryIdentity, readType(3)};
        QCOMPARE(QS3::storeFromEditor(entries(newName, "15", "25", "5000"), true, beta), outcome);
        QCOMPARE(s.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(gTypesTotal, Integer(3));
        QCOMPARE(gTypeNameStr(1), QString("Alpha"));
        QCOMPARE(gTypeNameStr(2), QString("Gamma"));
        QCOMPARE(gTypeFC(1), Integer(100));
        QCOMPARE(gTypeFC(2), Integer(300));
        QCOMPARE(gTypeNameStr(0), QString());
        if (outcome == StoreOutcome::Stored) {
            QCOMPARE(gTypeNameStr(3), newName);
            QCOMPARE(gTypeFC(3), Integer(5000));
            QCOMPARE(gTypeGroup(3), Integer(4));
            QVERIFY(gDirty);
        } else {
            QCOMPARE(gTypeNameStr(3), QString("Beta"));
            QCOMPARE(gTypeFC(3), Integer(200));
            QVERIFY(!gDirty);
        }
    }

    // The edited type was deleted meanwhile: nothing is stored anywhere, and
    // the user is told which type is gone.
    void editOfVanishedType()
    {
        addType("Alpha", 0, 10, 20, 100);
        qs::test::ScriptedSeams s;
        QCOMPARE(QS3::storeFromEditor(entries("Beta"), true, {"Beta", gLibraryIdentity, {}}), StoreOutcome::Gone);
        QCOMPARE(gTypesTotal, Integer(1));
        QCOMPARE(gTypeNameStr(1), QString("Alpha"));
        QCOMPARE(gTypeNameStr(0), QString());
        QCOMPARE(gTypeNameStr(2), QString());
        QVERIFY(!gDirty);
        QCOMPARE(s.messages.size(), size_t(1));
        QVERIFY(s.messages[0].text.startsWith("Sorry!\r\n\r\n"));
        QVERIFY(s.messages[0].text.contains("\"Beta\""));
    }

    // The edited type's entries changed after the editor was loaded (a merge
    // or a re-read): the user is asked before they are replaced, No keeps
    // them. Its groups and search marks are not the editor's and ask nothing.
    void editOfAChangedType_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        for (const char* c : {"name's letter case", "other information", "class", "beam", "field", "candlepower",
                              "zoom", "wide beam", "wide field", "wide candlepower"})
            QTest::newRow(c) << QString(c) << true;
        QTest::newRow("groups") << "groups" << false;
        QTest::newRow("search marks") << "search marks" << false;
        QTest::newRow("nothing") << "nothing" << false;
    }
    void editOfAChangedType()
    {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        addType("Alpha", 0, 10, 20, 100);
        addType("Beta", 1, 10, 20, 200, true, 30, 40, 50, 4, "info");
        const QS3::EditedType edited{"Beta", gLibraryIdentity, readType(2)};
        TypeRecord t = readType(2);
        const QMap<QString, std::function<void()>> changes{
            {"name's letter case", [&] { t.name = "BETA"; }},
            {"other information", [&] { t.other = "merged"; }},
            {"class", [&] { t.cls = 2; }},
            {"beam", [&] { t.beam = 11; }},
            {"field", [&] { t.field = 22; }},
            {"candlepower", [&] { t.fc = 77777; }},
            {"zoom", [&] { t.zoom = 0; }},
            {"wide beam", [&] { t.beamWide = 31; }},
            {"wide field", [&] { t.fieldWide = 41; }},
            {"wide candlepower", [&] { t.fcWide = 51; }},
            {"groups", [&] { t.group = 6; }},
            {"search marks", [&] { t.suitable = -1; t.howBright = 9; }},
            {"nothing", [] {}}};
        changes[change]();
        storeType(2, t);
        const QString question = "The instrument type \"Beta\" has been changed since its editor was opened. "
                                 "Replace it with the entries in the editor?";
        if (asked) {
            qs::test::ScriptedSeams s;
            s.messageAnswers = {qs::MessageButton::Alternate};
            QCOMPARE(QS3::storeFromEditor(entries("Beta", "15", "25", "5000"), true, edited), StoreOutcome::Declined);
            QCOMPARE(s.messageTexts(), QStringList{question});
            QCOMPARE(s.messages[0].defaultButton, qs::MessageSpec::AlternateDefault);
            QCOMPARE(readType(2), t);
            QVERIFY(!gDirty);
        }
        qs::test::ScriptedSeams s;
        s.messageAnswers = {qs::MessageButton::Action};
        QCOMPARE(QS3::storeFromEditor(entries("Beta", "15", "25", "5000"), true, edited), StoreOutcome::Stored);
        QCOMPARE(s.messageTexts(), asked ? QStringList{question} : QStringList());
        QCOMPARE(gTypeNameStr(2), QString("Beta"));
        QCOMPARE(gTypeFC(2), Integer(5000));
        QCOMPARE(gTypeGroup(2), t.group);
        QVERIFY(gDirty);
    }

    // Storing outside the table is a failure for the error handler, never a
    // write to index 0 or past the count.
    void updateInfoOutsideTheTable_data()
    {
        QTest::addColumn<Integer>("index");
        QTest::newRow("0") << Integer(0);
        // With one type stored, 2 is the first slot past the count. UpdateInfo does not extend the
        // table, so a caller has to raise the count before it stores a new type.
        QTest::newRow("past the count") << Integer(2);
        QTest::newRow("-1") << Integer(-1);
    }
    void updateInfoOutsideTheTable()
    {
        QFETCH(Integer, index);
        addType("Alpha", 0, 10, 20, 100);
        qs::test::ScriptedSeams s;
        QVERIFY(!QS3::UpdateInfo(index, entries("New"), false));
        QCOMPARE(gTypeNameStr(0), QString());
        QCOMPARE(gTypeNameStr(2), QString());
        // One failure per call is expected, which relies on the list of reports being empty when
        // each row starts.
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS3.UpdateInfo"));
    }
};

QS_TEST_MAIN(TstTypeStore)
#include "tst_typestore.moc"
