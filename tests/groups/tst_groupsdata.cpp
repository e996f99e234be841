// The groups window's working rows and its commit, without the window: the
// copy into the rows and its order, one row's ticks written into its type's
// mask, and the six names.
#include <QtTest>
#include "groups/groupsdata.h"
#include "library/globals.h"
#include "library/ordering.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"

using namespace Globals;
using qs::groups::Ticks;
using qs::test::addType;

namespace {
// Turns group numbers 1 to 6 into array places 0 to 5, so ticks({1, 6}) sets t[0] and t[5]. The
// numbers are not checked, so callers must stay within that range.
Ticks ticks(std::initializer_list<int> groups)
{
    // The empty braces set all ticks to false; without them the groups not listed would be
    // undefined.
    Ticks t{};
    for (int k : groups) t[size_t(k - 1)] = true;
    return t;
}
} // namespace

// The tests follow the window's order of work: CopyToGroups fills the rows, StoreGroupTicks writes
// one type's mask, StoreGroupLabels takes the names. Each test builds its own table, since the
// model is reset before it.
class TstGroupsData : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    void copyFollowsClassAndNameNotTheTable()
    {
        // The table in brightness order, as a search leaves it.
        addType("Zed", 1, 10, 20, 900, false, 0, 0, 0, 2);
        addType("alpha", 1, 10, 20, 800, false, 0, 0, 0, 4, "wide");
        addType("Beta", 0, 10, 20, 700, false, 0, 0, 0, 8);
        addType("Alpha", 1, 10, 20, 600, false, 0, 0, 0, 16);
        addType("spot", 3, 10, 20, 500);
        QS3::CopyToGroups();
        const QStringList names{gNameStr(1), gNameStr(2), gNameStr(3), gNameStr(4), gNameStr(5)};
        // Class first, then name ignoring case; equal names keep table order.
        QCOMPARE(names, (QStringList{"Beta", "alpha", "Alpha", "Zed", "spot"}));
        // gGroupSource leads from a row back to its type. Row 1 is Beta, type 3, the only one of
        // class 0. "alpha" and "Alpha" tie in class 1 and keep their table order, 2 before 4; Zed
        // and then spot of class 3 follow.
        const QList<Integer> sources{gGroupSource(1), gGroupSource(2), gGroupSource(3), gGroupSource(4), gGroupSource(5)};
        QCOMPARE(sources, (QList<Integer>{3, 2, 4, 1, 5}));
        for (Integer i = 1; i <= 5; ++i) {
            const Integer t = gGroupSource(i);
            QCOMPARE(gNameStr(i), gTypeNameStr(t));
            QCOMPARE(gOtherStr(i), gTypeOtherStr(t));
            QCOMPARE(gClass(i), gTypeClass(t));
            QCOMPARE(gGroup(i), gTypeGroup(t));
        }
        // The library itself is untouched.
        QCOMPARE(gTypeNameStr(1), QString("Zed"));
        QVERIFY(!gDirty);
    }

    void copyOfAFullLibrary()
    {
        // Names run down from T599 to T000 while the class repeats 0 to 4. Class 0 gets i = 0, 5,
        // ... 595, so its lowest name is 599 - 595, T004, in row 1. Class 4 starts at i = 4, so
        // its highest name is T595, in row 600.
        for (int i = 0; i < 600; ++i) addType(QStringLiteral("T%1").arg(599 - i, 3, 10, QChar('0')), i % 5, 10, 20, 100, false, 0, 0, 0, 2);
        QCOMPARE(gTypesTotal, kMaxTypes);
        QS3::CopyToGroups();
        QCOMPARE(gNameStr(1), QString("T004"));
        QCOMPARE(gNameStr(600), QString("T595"));
        QCOMPARE(gClass(1), Integer(0));
        QCOMPARE(gClass(600), Integer(4));
        QVERIFY(qs::reportedFailures().empty());
    }

    void copyRefusesWhatTheRowsCannotHold()
    {
        addType("kept", 0, 10, 20, 100);
        QS3::CopyToGroups();
        gNameStr.redim(0);
        // Only the name column is cut to one row, while the library is about to hold two types.
        // The old text surviving shows that the room is tested before row 1 is overwritten.
        gNameStr.redim(1);
        gNameStr(1) = "old row";
        addType("second", 0, 10, 20, 100);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS3::CopyToGroups());
        QCOMPARE(gNameStr(1), QString("old row"));
    }

    void emptyLibrary()
    {
        gNameStr(1) = "from before";
        QS3::CopyToGroups();
        // With no types the copy leaves the rows as they were, so text in a row does not prove
        // that the library holds a type for it.
        QCOMPARE(gNameStr(1), QString("from before"));
    }

    void storeTicks_data()
    {
        QTest::addColumn<Integer>("stored");
        QTest::addColumn<Ticks>("ticks");
        QTest::addColumn<Integer>("mask");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("untouched") << Integer(2 | 64) << ticks({1, 6}) << Integer(2 | 64) << false;
        QTest::newRow("only group 6 keeps its mask") << Integer(64) << ticks({6}) << Integer(64) << false;
        // Group k is bit k of the mask, so group 3 gives 8.
        QTest::newRow("group 3 for a type in none") << Integer(0) << ticks({3}) << Integer(8) << true;
        QTest::newRow("untick the last group") << Integer(4) << ticks({}) << Integer(0) << true;
        // The stored 5 is rebuilt from the ticks as 4. The result is compared with the old mask,
        // so gDirty is set although the user changed no tick.
        QTest::newRow("bit 0 is dropped") << Integer(1 | 4) << ticks({2}) << Integer(4) << true;
        QTest::newRow("bit 7 is dropped") << Integer(128) << ticks({}) << Integer(0) << true;
        QTest::newRow("higher bits are dropped") << Integer(1024 | 2) << ticks({1}) << Integer(2) << true;
    }
    void storeTicks()
    {
        QFETCH(Integer, stored);
        QFETCH(Ticks, ticks);
        QFETCH(Integer, mask);
        QFETCH(bool, dirty);
        addType("one", 0, 10, 20, 100, false, 0, 0, 0, stored);
        QS3::StoreGroupTicks(1, ticks);
        QCOMPARE(gTypeGroup(1), mask);
        QCOMPARE(gDirty, dirty);
    }

    void storeTicksNeverClearsDirty()
    {
        addType("one", 0, 10, 20, 100, false, 0, 0, 0, 2);
        gDirty = true;
        // The tick gives back the stored mask of 2, so this call changes nothing; it may set
        // gDirty but not reset it for an earlier change.
        QS3::StoreGroupTicks(1, ticks({1}));
        QVERIFY(gDirty);
    }

    void storeTicksOutsideTheLibrary()
    {
        addType("one", 0, 10, 20, 100);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS3::StoreGroupTicks(0, ticks({1})));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS3::StoreGroupTicks(2, ticks({1})));
        // Index 0 can be read and written like a type, so the refusal must come before the write.
        QCOMPARE(gTypeGroup(0), Integer(0));
    }

    void storeLabels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("unchanged") << "Stock" << "Stock" << false;
        // Names are compared exactly here, unlike the duplicate test for type names, which ignores
        // letter case.
        QTest::newRow("letter case only is a change") << "STOCK" << "STOCK" << true;
        QTest::newRow("a trailing blank is a change") << "Stock " << "Stock " << true;
        QTest::newRow("renamed") << "Rentals" << "Rentals" << true;
        QTest::newRow("empty is taken as typed") << "" << "" << true;
        QTest::newRow("an ampersand as it stands") << "Sound & Light" << "Sound & Light" << true;
        // The library keeps a group name on one line.
        QTest::newRow("a pasted line break is a blank") << "Stock\r\nRoom 2\nB" << "Stock Room 2 B" << true;
        // ... and keeps no more of it than the library keeps, never half a letter.
        QTest::newRow("longer than a library keeps") << QString(5000, 's') << QString(4096, 's') << true;
        QTest::newRow("a letter cut in two at the limit")
            << QString(4095, 's') + QString::fromUtf8("\xF0\x9F\x98\x80") << QString(4095, 's') << true;
    }
    void storeLabels()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, dirty);
        const QStringList defaults{"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};
        for (int k = 1; k <= 6; ++k) gGroupNameStr(k) = defaults.at(k - 1);
        std::array<QString, 6> names;
        for (int k = 0; k < 6; ++k) names[size_t(k)] = defaults.at(k);
        // Only group 2, at place 1 of the array, differs from what is stored, so the expected
        // gDirty depends on this one name.
        names[1] = typed;
        QS3::StoreGroupLabels(names);
        QCOMPARE(gGroupNameStr(2), stored);
        QCOMPARE(gGroupNameStr(3), QString("Video & Film"));
        QCOMPARE(gDirty, dirty);
    }
};

QS_TEST_MAIN(TstGroupsData)
#include "tst_groupsdata.moc"
