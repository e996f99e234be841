// The photometric calculation: worked examples, label texts in both unit
// systems, the gates that leave results alone, and the unit conversion.
#include <QLabel>
#include <QtTest>
#include "fixture.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "photometrics/calc.h"
#include <limits>

using namespace Globals;

namespace {
// Marks a label as not written since markResults. It differs from the empty string, so a cleared
// label and an untouched one can be told apart.
const QString kPrev = QStringLiteral("prev");
}

class TestDoCalcs : public QObject {
    Q_OBJECT

private:
    // Every result label holds "prev" before the call, so a row shows which
    // labels the call wrote and which it left alone.
    static void markResults(MainWnd* w)
    {
        // The caption label is marked too, since a successful calculation writes it while a
        // stopped one leaves it as it was.
        for (QLabel* l : {w->ThrowEF, w->FootcandlesEF, w->CtrFootcandlesLabel, w->BeamDiameterEF,
                          w->FieldDiameterEF, w->AngleIncidenceEF, w->MessagesEF})
            l->setText(kPrev);
    }

private slots:
    // Expected figures follow from height = trim - focus and throw = sqrt(height² + floor²).
    // Footcandles are candlepower / throw², cut to a whole number; a diameter is 2 x throw x
    // tan(angle / 2). Wash is the mean of the two diameters, or three quarters of the diameter
    // when both are equal.
    void results_data()
    {
        // The column types must match the QFETCH types in results() exactly; Qt Test does not
        // convert between them and aborts on a mismatch.
        QTest::addColumn<bool>("metric");
        QTest::addColumn<bool>("zoom");
        QTest::addColumn<int>("zoomAmt");
        QTest::addColumn<int>("cp");
        QTest::addColumn<int>("cpWide");
        QTest::addColumn<QStringList>("fields"); // trim, floor, width, focus, beam, field
        QTest::addColumn<QStringList>("expected"); // throw, fc, caption, beam, field, incidence, wash
        // These last two columns are input fields that the calculation may fill in itself: an
        // empty or zero field angle, and an empty focus height.
        QTest::addColumn<QString>("fieldAngleAfter");
        QTest::addColumn<QString>("focusAfter");

        const QString fcCap = QStringLiteral("Center footcandles:");
        const QString luxCap = QStringLiteral("Center lux:");

        // Height 20 - 6 = 14 and floor 14 give a throw of sqrt(392) = 19.8 and 10000 / 392 = 25.5,
        // shown as 25. The wash comes from the diameters as displayed: (6.98 + 14.41) / 2 = 10.695
        // shows as 10.69, while the unrounded ones would give 10.70.
        QTest::newRow("worked example")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "20\u00B0", "40\u00B0"}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "14.41'", "45\u00B0", "10.69'"}
            << "40\u00B0" << "6'";
        // Lux is derived from the footcandles after they are cut to a whole number: 25 x 10.76 =
        // 269. Starting from 25.51 would give 274.
        QTest::newRow("worked example in metres")
            << true << false << 50 << 10000 << 0
            << QStringList{"6.096m", "4.267m", "2.438m", "1.829m", "20", "40"}
            << QStringList{"6.035m", "269", luxCap, "2.128m", "4.393m", "45\u00B0", "3.261m"}
            << "40" << "1.829m";
        // Spaces and trailing text must not disturb the numbers, so the figures equal the worked
        // example. The field angle's odd text also survives, since only an empty or zero one is
        // replaced.
        QTest::newRow("fields trimmed, angles with text after the number")
            << false << false << 50 << 10000 << 0
            << QStringList{"  20' ", " 14'", "8'", " 6' ", " 20 deg", "40.0x"}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "14.41'", "45\u00B0", "10.69'"}
            << "40.0x" << "6'";
        // Trim 7 with focus 6 and floor 0 gives a throw of exactly 1, so the footcandles show the
        // candlepower itself: 1000 + 2000 x 100 / 200 + 1 = 2,001. The diameters use the typed 20
        // and 40 degrees: 2 x tan(10°) = .35, written without a leading zero.
        QTest::newRow("zoom at 100: narrow plus half the difference plus one")
            << false << true << 100 << 1000 << 3000
            << QStringList{"7'", "0'", "8'", "6'", "20", "40"}
            << QStringList{"1'", "2,001", fcCap, ".35'", ".73'", "90\u00B0", ".54'"}
            << "40" << "6'";
        QTest::newRow("zoom at 200: wide candlepower plus one")
            << false << true << 200 << 1000 << 3000
            << QStringList{"7'", "0'", "8'", "6'", "20", "40"}
            << QStringList{"1'", "3,001", fcCap, ".35'", ".73'", "90\u00B0", ".54'"}
            << "40" << "6'";
        // A throw of 1 again passes the candlepower straight through, here to check the thousands
        // separators.
        QTest::newRow("eight digits grouped")
            << false << false << 50 << 12345678 << 0
            << QStringList{"7'", "0'", "8'", "6'", "10", "10"}
            << QStringList{"1'", "12,345,678", fcCap, ".17'", ".17'", "90\u00B0", ".13'"}
            << "10" << "6'";
        // 10 / 392 is about 0.03 and cuts to 0, which is shown as an empty label and not as "0".
        // The other figures are still given.
        QTest::newRow("illuminance truncating to 0 shows empty")
            << false << false << 50 << 10 << 0
            << QStringList{"20'", "14'", "8'", "6'", "20", "40"}
            << QStringList{"19.8'", "", fcCap, "6.98'", "14.41'", "45\u00B0", "10.69'"}
            << "40" << "6'";
        // Height is 3 - 6 = -3 with floor 3, so the throw is sqrt(18) = 4.24 and the angle is -45
        // degrees. A negative height is a valid geometry, unlike a negative floor distance.
        QTest::newRow("instrument below the focus point: negative angle")
            << false << false << 50 << 10000 << 0
            << QStringList{"3'", "3'", "8'", "6'", "20", "40"}
            << QStringList{"4.24'", "555", fcCap, "1.5'", "3.09'", "-45\u00B0", "2.3'"}
            << "40" << "6'";
        // With floor 0 the ratio of height to floor has no value, so straight down has to come out
        // as 90 degrees without a division by zero.
        QTest::newRow("floor 0 above the focus: 90 degrees")
            << false << false << 50 << 10000 << 0
            << QStringList{"16'", "0", "8'", "6'", "20", "40"}
            << QStringList{"10'", "100", fcCap, "3.53'", "7.28'", "90\u00B0", "5.41'"}
            << "40" << "6'";
        // The beam angle's text is copied as it stands, with its degree sign and trailing space.
        // Both diameters are then equal, so the wash is 6.98 x 0.75 = 5.24 and not the mean.
        QTest::newRow("empty field angle takes the beam angle, wash three quarters")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "20\u00B0 ", ""}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "6.98'", "45\u00B0", "5.24'"}
            << "20\u00B0 " << "6'";
        QTest::newRow("zero field angle takes the beam angle")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "20", "0\u00B0"}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "6.98'", "45\u00B0", "5.24'"}
            << "20" << "6'";
        // The default is written back into the field, so what the user sees matches what was
        // calculated.
        QTest::newRow("empty focus height becomes 6 ft")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "", "20", "40"}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "14.41'", "45\u00B0", "10.69'"}
            << "40" << "6'";
        // The same 6 ft default appears in the field's own unit: 6 x 0.3048 = 1.829m.
        QTest::newRow("empty focus height in metres")
            << true << false << 50 << 10000 << 0
            << QStringList{"6.096m", "4.267m", "2.438m", "", "20", "40"}
            << QStringList{"6.035m", "269", luxCap, "2.128m", "4.393m", "45\u00B0", "3.261m"}
            << "40" << "1.829m";
        // 107 - 6 = 101 sits exactly on the limit, which is still allowed; 107.01 in gates_data is
        // the first step beyond it. 1000000 / 101² = 98.
        QTest::newRow("trim exactly 101 ft above the focus is calculated")
            << false << false << 50 << 1000000 << 0
            << QStringList{"107'", "0'", "8'", "6'", "10", "10"}
            << QStringList{"101'", "98", fcCap, "17.67'", "17.67'", "90\u00B0", "13.25'"}
            << "10" << "6'";
        // Trim equals focus, so the height is 0, yet the floor distance keeps the throw above
        // zero. A level angle must read "0°", not a bare degree sign.
        QTest::newRow("floor exactly 101 ft is calculated; level: the angle shows its zero")
            << false << false << 50 << 1000000 << 0
            << QStringList{"6'", "101'", "8'", "6'", "10", "10"}
            << QStringList{"101'", "98", fcCap, "17.67'", "17.67'", "0\u00B0", "13.25'"}
            << "10" << "6'";
        // The wash has to see the whole figure past its thousands separator: 4,537.47 x 0.75 =
        // 3,403.1. Reading only up to the comma would give 3.
        QTest::newRow("wash from diameters of a thousand feet and more")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "179", "179"}
            << QStringList{"19.8'", "25", fcCap, "4,537.47'", "4,537.47'", "45\u00B0", "3,403.1'"}
            << "179" << "6'";
        // An empty beam angle counts as 0 and, unlike the field angle, is not filled in from the
        // other one. The wash is still the mean: (0 + 14.41) / 2 = 7.2.
        QTest::newRow("empty beam angle: beam diameter 0")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "", "40"}
            << QStringList{"19.8'", "25", fcCap, "0'", "14.41'", "45\u00B0", "7.2'"}
            << "40" << "6'";
        QTest::newRow("empty beam angle in metres: beam diameter 0")
            << true << false << 50 << 10000 << 0
            << QStringList{"6.096m", "4.267m", "2.438m", "1.829m", "", "40"}
            << QStringList{"6.035m", "269", luxCap, "0m", "4.393m", "45\u00B0", "2.197m"}
            << "40" << "1.829m";
        // No finite pool at 180 degrees or more, nor below 0: no diameter,
        // and no wash spacing without both diameters.
        QTest::newRow("field angle of 180 degrees")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "20", "180"}
            << QStringList{"19.8'", "25", fcCap, "6.98'", "", "45\u00B0", ""}
            << "180" << "6'";
        // The tangent of half of 200 degrees is negative, so without the limit a negative diameter
        // would appear. The field diameter is independent and is still shown.
        QTest::newRow("beam angle above 180 degrees")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "200", "40"}
            << QStringList{"19.8'", "25", fcCap, "", "14.41'", "45\u00B0", ""}
            << "40" << "6'";
        // Beyond 180 degrees the tangent repeats and can turn positive again, so the angle itself
        // has to be tested and not the sign of the result.
        QTest::newRow("both angles far beyond 180 degrees")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "10000", "359"}
            << QStringList{"19.8'", "25", fcCap, "", "", "45\u00B0", ""}
            << "359" << "6'";
        QTest::newRow("negative beam angle")
            << false << false << 50 << 10000 << 0
            << QStringList{"20'", "14'", "8'", "6'", "-20", "40"}
            << QStringList{"19.8'", "25", fcCap, "", "14.41'", "45\u00B0", ""}
            << "40" << "6'";
    }

    void results()
    {
        QFETCH(bool, metric);
        QFETCH(bool, zoom);
        QFETCH(int, zoomAmt);
        QFETCH(int, cp);
        QFETCH(int, cpWide);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, expected);
        QFETCH(QString, fieldAngleAfter);
        QFETCH(QString, focusAfter);

        GeometryWindow w;
        // The unit flag is an integer: -1 stands for metric, 0 for feet.
        gUseMetric = metric ? -1 : 0;
        gZoomAmt = zoomAmt;
        // A type ahead of the wanted one makes the search do some work. Its angles of 5 and
        // candlepower of 1 would give quite different figures if it were picked by mistake.
        qs::test::addType(QStringLiteral("Other Type"), 0, 5, 5, 1);
        qs::test::addType(QStringLiteral("Test Unit"), 0, 20, 40, cp, zoom, 30, 50, cpWide);
        w.showType(QStringLiteral("TEST unit")); // found again ignoring case
        w.setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        // This must come after the fields and the popup are set and directly before the call, so
        // that what is read afterwards comes from DoCalcs alone.
        markResults(w.w);

        QS3::DoCalcs();

        // Entries count from 1, so the second type added is number 2.
        QCOMPARE(gCurrentInst, 2);
        QCOMPARE(w->ThrowEF->text(), expected[0]);
        QCOMPARE(w->FootcandlesEF->text(), expected[1]);
        QCOMPARE(w->CtrFootcandlesLabel->text(), expected[2]);
        QCOMPARE(w->BeamDiameterEF->text(), expected[3]);
        QCOMPARE(w->FieldDiameterEF->text(), expected[4]);
        QCOMPARE(w->AngleIncidenceEF->text(), expected[5]);
        // The wash spacing is shown in the message label, which also carries the list's "No
        // matches found"; gates() covers that double use.
        QCOMPARE(w->MessagesEF->text(), expected[6]);
        QCOMPARE(w->FieldAngleEF->text(), fieldAngleAfter);
        QCOMPARE(w->DesiredHeightEF->text(), focusAfter);
        QVERIFY(!gDontDrawNow);
        QVERIFY(qs::reportedFailures().empty());
    }

    // Calls that stop without figures leave none standing: figures of an
    // earlier geometry would read as this one's. The list's own word in the
    // message line is no figure and stays.
    void gates_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message"); // the message line before the call
        QTest::addColumn<bool>("dontDrawAfter");

        // This geometry calculates without trouble, so in the rows using it the popup alone is the
        // reason to stop.
        const QStringList typical{"20'", "14'", "8'", "6'", "20", "40"};
        const QString noMatches = QStringLiteral("No matches found");
        QTest::newRow("no type of that name") << "Missing" << typical << kPrev << false;
        QTest::newRow("no row selected") << "" << typical << kPrev << false;
        QTest::newRow("no row selected: the list's word stays") << "" << typical << noMatches << false;
        // 107.01 - 6 = 101.01, just past the limit that the 107' row of results_data still meets.
        QTest::newRow("trim above 101 ft over the focus")
            << "Unit" << QStringList{"107.01'", "14'", "8'", "6'", "20", "40"} << kPrev << false;
        QTest::newRow("trim 150") << "Unit" << QStringList{"150", "15'", "8'", "6'", "20", "40"} << kPrev << false;
        // Trim 0 counts as no entry, although 0 - 6 would be a usable negative height. Empty text
        // and text without a number read as 0 and stop at the same place.
        QTest::newRow("trim 0") << "Unit" << QStringList{"0'", "14'", "8'", "6'", "20", "40"} << kPrev << false;
        QTest::newRow("trim empty") << "Unit" << QStringList{"", "14'", "8'", "6'", "20", "40"} << kPrev << false;
        QTest::newRow("trim without a number") << "Unit" << QStringList{"abc", "15'", "8'", "6'", "20", "40"}
                                               << kPrev << false;
        // Trim equals focus and floor is 0, so the throw is 0 and candlepower / throw² would
        // divide by zero. Of these gates it is the one that also sets gDontDrawNow.
        QTest::newRow("zero throw") << "Unit" << QStringList{"6'", "0'", "8'", "6'", "20", "40"} << kPrev << true;
        QTest::newRow("floor negative") << "Unit" << QStringList{"20'", "-3'", "8'", "6'", "20", "40"} << kPrev
                                        << false;
        // The floor limit is 101 ft as for the trim, but measured on the floor distance itself;
        // exactly 101 is calculated in results_data.
        QTest::newRow("floor above 101 ft") << "Unit" << QStringList{"20'", "101.5'", "8'", "6'", "20", "40"}
                                            << kPrev << false;
        QTest::newRow("floor 150") << "Unit" << QStringList{"20'", "150", "8'", "6'", "20", "40"} << kPrev << false;
        QTest::newRow("floor 150 in metres: the list's word is no figure either")
            << "Unit" << QStringList{"6m", "150m", "2m", "2m", "20", "40"} << kPrev << false;
    }

    void gates()
    {
        QFETCH(QString, popup);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(bool, dontDrawAfter);

        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        // With an empty name nothing is picked, so the popup stays as the new window has it.
        if (!popup.isEmpty()) w.showType(popup);
        w.setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        markResults(w.w);
        // Replaces the marker that markResults just wrote, so it has to follow that call.
        w->MessagesEF->setText(message);

        QS3::DoCalcs();

        for (QLabel* l : {w->ThrowEF, w->FootcandlesEF, w->BeamDiameterEF, w->FieldDiameterEF, w->AngleIncidenceEF})
            QCOMPARE(l->text(), QString());
        // A leftover figure, stood for by "prev", is cleared, while the list's own text must
        // survive.
        QCOMPARE(w->MessagesEF->text(), message == kPrev ? QString() : message);
        // The caption is a unit name and no figure, so a stopped calculation does not touch it.
        QCOMPARE(w->CtrFootcandlesLabel->text(), kPrev);
        QCOMPARE(gDontDrawNow, dontDrawAfter);
        QVERIFY(qs::reportedFailures().empty());
    }

    // A library file may hold any 64-bit figure: the zoom position's
    // candlepower and angles stop at the ends of the range, never wrap.
    void zoomFiguresAtTheEndsOfTheRange_data()
    {
        QTest::addColumn<qint64>("beam");
        QTest::addColumn<qint64>("beamWide");
        QTest::addColumn<qint64>("cp");
        QTest::addColumn<qint64>("cpWide");
        QTest::addColumn<int>("zoomAmt");
        QTest::addColumn<QString>("fc");
        QTest::addColumn<QString>("beamAngle");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        // 2^63 - 1 plus the added one is 2^63, which no longer fits a signed 64-bit integer; the
        // sum has to be formed in a wider type to show this figure.
        QTest::newRow("largest candlepower, plus one")
            << qint64(20) << qint64(30) << kMax << kMax << 200 << "9,223,372,036,854,775,808" << "30\u00B0";
        // The span from kMin to kMax is 2^64 - 1, too large for qint64. Half of it above kMin
        // lands next to 0, and the added one gives 1. The beam is halfway between 20 and 30.
        QTest::newRow("candlepower span over the whole range")
            << qint64(20) << qint64(30) << kMin << kMax << 100 << "1" << "25\u00B0";
        QTest::newRow("beam span over the whole range, rising")
            << kMin << kMax << qint64(1000) << qint64(1000) << 200 << "1,001" << "9223372036854775807\u00B0";
        // The wide figure lies below the narrow one here, so the span is negative and overflows
        // the other way; its middle shows as 0.
        QTest::newRow("beam span over the whole range, falling")
            << kMax << kMin << qint64(1000) << qint64(1000) << 100 << "1,001" << "0\u00B0";
    }
    void zoomFiguresAtTheEndsOfTheRange()
    {
        QFETCH(qint64, beam);
        QFETCH(qint64, beamWide);
        QFETCH(qint64, cp);
        QFETCH(qint64, cpWide);
        QFETCH(int, zoomAmt);
        QFETCH(QString, fc);
        QFETCH(QString, beamAngle);

        GeometryWindow w;
        // The slider's handler works on the current type, so the number is set by hand; no
        // calculation has run yet that would have looked it up.
        gCurrentInst = qs::test::addType(QStringLiteral("Zoom"), 0, beam, 40, cp, true, beamWide, 50, cpWide);
        w.showType(QStringLiteral("Zoom"));
        // Throw is 1 ft, so the footcandles equal the candlepower. The typed angles are
        // placeholders that the handler overwrites.
        w.setFields("7'", "0'", "8'", "6'", "20", "40");
        w->ZoomScroll->setValue(zoomAmt); // the slider's handler calculates

        QCOMPARE(w->BeamAngleEF->text(), beamAngle);
        QCOMPARE(w->FootcandlesEF->text(), fc);
        QVERIFY(qs::reportedFailures().empty());
    }

    void missingTypeKeepsEverything()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit 2"));
        w.setFields("6.096m", "", "", "", "20", "");
        const int v = w->VScroll->value(), h = w->HScroll->value();
        QS3::DoCalcs();
        QCOMPARE(gCurrentInst, -1);
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("6.096m"));
        QCOMPARE(w->DesiredHeightEF->text(), QString());
        QCOMPARE(w->FieldAngleEF->text(), QString());
        QCOMPARE(w->VScroll->value(), v);
        QCOMPARE(w->HScroll->value(), h);
    }

    // No GeometryWindow is built, so DoCalcs has no window to read from and must return quietly.
    void noMainWindowDoesNothing()
    {
        qs::test::resetModel();
        gDontDrawNow = false;
        QS3::DoCalcs();
        QVERIFY(!gDontDrawNow);
        QVERIFY(qs::reportedFailures().empty());
    }

    // After the user switches units the four length fields are rewritten
    // once, whether or not a type is shown; the next call leaves them as
    // they are.
    void pendingConversion_data()
    {
        QTest::addColumn<int>("convertTo");
        QTest::addColumn<bool>("typeShown");
        QTest::addColumn<QStringList>("fields");   // trim, floor, width, focus
        QTest::addColumn<QStringList>("expected"); // the same after the call

        const QStringList feet{"20'", "14'", "8'", "6'"};
        const QStringList metres{"6.096m", "4.267m", "2.438m", "1.829m"};
        QTest::newRow("metres to feet") << 1 << true << metres << feet;
        QTest::newRow("feet to metres") << 2 << true << feet << metres;
        QTest::newRow("metres to feet, no type shown") << 1 << false << metres << feet;
        QTest::newRow("feet to metres, no type shown") << 2 << false << feet << metres;
    }

    void pendingConversion()
    {
        QFETCH(int, convertTo);
        QFETCH(bool, typeShown);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, expected);

        GeometryWindow w;
        gUseMetric = convertTo == 2 ? -1 : 0;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(typeShown ? QStringLiteral("Unit") : QStringLiteral("Unit 2"));
        w.setFields(fields[0], fields[1], fields[2], fields[3], "20", "40");
        gConvertFieldsTo = convertTo;

        for (int pass = 0; pass < 2; ++pass) {
            QS3::DoCalcs();
            QCOMPARE(gConvertFieldsTo, 0);
            QCOMPARE(w->TrimHeightEF->text(), expected[0]);
            QCOMPARE(w->FloorDistanceEF->text(), expected[1]);
            QCOMPARE(w->DesiredWidthEF->text(), expected[2]);
            QCOMPARE(w->DesiredHeightEF->text(), expected[3]);
        }
        const QString shown = convertTo == 1 ? QStringLiteral("19.8'") : QStringLiteral("6.035m");
        QCOMPARE(w->ThrowEF->text(), typeShown ? shown : QString());
    }

    // The lengths are calculated as typed and the fields keep them; the
    // sliders go to the nearest whole feet, held within their range, and no
    // slider's handler runs (it would write whole feet over the typed text).
    void slidersFollowFields_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("trim");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("vAfter");
        QTest::addColumn<int>("hAfter");
        QTest::addColumn<QString>("throwAfter");

        QTest::newRow("whole feet") << false << "25'" << "12'" << "6'" << 25 << 12 << "22.47'";
        // Halves go up: 22.5 to 23 and 17.5 to 18, where rounding to even would give 22. The throw
        // still uses the typed values: sqrt(16.5² + 17.5²) = 24.05.
        QTest::newRow("halves") << false << "22.5" << "17.5" << "6'" << 23 << 18 << "24.05'";
        QTest::newRow("fractions below a half") << false << "25.4'" << "12.25'" << "6'" << 25 << 12 << "22.94'";
        // The slider stops at its maximum of 100, but the calculation goes on with 107: sqrt(101²
        // + 12²) = 101.71.
        QTest::newRow("trim beyond the slider") << false << "107'" << "12'" << "6'" << 100 << 12 << "101.71'";
        QTest::newRow("trim below the slider") << false << "0.4'" << "12'" << "6'" << 1 << 12 << "13.24'";
        QTest::newRow("floor beyond the slider") << false << "25'" << "101'" << "6'" << 25 << 100 << "102.77'";
        // The trim slider has already followed its field when the negative floor stops the call.
        // The floor slider is not moved: holding -3 within the range would have put it on 0.
        QTest::newRow("floor left of the focus: not calculated") << false << "25'" << "-3'" << "6'" << 25 << 20
                                                                 << "";
        // A number without a mark is read in the current unit, so 9 is 9 m or 29.5 ft and goes to
        // 30, and 5 m is 16.4 ft and goes to 16.
        QTest::newRow("round metres") << true << "9" << "5" << "1.829m" << 30 << 16 << "8.742m";
        QTest::newRow("metres with their mark") << true << "6.5m" << "4m" << "2m" << 21 << 13 << "6.021m";
        // Both values pass the 101 ft limits, with 32 - 2 = 30 m being 98.4 ft and 30.5 m being
        // 100.1 ft, yet both lie past the sliders' 100.
        QTest::newRow("metres beyond the slider") << true << "32m" << "30.5m" << "2m" << 100 << 100 << "42.784m";
    }

    void slidersFollowFields()
    {
        QFETCH(bool, metric);
        QFETCH(QString, trim);
        QFETCH(QString, floor);
        QFETCH(QString, focus);
        QFETCH(int, vAfter);
        QFETCH(int, hAfter);
        QFETCH(QString, throwAfter);

        GeometryWindow w;
        gUseMetric = metric ? -1 : 0;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit"));
        w.setFields(trim, floor, "8'", focus, "20", "40");
        int handlerRuns = 0;
        // Connected after the setup, so the count covers DoCalcs alone. A listener on valueChanged
        // hears what the window's own handlers would hear, so 0 means they did not run either.
        for (QSlider* s : {w->VScroll, w->HScroll})
            QObject::connect(s, &QSlider::valueChanged, w.w, [&] { ++handlerRuns; });
        QS3::DoCalcs();
        // The text must match to the letter: "22.5" does not even gain a foot mark.
        QCOMPARE(w->TrimHeightEF->text(), trim);
        QCOMPARE(w->FloorDistanceEF->text(), floor);
        QCOMPARE(w->ThrowEF->text(), throwAfter);
        QCOMPARE(w->VScroll->value(), vAfter);
        QCOMPARE(w->HScroll->value(), hAfter);
        QCOMPARE(handlerRuns, 0);
        QVERIFY(!gDontDrawNow);
    }

    // The floor slider's handler runs even while the window is being filled;
    // the calculation moves no slider through its handler then either.
    void whileFillingTheFieldsKeepTheirText()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit"));
        w.setFields("25.5'", "12.5'", "8'", "6'", "20", "40");
        // This flag tells handlers that the window is being filled. It is cleared again right
        // after the call, since it is global and would silence handlers in later tests.
        gIgnoreAction = true;
        QS3::DoCalcs();
        gIgnoreAction = false;
        QCOMPARE(w->VScroll->value(), 26);
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("25.5'"));
        QCOMPARE(w->HScroll->value(), 13);
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("12.5'"));
        // sqrt(19.5² + 12.5²) = 23.16, so the typed halves were used and not the sliders' 26 and
        // 13.
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("23.16'"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// it; without that the meta-object code is missing at link time.
QTEST_MAIN(TestDoCalcs)
#include "tst_docalcs.moc"
