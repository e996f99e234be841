/*
 * Tests the search that picks lighting types by angle, first through the Search functions and then
 * through the two find actions of the main window. Mounting geometry or a typed angle becomes a
 * Query, and markSuitable walks the global type table with it, flags the matching rows, records a
 * zoom setting and brightness for them and moves them to the front, brightest first. The table and
 * the settings are globals shared by the tests, so the model is reset before each run and the
 * table is filled before a search. Sorting moves rows, so a check made after a search has to find
 * a type by name or know its new place. The window tests also follow the list, the text fields,
 * the scripted messages, the reported failures and the cursor.
 */
#include <QtTest>
#include <limits>
#include <cfloat>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "mainwindow/search.h"
#include "messages/errorhandler.h"
#include "platform/numbers.h"
#include "platform/cursor.h"
#include "support/testsupport.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <memory>

using namespace Globals;
using qs::test::addType;
using Search::Precision;
using Search::Query;

// Makes the enum known to Qt's meta-type system, which addColumn and QFETCH use to carry a
// Precision through a test data table.
Q_DECLARE_METATYPE(Search::Precision)

namespace {

// The example mounting: trim height 20 ft, floor distance 20 ft, the default
// focus height 6 ft and area width 8 ft.
const Search::Geometry kExample{20, 20, 6, 8};

// Fills a Query by hand, past queryFromGeometry and queryFromAngle, so that a test can pair values
// those two would tie together, such as a zero tolerance with Double precision.
Query query(double wanted, double tolerance, bool beamMode, Precision p)
{
    Query q;
    q.wanted = wanted;
    q.tolerance = tolerance;
    q.beamMode = beamMode;
    q.precision = p;
    return q;
}

// One flag for each class code 0 to 4, with -1 meaning ticked and 0 unticked, the same convention
// Window uses for gCurrentClass.
QSArray<Integer> allClasses() { return QSArray<Integer>{-1, -1, -1, -1, -1}; }

// Reads the names in their present row order. Table rows count from 1, so the loop runs up to and
// including gTypesTotal. Comparing two such lists shows whether a search has sorted the table.
QStringList tableOrder()
{
    QStringList names;
    for (Integer i = 1; i <= gTypesTotal; ++i) names << gTypeNameStr(i);
    return names;
}

// Finds the row a type occupies now, which is needed after a search because the sort may have
// moved it. A missing name gives -1, which callers use as an index without a check, so they must
// ask only for types they added.
Integer indexOf(const QString& name)
{
    for (Integer i = 1; i <= gTypesTotal; ++i)
        if (gTypeNameStr(i) == name) return i;
    return -1;
}

// The library the window tests search: fixed types either side of the
// example's range (14.9 to 22.3 degrees), a zoom type, a wide flood for the
// throw of 0, and a type of each class box.
void loadFixture()
{
    // The extreme types are made very bright on purpose: at 90000 Leko 14 and Leko 23 would head
    // the list if the angle filter let them through by mistake.
    addType("Leko 14", 0, 14, 30, 90000);
    addType("Leko 15", 0, 15, 26, 30000);                       // 17307
    addType("Leko 19", 0, 19, 30, 20000, false, 0, 0, 0, 2);    // 12666, group 1
    addType("Leko 23", 0, 23, 36, 90000);
    // The figure 13542 belongs to the example angle of 18.61: that lies 0.4305 of the way from 10
    // to 30, so 40000 drops towards 10000 to about 27085, and the narrow end's ratio of 10/20
    // halves it.
    addType("Zoom 10-30", 0, 10, 20, 40000, true, 30, 50, 10000, 4, "zooms"); // 13542, group 2
    addType("Fresnel 24", 1, 24, 40, 9000);
    addType("PAR 28", 2, 28, 40, 9000);
    // Has to stay the last type added, because removeWideTypes drops it simply by shortening the
    // table by one row.
    addType("Cyc 150", 4, 150, 160, 5000);
}

// A main window as the searches find it, with the usual settings: beam mode,
// every class box ticked, tolerance 20, feet.
struct Window {
    // Owned here and created before the constructor body runs, so the body can hand the raw
    // pointer to gMainWnd and fill the fields. That pointer is good only while this Window lives,
    // so a test keeps it in scope until its last check.
    std::unique_ptr<MainWnd> w = std::make_unique<MainWnd>();
    Window()
    {
        gMainWnd.set(w.get());
        gUseBeamAngles = -1;
        gPicky = 20;
        for (Integer k = 0; k <= 4; ++k) gCurrentClass(k) = -1;
        w->TrimHeightEF->setText("20");
        w->FloorDistanceEF->setText("20");
        // Something else owned the cursor before the button was pressed.
        qs::setAppCursor(Qt::PointingHandCursor);
    }
    // Runs even when a failed QCOMPARE leaves the test early, so the cursor set in the constructor
    // does not leak into the next test.
    ~Window() { qs::clearAppCursor(); }
    // Copies the visible list, top to bottom. List rows count from 0, unlike the rows of the type
    // table, which count from 1.
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < w->InstrumentNameBtn->listCount(); ++i) r << w->InstrumentNameBtn->rowText(i);
        return r;
    }
};

const QString kNothingSuitable = QStringLiteral("Sorry!\r\n\r\nNothing suitable found");
const QString kNothingSimilar = QStringLiteral("Sorry!\r\n\r\nNothing similar found");

// The one message of a search that found nothing: caution icon, one OK button.
void verifyNothingFound(const qs::test::ScriptedSeams& seams, const QString& text)
{
    // Compares with a list of exactly one text, so a second message fails as well. It comes first
    // because a failing QCOMPARE returns from the function, which keeps front() below from being
    // reached when there was no message. That return ends only this helper; the calling test goes
    // on.
    QCOMPARE(seams.messageTexts(), QStringList{text});
    const qs::MessageSpec& m = seams.messages.front();
    QCOMPARE(m.icon, int(qs::MessageSpec::Caution));
    QVERIFY(m.actionVisible);
    QVERIFY(!m.alternateVisible);
    QVERIFY(!m.cancelVisible);
    QCOMPARE(m.parent, nullptr);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once for each row; the QFETCH
// names and types must match the columns exactly.
class TstSearch : public QObject {
    Q_OBJECT
private slots:
    // Called by Qt Test before every test function and before every data row, so rows of one test
    // do not see each other's types or results.
    void init() { qs::test::resetModel(); }

    // ---- the wanted angle ----

    void wantedAngleFromGeometry_data()
    {
        QTest::addColumn<double>("trim");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("focus");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("throwFt");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("tolerance");
        // The throw is the hypotenuse of the floor distance and the height above the focus:
        // sqrt(20² + (20 - 6)²) = sqrt(596) = 24.4131. The angle is 2 x atan(4 / 24.4131) =
        // 18.6101 degrees, with half the width of 8 as the opposite side, and 20 percent of it is
        // 3.7220.
        QTest::newRow("example") << 20.0 << 20.0 << 6.0 << 8.0 << 24.4131 << 18.6101 << 3.7220;
        // With the trim at 0 the height difference is -6, and squaring removes the sign: 400 + 36
        // = 436.
        QTest::newRow("trim 0 is usable") << 0.0 << 20.0 << 6.0 << 8.0 << std::sqrt(436.0)
                                          << 21.6890 << 4.3378;
        // Trim equals focus height and the floor distance is 0, so the throw is 0. The angle must
        // then come out as the limit of 180 degrees, not as a division error, and the tolerance as
        // 36.
        QTest::newRow("at the focus point") << 6.0 << 0.0 << 6.0 << 8.0 << 0.0 << 180.0 << 36.0;
        // The sign of the width passes through to the angle, and the tolerance, being a percentage
        // of the angle, turns negative with it. Nothing is clamped to 0.
        QTest::newRow("negative width") << 20.0 << 20.0 << 6.0 << -8.0 << 24.4131 << -18.6101 << -3.7220;
    }
    void wantedAngleFromGeometry()
    {
        QFETCH(double, trim); QFETCH(double, floor); QFETCH(double, focus); QFETCH(double, width);
        QFETCH(double, throwFt); QFETCH(double, wanted); QFETCH(double, tolerance);
        const Search::Geometry g{trim, floor, focus, width};
        // The expected values carry four decimals, hence a margin of 1e-4 and not an exact
        // comparison.
        QVERIFY(std::fabs(Search::throwDistance(g) - throwFt) < 1e-4);
        const Query q = Search::queryFromGeometry(g, 20, true);
        QVERIFY2(std::fabs(q.wanted - wanted) < 1e-4, qPrintable(QString::number(q.wanted, 'f', 6)));
        QVERIFY2(std::fabs(q.tolerance - tolerance) < 1e-4, qPrintable(QString::number(q.tolerance, 'f', 6)));
        QCOMPARE(q.precision, Precision::Double);
    }

    void toleranceFromTypedAngleIsSingle()
    {
        // 20 percent of 24 is 4.8, which has no exact binary form. Comparing with double(4.8f)
        // pins the rounding to a float; a tolerance worked out in double would differ in the
        // eighth digit and fail.
        const Query q = Search::queryFromAngle(24.0f, 20, false);
        QCOMPARE(q.tolerance, double(4.8f));
        QCOMPARE(q.precision, Precision::Single);
        QVERIFY(!q.beamMode);
        // Beyond the range of a float the angle saturates rather than overflow.
        QCOMPARE(Search::toSingle(1e300), FLT_MAX);
        // The negative side saturates at -FLT_MAX, the most negative finite float. FLT_MIN would
        // be wrong here, as it is the smallest positive normal value.
        QCOMPARE(Search::toSingle(-1e300), -FLT_MAX);
    }

    // ---- the angle filter: inclusive bounds, zero tolerance, both precisions ----

    void angleFilter_data()
    {
        QTest::addColumn<Precision>("precision");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("zoom");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("wide");
        QTest::addColumn<bool>("passes");
        const Query ex = Search::queryFromGeometry(kExample, 20, true);
        const Precision D = Precision::Double, S = Precision::Single;
        // The example range runs from 18.6101 - 3.7220 = 14.888 to 18.6101 + 3.7220 = 22.332, so
        // of the whole degrees tried here 15 and 22 are in, while 14 and 23 are just out.
        QTest::newRow("example 14") << D << ex.wanted << ex.tolerance << false << 14 << 0 << 0 << false;
        QTest::newRow("example 15") << D << ex.wanted << ex.tolerance << false << 15 << 0 << 0 << true;
        QTest::newRow("example 22") << D << ex.wanted << ex.tolerance << false << 22 << 0 << 0 << true;
        QTest::newRow("example 23") << D << ex.wanted << ex.tolerance << false << 23 << 0 << 0 << false;
        // The range is 19.2 to 28.8: 28 is in, and 19 and 29 each miss by 0.2.
        QTest::newRow("typed 24: 28") << S << 24.0 << double(4.8f) << false << 28 << 0 << 0 << true;
        QTest::newRow("typed 24: 19") << S << 24.0 << double(4.8f) << false << 19 << 0 << 0 << false;
        QTest::newRow("typed 24: 29") << S << 24.0 << double(4.8f) << false << 29 << 0 << 0 << false;
        // A tolerance of exactly 5: both ends belong to the range.
        QTest::newRow("lower bound S") << S << 25.0 << 5.0 << false << 20 << 0 << 0 << true;
        QTest::newRow("upper bound S") << S << 25.0 << 5.0 << false << 30 << 0 << 0 << true;
        QTest::newRow("lower bound D") << D << 25.0 << 5.0 << false << 20 << 0 << 0 << true;
        QTest::newRow("upper bound D") << D << 25.0 << 5.0 << false << 30 << 0 << 0 << true;
        // The wanted range of 6 to 10 only touches the zoom range of 10 to 30, and touching is
        // enough. The own angle of 99 would fail by itself, which shows that a zoom type is judged
        // by its two ends alone.
        QTest::newRow("zoom low end") << D << 8.0 << 2.0 << true << 99 << 10 << 30 << true;
        QTest::newRow("zoom high end") << D << 32.0 << 2.0 << true << 99 << 10 << 30 << true;
        // The wanted range begins at 30.5, half a degree past the wide end. The own angle of 32
        // lies inside that range and still must not rescue the zoom type.
        QTest::newRow("zoom beyond") << D << 32.5 << 2.0 << true << 32 << 10 << 30 << false;
        // Zero tolerance: a fixed angle must equal the wanted one, a zoom
        // range must contain it.
        QTest::newRow("zero tol equal") << S << 24.0 << 0.0 << false << 24 << 0 << 0 << true;
        QTest::newRow("zero tol off by one") << S << 24.0 << 0.0 << false << 25 << 0 << 0 << false;
        // The wanted angle is 18.61 and is not rounded before the comparison, so a fixed type of
        // 19 degrees does not equal it.
        QTest::newRow("zero tol example") << D << ex.wanted << 0.0 << false << 19 << 0 << 0 << false;
        QTest::newRow("zero tol zoom inside") << D << ex.wanted << 0.0 << true << 0 << 10 << 30 << true;
        QTest::newRow("zero tol zoom edge") << S << 10.0 << 0.0 << true << 0 << 10 << 30 << true;
        // The own angle equals the wanted 24 exactly, but the zoom range starts at 25, and for a
        // zoom type the range decides.
        QTest::newRow("zero tol zoom outside") << S << 24.0 << 0.0 << true << 24 << 25 << 40 << false;
        // A negative angle and tolerance span -22.3 to -14.9, whichever end is taken first. Even a
        // zoom range that starts at 0 stays outside.
        QTest::newRow("negative wanted") << D << -18.6 << -3.7 << true << 0 << 0 << 30 << false;
    }
    void angleFilter()
    {
        QFETCH(Precision, precision); QFETCH(double, wanted); QFETCH(double, tolerance);
        QFETCH(bool, zoom); QFETCH(int, own); QFETCH(int, narrow); QFETCH(int, wide); QFETCH(bool, passes);
        QCOMPARE(Search::passesAngleFilter(query(wanted, tolerance, true, precision), zoom, own, narrow, wide),
                 passes);
    }

    // ---- the zoom setting of a listed zoom type ----

    void zoomSetting_data()
    {
        QTest::addColumn<Precision>("precision");
        QTest::addColumn<bool>("beamMode");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<int>("beam");
        QTest::addColumn<int>("beamWide");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("fieldWide");
        QTest::addColumn<int>("zoomBeam");
        QTest::addColumn<int>("zoomField");
        const double ex = Search::queryFromGeometry(kExample, 20, true).wanted; // r = 0.4305
        const Precision D = Precision::Double, S = Precision::Single;
        // The field angle sits at the same zoom position: 20 + 0.4305 x 30.
        QTest::newRow("example") << D << true << ex << 10 << 30 << 20 << 50 << 18 << 32;
        // Half way between 10 and 30, so the field is half way too: 20 + 0.5 x 30 = 35.
        QTest::newRow("typed 20") << S << true << 20.0 << 10 << 30 << 20 << 50 << 20 << 35;
        QTest::newRow("above the range") << S << true << 35.0 << 10 << 30 << 20 << 50 << 30 << 50;
        QTest::newRow("below the range") << S << true << 8.0 << 10 << 30 << 20 << 50 << 10 << 20;
        QTest::newRow("above, double") << D << true << 33.0 << 10 << 30 << 20 << 50 << 30 << 50;
        QTest::newRow("below, double") << D << true << 9.5 << 10 << 30 << 20 << 50 << 10 << 20;
        // Both beam ends are 20, so a position worked out as a fraction would divide by 0. The
        // wanted 21 lies above the range, and the type is held at its wide end: beam 20, field 45.
        QTest::newRow("no beam range") << D << true << 21.0 << 20 << 20 << 30 << 45 << 20 << 45;
        QTest::newRow("field mode") << S << false << 35.0 << 10 << 30 << 20 << 50 << 20 << 35;
        // In field mode the roles swap: 27.5 lies a quarter of the way from 20 to 50, so the beam
        // is 10 + 0.25 x 20 = 15. The field of 27.5 is recorded as 27, since fractions are cut off
        // and not rounded.
        QTest::newRow("field mode, double") << D << false << 27.5 << 10 << 30 << 20 << 50 << 15 << 27;
        QTest::newRow("field mode below") << S << false << 15.0 << 10 << 30 << 20 << 50 << 10 << 20;
        // The wanted angle equals both ends of an empty field range. The wide end wins, which
        // gives beam 25 with field 30.
        QTest::newRow("no field range") << S << false << 30.0 << 10 << 25 << 30 << 30 << 25 << 30;
    }
    void zoomSetting()
    {
        QFETCH(Precision, precision); QFETCH(bool, beamMode); QFETCH(double, wanted);
        QFETCH(int, beam); QFETCH(int, beamWide); QFETCH(int, field); QFETCH(int, fieldWide);
        QFETCH(int, zoomBeam); QFETCH(int, zoomField);
        const Search::ZoomSetting z =
            Search::zoomSetting(query(wanted, 0, beamMode, precision), beam, beamWide, field, fieldWide);
        QCOMPARE(z.beam, Integer(zoomBeam));
        QCOMPARE(z.field, Integer(zoomField));
    }

    // Library figures may lie anywhere in the 64-bit range: a zoom range
    // over all of it places the angles by its real span, never a wrapped one.
    void zoomSettingAtTheEndsOfTheRange_data()
    {
        QTest::addColumn<QList<qint64>>("angles"); // beam, beam wide, field, field wide
        QTest::addColumn<double>("wanted");
        QTest::addColumn<qint64>("zoomBeam");
        QTest::addColumn<qint64>("zoomField");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        // An angle of 0 is half way from the lowest to the highest 64-bit value, so the field is
        // 20 + 0.5 x 30 = 35. The span is close to 2 to the power 64 and does not fit a signed
        // 64-bit integer, so the difference of the ends must not be taken in integers.
        QTest::newRow("beam range over the whole range") << QList<qint64>{kMin, kMax, 20, 50} << 0.0 << qint64(0)
                                                         << qint64(35);
        // The same strain on the other pair: beam 20 is half way from 10 to 30, and half way along
        // the full range the field is 0. Here the wide span is multiplied by the position instead
        // of dividing into it.
        QTest::newRow("field range over the whole range") << QList<qint64>{10, 30, kMin, kMax} << 20.0 << qint64(20)
                                                          << qint64(0);
    }
    void zoomSettingAtTheEndsOfTheRange()
    {
        QFETCH(QList<qint64>, angles);
        QFETCH(double, wanted);
        QFETCH(qint64, zoomBeam);
        QFETCH(qint64, zoomField);
        const Search::ZoomSetting z = Search::zoomSetting(query(wanted, 0, true, Precision::Double), angles[0],
                                                          angles[1], angles[2], angles[3]);
        QCOMPARE(z.beam, zoomBeam);
        QCOMPARE(z.field, zoomField);
    }

    // The window puts the zoom slider where the recorded beam angle lies and
    // shows the field angle recorded; at that slider position the slider's own
    // rule must give (nearly) the same field angle, in either mode, or the
    // candlepower shown is not the one the ranking used.
    void zoomSettingAgreesWithSlider()
    {
        const int b = 10, bw = 30, f = 20, fw = 50;
        for (bool beamMode : {true, false}) {
            // Runs from below both ranges to above both, the beam range being 10 to 30 and the
            // field range 20 to 50, so the held ends are covered as well as the inside. Steps of
            // 0.25 are exact in binary, so the loop does reach 55.
            for (double wanted = 5; wanted <= 55; wanted += 0.25) {
                const Search::ZoomSetting z =
                    Search::zoomSetting(query(wanted, 0, beamMode, Precision::Double), b, bw, f, fw);
                // The slider has 200 steps over the beam range, and the fraction is narrowed to a
                // float before it is scaled, which matters when the result is cut. Beam 18 gives
                // 0.4 and step 80, but beam 24 gives 0.7, which as a float is slightly less than
                // 0.7, so 139.99999 is cut to step 139.
                const Integer amt = qs::truncToInteger(double(Single(double(z.beam - b) / double(bw - b))) * 200.0);
                const Single frac = Single(double(amt) / 200.0);
                // Goes back from the step to a field angle. Step 80 gives 20 + 0.4 x 30 = 32; step
                // 139 gives 20 + 20.85, cut to 40.
                const Integer sliderField = f + qs::truncToInteger(double(fw - f) * double(frac));
                // Two degrees of slack are needed because the beam is recorded in whole degrees.
                // One beam degree out of 20 is worth 1.5 field degrees out of 30, and each side
                // also cuts off its own fraction.
                QVERIFY2(std::abs(sliderField - z.field) <= 2,
                         qPrintable(QStringLiteral("%1 mode, wanted %2: slider %3, recorded %4")
                                        .arg(beamMode ? "beam" : "field").arg(wanted).arg(sliderField).arg(z.field)));
            }
        }
    }

    // ---- the walk over the table ----

    void groupFilter_data()
    {
        QTest::addColumn<int>("viewGroups");
        QTest::addColumn<QStringList>("listed");
        // A view of 0 means no group filter at all, which is different from the None view in the
        // row with 128.
        QTest::newRow("all") << 0 << QStringList{"in none", "in 1", "in 2", "in 1 and 2"};
        QTest::newRow("group 2") << 4 << QStringList{"in 2", "in 1 and 2"};
        QTest::newRow("None") << 128 << QStringList{"in none"};
        // The view is a set of bits: 128 for types in no group plus 4 for group 2. A type is
        // listed when one of the chosen bits applies to it, so "in 1" is left out.
        QTest::newRow("group 2 and None") << 132 << QStringList{"in none", "in 2", "in 1 and 2"};
        QTest::newRow("groups 1 and 2") << 6 << QStringList{"in 1", "in 2", "in 1 and 2"};
    }
    void groupFilter()
    {
        QFETCH(int, viewGroups); QFETCH(QStringList, listed);
        // Equal figures and already in order, so the sort leaves them be.
        addType("in none", 0, 20, 40, 1000, false, 0, 0, 0, 0);
        addType("in 1", 0, 20, 40, 1000, false, 0, 0, 0, 2);
        addType("in 2", 0, 20, 40, 1000, false, 0, 0, 0, 4);
        // 6 is 2 + 4, membership of both groups, so either bit in the view is enough to list the
        // type.
        addType("in 1 and 2", 0, 20, 40, 1000, false, 0, 0, 0, 6);
        // Belongs to no group, so the None view would accept it. It is in no expected list because
        // 50 is not the wanted 20: the group filter does not replace the angle filter.
        addType("too wide", 0, 50, 60, 1000, false, 0, 0, 0, 0);
        Search::markSuitable(query(20, 0, true, Precision::Single), viewGroups, allClasses());
        // The brightest-first sort moves the listed types ahead; which ones
        // is what counts here.
        QStringList got = Search::listedNames();
        got.sort();
        listed.sort();
        QCOMPARE(got, listed);
    }

    void classFilter()
    {
        addType("Ellipsoidal", 0, 20, 40, 1000);
        addType("Fresnel", 1, 20, 40, 1000);
        addType("Fresnel zoom", 1, 10, 20, 1000, true, 30, 50, 500);
        addType("PAR", 2, 20, 40, 1000);
        QSArray<Integer> classes = allClasses();
        // Unticks class 1. Both class 1 types would match otherwise, the fixed one at 20 and the
        // zoom one with 20 inside its range of 10 to 30, so the class box alone keeps them out.
        classes(1) = 0;
        // The return value is the number of types listed, not the number examined.
        QCOMPARE(Search::markSuitable(query(20, 2, true, Precision::Single), 0, classes), Integer(2));
        QCOMPARE(Search::listedNames(), (QStringList{"Ellipsoidal", "PAR"}));
        // Passed over entirely: no flag, no zoom setting, no figure.
        const Integer z = indexOf("Fresnel zoom");
        QCOMPARE(gTypeSuitable(z), Integer(0));
        QCOMPARE(gZoomBeam(z), Integer(0));
        QCOMPARE(gTypeHowBright(z), Integer(0));
    }

    // The example geometry over a small library: which types, in which order,
    // with which zoom settings and figures.
    void findBestMatchOverLibrary_data()
    {
        QTest::addColumn<bool>("beamMode");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("beam mode") << true
                                   << QStringList{"Leko 15", "Zoom 10-30", "Leko 19", "Leko 22", "Fresnel 0/18"};
        // In field mode the wanted 18.61 is held against the field angles. The Lekos start at a
        // field of 26 and drop out, above the limit of 22.33. The zoom range of 20 to 50 overlaps
        // the wanted range, and Flood 20 comes in through its field of 20 although its beam of 12
        // is too narrow.
        QTest::newRow("field mode") << false << QStringList{"Zoom 10-30", "Fresnel 0/18", "Flood 20"};
    }
    void findBestMatchOverLibrary()
    {
        QFETCH(bool, beamMode); QFETCH(QStringList, listed);
        gUseBeamAngles = beamMode ? -1 : 0;
        addType("Leko 14", 0, 14, 30, 90000);
        addType("Leko 15", 0, 15, 26, 30000);      // 30000 x 15/26 = 17307
        addType("Leko 19", 0, 19, 30, 20000);      // 12666
        addType("Leko 22", 0, 22, 35, 10000);      // 6285
        addType("Leko 23", 0, 23, 36, 90000);
        addType("Fresnel 0/18", 1, 0, 18, 8000);   // compared by its field angle; ratio 0.5
        addType("Zoom 10-30", 0, 10, 20, 40000, true, 30, 50, 10000);
        addType("Flood 20", 4, 12, 20, 3000);      // field 20: only in field mode
        // The same geometry serves both modes; only the beamMode flag decides which of a type's
        // two angles is compared.
        const Query q = Search::queryFromGeometry(kExample, 20, beamMode);
        QCOMPARE(Search::markSuitable(q, 0, allClasses()), Integer(listed.size()));
        QCOMPARE(Search::listedNames(), listed);
        // Brightest first, the listed types ahead of the rest.
        QCOMPARE(tableOrder().mid(0, listed.size()), listed);
        // Compares neighbours from row 1 on, since the listed types now fill rows 1 to
        // listed.size(). Equal figures are allowed.
        for (qsizetype k = 1; k < listed.size(); ++k)
            QVERIFY(gTypeHowBright(k) >= gTypeHowBright(k + 1));
        // After the sort an old row number could point at a different type, so the search leaves
        // no type current.
        QCOMPARE(gCurrentInst, Integer(-1));
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            // The closeness figure stays 0 for listed and unlisted types alike, as the order comes
            // from brightness alone.
            QCOMPARE(gTypeHowClose(i), 0.0f);
            if (gTypeSuitable(i) == 0) QCOMPARE(gTypeHowBright(i), Integer(0));
        }
        // The row has to be looked up after the search, because the zoom type was added seventh
        // and has moved forward.
        const Integer z = indexOf("Zoom 10-30");
        if (beamMode) {
            QCOMPARE(gZoomBeam(z), Integer(18));
            QCOMPARE(gZoomField(z), Integer(32));
            // 17307.69 with its fraction cut off; rounding would give 17308.
            QCOMPARE(gTypeHowBright(indexOf("Leko 15")), Integer(17307));
            QCOMPARE(gTypeHowBright(indexOf("Fresnel 0/18")), Integer(4000));
        } else {
            // Field 18.61 lies below the field range 20..50: held at the narrow end.
            QCOMPARE(gZoomField(z), Integer(20));
            QCOMPARE(gZoomBeam(z), Integer(10));
        }
        // A fixed type that is listed records no zoom setting, so 0 is what the two zoom fields
        // hold for it.
        QCOMPARE(gZoomBeam(indexOf("Leko 19")), Integer(0));
        QCOMPARE(gZoomField(indexOf("Leko 19")), Integer(0));
    }

    // Equal figures end where the exchange procedure leaves them, which is the
    // order a save then writes: here the two tied types come out reversed.
    void brightestFirstWithTies()
    {
        addType("A", 0, 20, 40, 10000);   // 5000
        addType("B", 0, 20, 40, 10000);   // 5000
        addType("C", 0, 20, 40, 20000);   // 10000
        addType("D", 0, 60, 70, 90000);   // not listed
        Search::markSuitable(query(20, 0, true, Precision::Single), 0, allClasses());
        // A stable sort would give C, A, B and fail here. Replacing the sort procedure therefore
        // changes the order of tied types, even when the figures are the same.
        QCOMPARE(tableOrder(), (QStringList{"C", "B", "A", "D"}));
        QCOMPARE(Search::listedNames(), (QStringList{"C", "B", "A"}));
    }

    void nothingListedKeepsTheOrder()
    {
        addType("Zed", 0, 20, 40, 10000);
        addType("Alpha", 0, 19, 40, 90000);
        // A beam of 0 at the narrow end makes this the type closest to a negative angle, and it
        // still must not match.
        addType("Zoom", 0, 0, 10, 90000, true, 30, 50, 1000);
        // The width of -8 asks for -18.61 degrees, which none of the three types can answer. Alpha
        // is far brighter than Zed, so a sort that ran regardless of the result would show up in
        // the table order.
        const Query q = Search::queryFromGeometry({20, 20, 6, -8}, 20, true);
        QCOMPARE(Search::markSuitable(q, 0, allClasses()), Integer(0));
        QCOMPARE(tableOrder(), (QStringList{"Zed", "Alpha", "Zoom"}));
        QVERIFY(Search::listedNames().isEmpty());
    }

    void emptyLibrary()
    {
        // With no rows the walk has to end at once and report 0, without touching row 1.
        QCOMPARE(Search::markSuitable(query(20, 4, true, Precision::Single), 0, allClasses()), Integer(0));
        QVERIFY(Search::listedNames().isEmpty());
    }

    // A class code from a damaged library has no class box: the walk stops
    // there with a failure, keeping what it marked before.
    void classCodeOutsideRangeFails()
    {
        addType("good", 0, 20, 40, 1000);
        // Its angle matches and it comes second, so the walk has marked exactly one type when it
        // reaches the code 7, which lies outside 0 to 4.
        addType("bad", 7, 20, 40, 1000);
        addType("later", 0, 20, 40, 1000);
        addType("bad but filtered", -1, 60, 70, 1000);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException,
                                 Search::markSuitable(query(20, 0, true, Precision::Single), 0, allClasses()));
        QCOMPARE(gTypeSuitable(1), Integer(-1));
        // "later" would match by class and angle. Its flag of 0 shows that the walk did not carry
        // on past the bad row.
        QCOMPARE(gTypeSuitable(3), Integer(0));
        // The exception leaves before the sort, so the rows keep the order in which they were
        // added.
        QCOMPARE(tableOrder(), (QStringList{"good", "bad", "later", "bad but filtered"}));
    }

    void clearResultsClearsEverySearchField()
    {
        addType("Zoom", 0, 10, 20, 1000, true, 30, 50, 500);
        // Every result field gets a value other than 0 first, so that finding 0 afterwards proves
        // it was cleared and not merely still at its start value.
        gTypeSuitable(1) = -1; gTypeHowBright(1) = 9; gTypeHowClose(1) = 2.5f; gZoomBeam(1) = 12; gZoomField(1) = 24;
        Search::clearResults();
        QCOMPARE(gTypeSuitable(1), Integer(0));
        QCOMPARE(gTypeHowBright(1), Integer(0));
        QCOMPARE(gTypeHowClose(1), 0.0f);
        QCOMPARE(gZoomBeam(1), Integer(0));
        QCOMPARE(gZoomField(1), Integer(0));
    }

    // ---- Find Best Match in the window ----

    void findBestMatchGeometry_data()
    {
        QTest::addColumn<int>("metric");
        QTest::addColumn<QString>("trim");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("widthAfter");
        QTest::addColumn<QStringList>("listed");
        // All spellings of the example mounting must lead to this one list, whether in feet or
        // metres and with the defaults left out or typed.
        const QStringList example{"Leko 15", "Zoom 10-30", "Leko 19"};
        QTest::newRow("defaults written") << 0 << "20" << "20" << "" << "" << "6'" << "8'" << example;
        // A usable value is left exactly as typed. The 6 does not become 6', since only fields
        // without a value are filled in.
        QTest::newRow("typed kept") << 0 << "20'" << "20'" << "6" << "8" << "6" << "8" << example;
        // In metres 20 ft is 6.096, and the defaults of 6 ft and 8 ft are written as 1.829m and
        // 2.438m. A width of 0 counts as not given and is replaced, just like an empty one.
        QTest::newRow("metric defaults") << -1 << "6.096m" << "6.096" << "" << "0" << "1.829m" << "2.438m" << example;
        QTest::newRow("metric typed") << -1 << "6.096" << "6.096" << "1.8288" << "2.4384m" << "1.8288" << "2.4384m"
                                      << example;
        // An empty trim field counts as 0. The angle becomes 21.69 with a tolerance of 4.34, so
        // the range of 17.35 to 26.03 lets in Leko 23 and Fresnel 24 and shuts out Leko 15.
        QTest::newRow("trim 0 usable") << 0 << "" << "20" << "" << "" << "6'" << "8'"
                                       << QStringList{"Leko 23", "Leko 19", "Zoom 10-30", "Fresnel 24"};
        // Trim equals the default focus height and the floor distance is 0, so the wanted angle is
        // 180 and the range starts at 144. Only the 150 degree type reaches that.
        QTest::newRow("throw 0") << 0 << "6" << "0" << "" << "" << "6'" << "8'" << QStringList{"Cyc 150"};
        // A pool of 6 ft needs about 14.0 degrees, and the range is 11.2 to 16.8. Leko 15 at 17307
        // stays just ahead of the zoom type at about 16990, so this row is sensitive to small
        // changes in the brightness rule.
        QTest::newRow("narrower pool") << 0 << "20" << "20" << "6" << "6" << "6" << "6"
                                       << QStringList{"Leko 14", "Leko 15", "Zoom 10-30"};
    }
    void findBestMatchGeometry()
    {
        QFETCH(int, metric); QFETCH(QString, trim); QFETCH(QString, floor); QFETCH(QString, focus);
        QFETCH(QString, width); QFETCH(QString, focusAfter); QFETCH(QString, widthAfter);
        QFETCH(QStringList, listed);
        qs::test::ScriptedSeams seams;
        loadFixture();
        Window win;
        gUseMetric = metric;
        win.w->TrimHeightEF->setText(trim);
        win.w->FloorDistanceEF->setText(floor);
        win.w->DesiredHeightEF->setText(focus);
        win.w->DesiredWidthEF->setText(width);
        win.w->TypeOtherTxt->setText("left over");
        win.w->FindBtn_Action();
        QCOMPARE(win.rows(), listed);
        QCOMPARE(win.w->InstrumentNameBtn->listIndex(), 0);
        QCOMPARE(win.w->DesiredHeightEF->text(), focusAfter);
        QCOMPARE(win.w->DesiredWidthEF->text(), widthAfter);
        QCOMPARE(win.w->FoundTxt->text(), QString::number(listed.size()) + " found");
        QVERIFY(seams.messages.empty());
        // Window set a pointing hand before the action, so an empty cursor shows that the search
        // itself cleared it at the end.
        QCOMPARE(qs::appCursor(), std::nullopt);
        QVERIFY(qs::reportedFailures().empty());
        // The table itself is now brightest first: the listed types lead.
        QCOMPARE(tableOrder().mid(0, listed.size()), listed);
    }

    void findBestMatchNothing_data()
    {
        QTest::addColumn<QString>("trim");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("defaultsWritten");
        // Three outcomes are told apart. When both distances read as 0 the action ends quietly;
        // when a distance is negative and neither is positive the message appears but no defaults
        // are written; with usable distances the defaults are written first and the message
        // follows if nothing fits.
        QTest::newRow("both empty") << "" << "" << "" << false << false;
        QTest::newRow("both 0") << "0" << "0'" << "" << false << false;
        // Text without a number reads as 0, so this row behaves like the one with both at 0.
        QTest::newRow("no numbers") << "abc" << "high" << "" << false << false;
        QTest::newRow("trim -10") << "-10" << "0" << "" << true << false;
        QTest::newRow("both negative") << "-10" << "-5" << "" << true << false;
        QTest::newRow("negative width") << "20" << "20" << "-8" << true << true;
        // A pool of 30 ft needs about 63 degrees, and the range of roughly 50 to 76 holds no type
        // of the fixture.
        QTest::newRow("pool too wide") << "20" << "20" << "30" << true << true;
    }
    void findBestMatchNothing()
    {
        QFETCH(QString, trim); QFETCH(QString, floor); QFETCH(QString, width);
        QFETCH(bool, message); QFETCH(bool, defaultsWritten);
        qs::test::ScriptedSeams seams;
        loadFixture();
        // Must come before any search: it drops whatever is in the last row, and that is Cyc 150
        // only while the table is in the order loadFixture made.
        removeWideTypes();
        const QStringList before = tableOrder();
        Window win;
        win.w->TrimHeightEF->setText(trim);
        win.w->FloorDistanceEF->setText(floor);
        win.w->DesiredWidthEF->setText(width);
        win.w->InstrumentNameBtn->addRow("stale");
        win.w->TypeOtherTxt->setText("left over");
        win.w->BeamDiameterEF->setText("9.9'");
        win.w->ThrowEF->setText("28'");
        win.w->MessagesEF->setText("7.99'");
        // Plants leftovers of an earlier search in three different rows; row 5 is the zoom type.
        // Each outcome, the quiet one included, has to wipe them.
        gTypeSuitable(1) = -1; gZoomBeam(5) = 12; gTypeHowBright(2) = 7;
        gCurrentInst = 3;
        win.w->FindBtn_Action();
        if (message) verifyNothingFound(seams, kNothingSuitable);
        else QVERIFY(seams.messages.empty());
        QCOMPARE(win.w->InstrumentNameBtn->listCount(), 0);
        QCOMPARE(win.w->TypeOtherTxt->text(), QString());
        QCOMPARE(win.w->DesiredHeightEF->text(), defaultsWritten ? QString("6'") : QString());
        // A typed width survives even when it is negative or too large; only an empty one could be
        // replaced by the default.
        QCOMPARE(win.w->DesiredWidthEF->text(), width.isEmpty() && defaultsWritten ? QString("8'") : width);
        QCOMPARE(win.w->TrimHeightEF->text(), trim);
        QCOMPARE(win.w->FloorDistanceEF->text(), floor);
        QCOMPARE(tableOrder(), before);
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            QCOMPARE(gTypeSuitable(i), Integer(0));
            QCOMPARE(gTypeHowBright(i), Integer(0));
            QCOMPARE(gZoomBeam(i), Integer(0));
        }
        // Quietly or with the message, the list is empty: no type is
        // current and no results stand.
        QCOMPARE(gCurrentInst, Integer(-1));
        QCOMPARE(win.w->BeamDiameterEF->text(), QString());
        QCOMPARE(win.w->ThrowEF->text(), QString());
        QCOMPARE(win.w->MessagesEF->text(), QString()); // the wash spacing too
        QCOMPARE(qs::appCursor(), std::nullopt);
    }

    void emptyLibraryGivesTheMessage()
    {
        qs::test::ScriptedSeams seams;
        Window win;
        win.w->FindBtn_Action();
        verifyNothingFound(seams, kNothingSuitable);
        win.w->BeamAngleEF->setText("24°");
        // verifyNothingFound insists on exactly one message, so the first search's message has to
        // go before the second search runs.
        seams.messages.clear();
        win.w->FindOthersBtn_Action();
        verifyNothingFound(seams, kNothingSimilar);
        QCOMPARE(qs::appCursor(), std::nullopt);
    }

    // ---- Find Others Like This in the window ----

    void findOthers_data()
    {
        QTest::addColumn<bool>("beamMode");
        QTest::addColumn<int>("picky");
        QTest::addColumn<QString>("beamText");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QStringList>("listed");
        // The range is 19.2 to 28.8, so Leko 19 just misses. The figures are 57500 for Leko 23,
        // 9500 for the zoom type, 6300 for PAR 28 and 5400 for Fresnel 24.
        QTest::newRow("beam 24") << true << 20 << "24°" << ""
                                 << QStringList{"Leko 23", "Zoom 10-30", "PAR 28", "Fresnel 24"};
        // With a tolerance of 0 a fixed type must have exactly 24, while the zoom type needs only
        // to contain it, so just these two remain.
        QTest::newRow("beam 24, exact") << true << 0 << "24°" << "40°" << QStringList{"Zoom 10-30", "Fresnel 24"};
        QTest::newRow("typed with blanks") << true << 0 << "  24 degrees" << "" << QStringList{"Zoom 10-30", "Fresnel 24"};
        // The field angle is filled in but must not stand in for the missing beam angle: in beam
        // mode only the beam field is read.
        QTest::newRow("beam empty") << true << 20 << "" << "40°" << QStringList{};
        // An angle of 0, a negative one and plain text all end like an empty field, with the
        // message and an empty list.
        QTest::newRow("beam 0") << true << 20 << "0°" << "40°" << QStringList{};
        QTest::newRow("beam -5") << true << 20 << "-5°" << "40°" << QStringList{};
        QTest::newRow("beam text") << true << 20 << "wide" << "40°" << QStringList{};
        // Field mode reads the 40 and ignores the 24. PAR 28 and Fresnel 24 both have a field of
        // exactly 40, and the zoom type reaches it within 20 to 50.
        QTest::newRow("field 40") << false << 0 << "24°" << "40°" << QStringList{"Zoom 10-30", "PAR 28", "Fresnel 24"};
        QTest::newRow("field empty") << false << 20 << "24°" << "" << QStringList{};
    }
    void findOthers()
    {
        QFETCH(bool, beamMode); QFETCH(int, picky); QFETCH(QString, beamText); QFETCH(QString, fieldText);
        QFETCH(QStringList, listed);
        qs::test::ScriptedSeams seams;
        loadFixture();
        const QStringList before = tableOrder();
        Window win;
        gUseBeamAngles = beamMode ? -1 : 0;
        gPicky = picky;
        win.w->BeamAngleEF->setText(beamText);
        win.w->FieldAngleEF->setText(fieldText);
        win.w->TypeOtherTxt->setText("left over");
        win.w->InstrumentNameBtn->addRow("stale");
        // An earlier list fill's word no longer describes the search's list.
        win.w->MessagesEF->setText("No matches found");
        win.w->FindOthersBtn_Action();
        QCOMPARE(win.rows(), listed);
        if (listed.isEmpty()) {
            verifyNothingFound(seams, kNothingSimilar);
            // The old text is cleared even when nothing is found, because the word about the
            // failed search goes into the message box and not into this field.
            QCOMPARE(win.w->MessagesEF->text(), QString());
            QCOMPARE(tableOrder(), before);
            QCOMPARE(gCurrentInst, Integer(-1));
            QCOMPARE(win.w->TypeOtherTxt->text(), QString());
            // The geometry fields belong to the calculation, not to this search.
            QCOMPARE(win.w->DesiredHeightEF->text(), QString());
        } else {
            QVERIFY(seams.messages.empty());
            QCOMPARE(win.w->InstrumentNameBtn->listIndex(), 0);
            QCOMPARE(tableOrder().mid(0, listed.size()), listed);
        }
        QCOMPARE(qs::appCursor(), std::nullopt);
    }

    // ---- both searches ----

    void ignoreActionChangesNothing_data()
    {
        QTest::addColumn<bool>("others");
        QTest::newRow("Find Best Match") << false;
        QTest::newRow("Find Others Like This") << true;
    }
    void ignoreActionChangesNothing()
    {
        QFETCH(bool, others);
        qs::test::ScriptedSeams seams;
        loadFixture();
        const QStringList before = tableOrder();
        Window win;
        win.w->BeamAngleEF->setText("24°");
        win.w->InstrumentNameBtn->addRow("Leko 23");
        win.w->InstrumentNameBtn->setListIndex(0);
        win.w->TypeOtherTxt->setText("kept");
        // Values that no search would leave on these rows together, so any write by the action
        // shows: row 4 is Leko 23, row 5 the zoom type.
        gTypeSuitable(4) = -1; gZoomBeam(5) = 17; gZoomField(5) = 33; gTypeHowBright(4) = 9;
        gCurrentInst = 4;
        const QStringList fieldsBefore{win.w->DesiredHeightEF->text(), win.w->DesiredWidthEF->text(),
                                       win.w->BeamAngleEF->text(), win.w->ThrowEF->text()};
        gIgnoreAction = true;
        others ? win.w->FindOthersBtn_Action() : win.w->FindBtn_Action();
        // Switched back before the first QCOMPARE, because a failing comparison returns at once
        // and would leave the flag set.
        gIgnoreAction = false;
        QCOMPARE(win.rows(), QStringList{"Leko 23"});
        QCOMPARE(win.w->InstrumentNameBtn->listIndex(), 0);
        QCOMPARE(win.w->TypeOtherTxt->text(), QString("kept"));
        QCOMPARE((QStringList{win.w->DesiredHeightEF->text(), win.w->DesiredWidthEF->text(),
                              win.w->BeamAngleEF->text(), win.w->ThrowEF->text()}),
                 fieldsBefore);
        QCOMPARE(tableOrder(), before);
        QCOMPARE(gTypeSuitable(4), Integer(-1));
        QCOMPARE(gZoomBeam(5), Integer(17));
        QCOMPARE(gZoomField(5), Integer(33));
        QCOMPARE(gTypeHowBright(4), Integer(9));
        QCOMPARE(gCurrentInst, Integer(4));
        QVERIFY(seams.messages.empty());
        // The cursor is still the one Window set. An action that is ignored must not clear it
        // either, unlike a search that runs.
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::PointingHandCursor));
    }

    void classCodeOutsideRangeIsReported_data()
    {
        QTest::addColumn<bool>("others");
        QTest::addColumn<QString>("location");
        QTest::newRow("Find Best Match") << false << "MainWnd.FindBtn.Action";
        QTest::newRow("Find Others Like This") << true << "MainWnd.FindOthersBtn.Action";
    }
    void classCodeOutsideRangeIsReported()
    {
        QFETCH(bool, others); QFETCH(QString, location);
        qs::test::ScriptedSeams seams;
        addType("Leko 19", 0, 19, 30, 20000);
        // Code 5 is the first one past the valid 0 to 4. The angle of 19 suits both searches, the
        // geometry's 18.61 and the typed 19, so each gets as far as the class check of this row.
        addType("Damaged", 5, 19, 30, 20000);
        addType("Leko 20", 0, 20, 30, 20000);
        Window win;
        win.w->BeamAngleEF->setText("19°");
        others ? win.w->FindOthersBtn_Action() : win.w->FindBtn_Action();
        // The exception does not escape from the action. It is caught and recorded once, under the
        // name of the button that was pressed.
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures().front().location, location);
        QCOMPARE(qs::reportedFailures().front().kind, QString("OutOfBoundsException"));
        QCOMPARE(qs::reportedFailures().front().marker, 0.0f);
        // What was done before the failure stays; nothing is listed.
        QCOMPARE(gTypeSuitable(1), Integer(-1));
        // The list is empty although the first type was already marked: the failure comes before
        // the list is filled.
        QCOMPARE(win.w->InstrumentNameBtn->listCount(), 0);
        QVERIFY(seams.messages.empty());
        QCOMPARE(qs::appCursor(), std::nullopt);
    }

    // ---- the first listed type is shown ----

    void firstTypeShown_data()
    {
        QTest::addColumn<bool>("others");
        QTest::addColumn<bool>("beamMode");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("beamAngle");
        QTest::addColumn<QString>("fieldAngle");
        QTest::addColumn<int>("zoomAmt");
        // Beam 18 recorded: the slider goes to 80, where its rule gives the
        // field angle 32 that is shown.
        QTest::newRow("best, beam mode") << false << true << "" << "" << "Zoom 10-30" << "18°" << "32°" << 80;
        // Field 35 (a pool 15.4 ft across): beam 20, half way, so the slider
        // is put half way and the candlepower shown is that of the ranking.
        QTest::newRow("best, field mode") << false << false << "15.4" << "" << "Zoom 10-30" << "20°" << "35°" << 100;
        // Beam 24 is 0.7 of the range, and the float just below 0.7 puts the slider at 139, not
        // 140. The field shown is the recorded 20 + 0.7 x 30 = 41, while the slider's own rule
        // would give 40 at that step.
        QTest::newRow("others, beam mode") << true << true << "" << "24°" << "Zoom 10-30" << "24°" << "41°" << 139;
        QTest::newRow("others, field mode") << true << false << "" << "35" << "Zoom 10-30" << "20°" << "35°" << 100;
        // The range of 32 to 48 leaves out the zoom type, which ends at 30. The -1 marks a fixed
        // type, for which the slider is not checked.
        QTest::newRow("others, fixed type") << true << true << "" << "40°" << "Flood 40" << "40°" << "55°" << -1;
    }
    void firstTypeShown()
    {
        QFETCH(bool, others); QFETCH(bool, beamMode); QFETCH(QString, width); QFETCH(QString, typed);
        QFETCH(QString, shown); QFETCH(QString, beamAngle); QFETCH(QString, fieldAngle); QFETCH(int, zoomAmt);
        qs::test::ScriptedSeams seams;
        addType("Dim Leko", 0, 20, 35, 1000);
        addType("Zoom 10-30", 0, 10, 20, 40000, true, 30, 50, 10000, 0, "zooms");
        addType("Flood 40", 4, 40, 55, 9000, false, 0, 0, 0, 0, "floods");
        Window win;
        gUseBeamAngles = beamMode ? -1 : 0;
        win.w->DesiredWidthEF->setText(width);
        (beamMode ? win.w->BeamAngleEF : win.w->FieldAngleEF)->setText(typed);
        others ? win.w->FindOthersBtn_Action() : win.w->FindBtn_Action();
        QVERIFY(seams.messages.empty());
        QCOMPARE(win.w->InstrumentNameBtn->text(), shown);
        // The shown type was added second or third, so row 1 also proves that the current row was
        // chosen after the sort.
        QCOMPARE(gCurrentInst, Integer(1));
        QCOMPARE(gTypeNameStr(1), shown);
        QCOMPARE(win.w->BeamAngleEF->text(), beamAngle);
        QCOMPARE(win.w->FieldAngleEF->text(), fieldAngle);
        QCOMPARE(win.w->TypeOtherTxt->text(), shown == "Flood 40" ? QString("floods") : QString("zooms"));
        if (zoomAmt >= 0) {
            QCOMPARE(gZoomAmt, Integer(zoomAmt));
            QCOMPARE(win.w->ZoomScroll->value(), zoomAmt);
        }
        // The calculation ran for it.
        QVERIFY(!win.w->ThrowEF->text().isEmpty());
        QCOMPARE(qs::appCursor(), std::nullopt);
    }

    // The buttons themselves run the searches.
    void buttonsRunTheSearches()
    {
        qs::test::ScriptedSeams seams;
        loadFixture();
        Window win;
        win.w->FindBtn->click();
        QCOMPARE(win.rows(), (QStringList{"Leko 15", "Zoom 10-30", "Leko 19"}));
        // Even with a tolerance of 200 the range starts at 800 degrees, so the second button must
        // end in its own message. That message also tells the two buttons apart.
        win.w->BeamAngleEF->setText("1000°");
        win.w->FindOthersBtn->click();
        verifyNothingFound(seams, kNothingSimilar);
    }

private:
    // Without the flood nothing answers the 180 degrees of a zero throw.
    static void removeWideTypes() { gTypesTotal -= 1; }
};

// Supplies main() and the application object the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstSearch)
#include "tst_search.moc"
