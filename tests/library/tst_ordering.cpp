/*
 * Exercises the exchange of instrument rows, the two orderings of the type table, the brightness
 * figure and the ordering of the group list. The functions under test take few or no arguments and
 * work on 1-based global arrays, so a slot fills those arrays, calls one QS1 function and reads
 * the same arrays back. Settings such as gUseBeamAngles must be in place before the call. The
 * brightest-first order is judged against a plain copy of the exchange procedure, because equal
 * figures may end up in an order that a stable sort would not give.
 */
#include <QtTest>
#include "library/globals.h"
#include "library/ordering.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"
#include <limits>
#include <random>

using namespace Globals;
using qs::test::addType;

// The reference for the brightest-first order: the exchange procedure itself,
// written out on a plain vector, so any faster rewrite must match it exactly.
static std::vector<int> referenceSpecialSort(std::vector<std::pair<long long, int>> v)
{
    // Signed on purpose of the index arithmetic below: with an empty vector n - 1 is -1 and the
    // last loop runs no step, where an unsigned size would wrap round.
    const long long n = static_cast<long long>(v.size());
    // Positions are 1-based as in the global arrays, and v is captured by reference, so each key
    // is read after the exchanges made so far.
    auto key = [&](long long i) { return v[size_t(i - 1)].first; };
    auto sw = [&](long long a, long long b) { std::swap(v[size_t(a - 1)], v[size_t(b - 1)]); };
    if (n >= 2) {
        // The gap is halved before its first use. With n = 10 it starts at 11 and the passes use
        // 5, 2 and 1; with n = 3 it starts at 4 and they use 2 and 1.
        long long gap = n + 1;
        for (;;) {
            gap /= 2;
            if (gap == 0) break;
            // The start stops at gap - 1, so the chain gap, 2 * gap and so on is left out, and a
            // gap of 1 does nothing here. Extending the bound would still sort, but could leave
            // ties in another order.
            for (long long s = 1; s <= gap - 1; ++s) {
                bool ex;
                do {
                    ex = false;
                    // One bubble pass along a chain, repeated until it exchanges nothing. The
                    // strict comparison leaves equal figures alone, which also lets the loop end.
                    for (long long b = s + gap; b <= n; b += gap)
                        if (key(b - gap) < key(b)) { sw(b - gap, b); ex = true; }
                } while (ex);
            }
        }
    }
    // This adjacent pass is what guarantees descending order, whatever the gaps left. It cannot
    // carry an entry past an equal one, so only exchanges over a wider gap can reorder ties.
    bool ex;
    do {
        ex = false;
        for (long long i = 1; i <= n - 1; ++i)
            if (key(i) < key(i + 1)) { sw(i, i + 1); ex = true; }
    } while (ex);
    std::vector<int> ids;
    for (auto& p : v) ids.push_back(p.second);
    return ids;
}

// A slot ending in _data supplies rows to the slot of the same name, which QtTest runs once for
// each row.
class TstOrdering : public QObject {
    Q_OBJECT
private slots:
    // Runs before each slot and each data row, so rows start from index 1 again and no setting
    // carries over.
    void init() { qs::test::resetModel(); }

    void swapMovesAllSixteen()
    {
        addType("A", 1, 10, 20, 1000, true, 15, 30, 500, 6, "one");
        addType("B", 2, 11, 21, 2000, false, 0, 0, 0, 2, "two");
        // addType takes no argument for these five fields, so they are set by hand to give all
        // sixteen fields of row 1 a nonzero or non-empty value.
        gTypeSuitable(1) = -1; gTypeHowClose(1) = 2.75f; gTypeHowBright(1) = 77; gZoomBeam(1) = 12; gZoomField(1) = 24;
        QS1::SSwapEm(1, 2);
        QCOMPARE(gTypeNameStr(2), QString("A")); QCOMPARE(gTypeOtherStr(2), QString("one"));
        QCOMPARE(gTypeClass(2), Integer(1)); QCOMPARE(gTypeBeam(2), Integer(10));
        QCOMPARE(gTypeField(2), Integer(20)); QCOMPARE(gTypeFC(2), Integer(1000));
        QCOMPARE(gTypeZoomFlag(2), Integer(-1)); QCOMPARE(gTypeBeamWide(2), Integer(15));
        QCOMPARE(gTypeFieldWide(2), Integer(30)); QCOMPARE(gTypeFCWide(2), Integer(500));
        QCOMPARE(gTypeGroup(2), Integer(6)); QCOMPARE(gTypeSuitable(2), Integer(-1));
        QCOMPARE(gTypeHowClose(2), 2.75f); QCOMPARE(gTypeHowBright(2), Integer(77));
        QCOMPARE(gZoomBeam(2), Integer(12)); QCOMPARE(gZoomField(2), Integer(24));
        // Row 1 is sampled for the other direction: the 0 for closeness was never set on B and has
        // to travel with it.
        QCOMPARE(gTypeNameStr(1), QString("B")); QCOMPARE(gTypeHowClose(1), 0.f);
        // Exchanging the same pair again is its own inverse, and must bring the fractional 2.75
        // back unchanged.
        QS1::SSwapEm(1, 2);
        QCOMPARE(gTypeNameStr(1), QString("A")); QCOMPARE(gTypeHowClose(1), 2.75f);
        QS1::SSwapEm(1, 1);
        QCOMPARE(gTypeNameStr(1), QString("A"));
    }

    void swapOutOfRangeIsReportedAndChangesNothing()
    {
        addType("A", 0, 1, 2, 3);
        // Index 1 is valid and 601 is not, so the failure comes from the second argument. It is
        // reported inside SSwapEm instead of reaching the caller, and row 1 must not be half
        // written by then.
        QS1::SSwapEm(1, 601);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.SSwapEm"));
        QCOMPARE(gTypeNameStr(1), QString("A"));
    }

    void sortTypesList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("classes");
        QTest::addColumn<QStringList>("expected");
        // The class outranks the name: classes 4, 0, 2 put y first, then z, then x, although the
        // names alone were already in order.
        QTest::newRow("by class") << QStringList{"x", "y", "z"} << QList<int>{4, 0, 2} << QStringList{"y", "z", "x"};
        QTest::newRow("name ignoring case") << QStringList{"zoom 3", "Zoom 2"} << QList<int>{1, 1}
                                            << QStringList{"Zoom 2", "zoom 3"};
        QTest::newRow("equal names keep order") << QStringList{"PAR 64", "par 64"} << QList<int>{2, 2}
                                                << QStringList{"PAR 64", "par 64"};
        // The lower-case spelling comes first here, so a case-sensitive tie-break, which puts
        // capitals first, would fail this row while passing the one before.
        QTest::newRow("equal names keep order reversed") << QStringList{"par 64", "b", "PAR 64"} << QList<int>{2, 2, 2}
                                                << QStringList{"b", "par 64", "PAR 64"};
        QTest::newRow("one") << QStringList{"only"} << QList<int>{3} << QStringList{"only"};
        QTest::newRow("none") << QStringList{} << QList<int>{} << QStringList{};
    }
    void sortTypesList()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, classes);
        QFETCH(QStringList, expected);
        for (int i = 0; i < names.size(); ++i) addType(names[i], classes[i], 10, 20, 100);
        // Unlike SpecialSort, this sort has to leave the selected index as it was, even though
        // rows move beneath it.
        gCurrentInst = 2;
        QS1::SortTypesList();
        QStringList got;
        for (Integer i = 1; i <= gTypesTotal; ++i) got << gTypeNameStr(i);
        QCOMPARE(got, expected);
        QCOMPARE(gCurrentInst, Integer(2));
        // A null override cursor shows that no wait cursor was left behind.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void specialSortOrders()
    {
        for (int f : {5, 9, 7}) { Integer i = addType(QString::number(f), 0, 1, 2, 3); gTypeHowBright(i) = f; }
        gCurrentInst = 1;
        QS1::SpecialSort();
        QCOMPARE(gTypeHowBright(1), Integer(9));
        QCOMPARE(gTypeHowBright(2), Integer(7));
        QCOMPARE(gTypeHowBright(3), Integer(5));
        // Row numbers mean something else after the sort, so the selection is dropped to -1.
        QCOMPARE(gCurrentInst, Integer(-1));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The selection is dropped from two types upward, whether or not a row moves; a single type
    // leaves the sort before that step.
    void specialSortOneTypeKeepsSelection()
    {
        addType("a", 0, 1, 2, 3);
        gCurrentInst = 1;
        QS1::SpecialSort();
        QCOMPARE(gCurrentInst, Integer(1));
        addType("b", 0, 1, 2, 3);
        QS1::SpecialSort(); // already in order, still -1
        QCOMPARE(gCurrentInst, Integer(-1));
    }

    void specialSortTieOrder_data()
    {
        QTest::addColumn<QList<int>>("figures");
        QTest::newRow("ten with ties") << QList<int>{3, 1, 3, 2, 1, 3, 2, 1, 3, 2};
        QTest::newRow("all equal") << QList<int>{4, 4, 4, 4, 4, 4, 4};
        QTest::newRow("two levels") << QList<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1};
        QList<int> big;
        // The engine's sequence is fixed by the C++ standard, so seed 7 gives the same figures on
        // each platform. Spreading 600 entries over 40 levels means about 15 to a level, hence
        // many ties.
        std::mt19937 rng(7);
        for (int i = 0; i < 600; ++i) big << int(rng() % 40);
        QTest::newRow("600 random") << big;
    }
    void specialSortTieOrder()
    {
        QFETCH(QList<int>, figures);
        std::vector<std::pair<long long, int>> ref;
        for (int k = 0; k < figures.size(); ++k) {
            // The name carries the original position k. Comparing figures would not show in which
            // order ties ended, but comparing names with the reference's ids does.
            Integer i = addType(QString::number(k), 0, 1, 2, 3);
            gTypeHowBright(i) = figures[k];
            ref.push_back({figures[k], k});
        }
        QS1::SpecialSort();
        const std::vector<int> want = referenceSpecialSort(ref);
        for (Integer i = 1; i <= gTypesTotal; ++i)
            QCOMPARE(gTypeNameStr(i), QString::number(want[size_t(i - 1)]));
    }

    void specialSortTiesNeedNotKeepOrder()
    {
        // With N = 3 the gap pass exchanges 1 and 2 only: equal figures at 2
        // and 3 end as the procedure leaves them.
        Integer a = addType("a", 0, 1, 2, 3); gTypeHowBright(a) = 1;
        Integer b = addType("b", 0, 1, 2, 3); gTypeHowBright(b) = 5;
        Integer c = addType("c", 0, 1, 2, 3); gTypeHowBright(c) = 1;
        // Traced for 1, 5, 1: gap 2 compares positions 1 and 3 and leaves the equal figures, then
        // the adjacent pass exchanges 1 and 2, giving b, a, c.
        QS1::SpecialSort();
        QCOMPARE(gTypeNameStr(1), QString("b"));
        QCOMPARE(gTypeNameStr(2), QString("a"));
        QCOMPARE(gTypeNameStr(3), QString("c"));
    }

    void calcTolmMeasure_data()
    {
        // useBeam -1 makes the beam pair the zoom range, 0 the field pair.
        QTest::addColumn<bool>("zoom");
        QTest::addColumn<int>("useBeam");
        QTest::addColumn<QList<int>>("v"); // beam, field, cp, beamWide, fieldWide, cpWide
        QTest::addColumn<float>("angle");
        QTest::addColumn<qint64>("figure");
        // A fixed unit ignores the angle: 10000 * 20 / 40 = 5000.
        QTest::newRow("fixed") << false << 0 << QList<int>{20, 40, 10000, 0, 0, 0} << 33.f << qint64(5000);
        // Angle 20 is half-way from 10 to 30, so the candlepower is 12500, and the beam to field
        // ratio 10 / 20 makes it 6250.
        QTest::newRow("zoom mid") << true << -1 << QList<int>{10, 20, 20000, 30, 0, 5000} << 20.f << qint64(6250);
        // An eighth of the way gives 18125, whose half, 9062.5, is expected as 9062.
        QTest::newRow("zoom 12.5") << true << -1 << QList<int>{10, 20, 20000, 30, 0, 5000} << 12.5f << qint64(9062);
        QTest::newRow("zoom clamp low") << true << -1 << QList<int>{10, 20, 20000, 30, 0, 5000} << 5.f << qint64(10000);
        QTest::newRow("zoom clamp high") << true << -1 << QList<int>{10, 20, 20000, 30, 0, 5000} << 40.f << qint64(2500);
        QTest::newRow("zoom field pair") << true << 0 << QList<int>{10, 20, 20000, 30, 40, 5000} << 30.f << qint64(6250);
        // A beam to field ratio above 1, or a zero on either side, is replaced by one half; a
        // ratio of exactly 1 still counts as it stands.
        QTest::newRow("ratio over 1") << false << 0 << QList<int>{30, 20, 1000, 0, 0, 0} << 0.f << qint64(500);
        QTest::newRow("ratio 1") << false << 0 << QList<int>{25, 25, 1000, 0, 0, 0} << 0.f << qint64(1000);
        QTest::newRow("beam 0") << false << 0 << QList<int>{0, 20, 1000, 0, 0, 0} << 0.f << qint64(500);
        QTest::newRow("field 0") << false << 0 << QList<int>{10, 0, 1000, 0, 0, 0} << 0.f << qint64(500);
        QTest::newRow("inverted zoom") << true << -1 << QList<int>{30, 40, 20000, 20, 0, 5000} << 25.f << qint64(-97500);
    }
    void calcTolmMeasure()
    {
        QFETCH(bool, zoom);
        QFETCH(int, useBeam);
        QFETCH(QList<int>, v);
        QFETCH(float, angle);
        QFETCH(qint64, figure);
        gUseBeamAngles = useBeam;
        Integer i = addType("t", 0, v[0], v[1], v[2], zoom, v[3], v[4], v[5]);
        QCOMPARE(QS1::CalcTolmMeasure(i, angle), figure);
    }

    // A library file may hold any 64-bit figure: the differences of the
    // brightness figure must not overflow.
    void calcTolmMeasureAtTheEndsOfTheRange_data()
    {
        QTest::addColumn<int>("useBeam");
        QTest::addColumn<QList<qint64>>("v"); // beam, field, cp, beamWide, fieldWide, cpWide
        QTest::addColumn<float>("angle");
        QTest::addColumn<qint64>("figure");
        // The distance between these two does not fit in a signed 64-bit integer, so a plain
        // subtraction would be undefined behaviour.
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        // Half-way down a drop from the largest to the smallest candlepower.
        QTest::newRow("candlepower span") << -1 << QList<qint64>{10, 20, kMax, 30, 0, kMin} << 20.f << qint64(0);
        // The angle sits half-way along a pair that spans the whole range.
        QTest::newRow("angle span") << 0 << QList<qint64>{10, kMin, 1000, 0, kMax, 0} << 0.f << qint64(250);
        // An inverted pair over the whole range rises far beyond the largest
        // candlepower, which is where it stops.
        QTest::newRow("inverted pair") << -1 << QList<qint64>{kMax, 20, 1000, kMin, 0, 2000} << 0.f
                                       << (qint64(1) << 62);
    }
    void calcTolmMeasureAtTheEndsOfTheRange()
    {
        QFETCH(int, useBeam);
        QFETCH(QList<qint64>, v);
        QFETCH(float, angle);
        QFETCH(qint64, figure);
        gUseBeamAngles = useBeam;
        Integer i = addType("t", 0, v[0], v[1], v[2], true, v[3], v[4], v[5]);
        QCOMPARE(QS1::CalcTolmMeasure(i, angle), figure);
        QVERIFY(qs::reportedFailures().empty());
    }

    void anyNonZeroZoomFlagCounts()
    {
        gUseBeamAngles = -1;
        Integer i = addType("t", 0, 10, 20, 20000, false, 30, 0, 5000);
        // addType stores true as -1, so 1 is written directly. Taken as a fixed unit the figures
        // would give 20000 * 10 / 20 = 10000, not 6250.
        gTypeZoomFlag(i) = 1;
        QCOMPARE(QS1::CalcTolmMeasure(i, 20.f), Integer(6250));
    }

    void sortGroupsList600()
    {
        std::mt19937 rng(3);
        // The rows go straight into the group arrays without addType, so the total is set by hand.
        gTypesTotal = 600;
        for (Integer r = 1; r <= 600; ++r) {
            gClass(r) = Integer(rng() % 5);
            gNameStr(r) = QString("n%1").arg(rng() % 1000, 4, 10, QChar('0'));
            // Each row is tagged with its own number, which the check at the end uses to prove a
            // permutation.
            gGroupSource(r) = r;
        }
        QS1::SortGroupsList();
        for (Integer r = 1; r < 600; ++r) {
            QVERIFY(gClass(r) <= gClass(r + 1));
            if (gClass(r) == gClass(r + 1)) QVERIFY(gNameStr(r).compare(gNameStr(r + 1), Qt::CaseInsensitive) <= 0);
        }
        // Every source index appears once: rows were moved, not copied.
        std::vector<bool> seen(601);
        for (Integer r = 1; r <= 600; ++r) { QVERIFY(!seen[size_t(gGroupSource(r))]); seen[size_t(gGroupSource(r))] = true; }
    }
};

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TstOrdering)
#include "tst_ordering.moc"
