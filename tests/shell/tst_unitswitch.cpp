// The Preferences commit without its dialog: search basis, units and the
// pending conversion of the main window's length entries.
#include <QtTest>
#include "library/globals.h"
#include "shell/unitswitch.h"
#include "support/testsupport.h"

using namespace Globals;

// Each row gives the globals before one commitPreferences call, the two choices passed to it, and
// what the globals and the return value must be afterwards. The flags follow the -1 for true, 0
// for false pattern, so metres is -1 and feet is 0.
class TstUnitSwitch : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each data row too, so no row starts from the globals the previous
    // one left.
    void init() { qs::test::resetModel(); }

    void commit_data()
    {
        // The first four columns are input, the last four expected. Values are streamed in this
        // order and their types must match, hence the Integer(...) wrappers.
        QTest::addColumn<Integer>("oldMetric");
        QTest::addColumn<Integer>("pending");
        QTest::addColumn<bool>("fieldAngles");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<Integer>("newMetric");
        QTest::addColumn<Integer>("newPending");
        QTest::addColumn<Integer>("beamAngles");
        QTest::addColumn<bool>("changed");
        QTest::newRow("no change, feet") << Integer(0) << Integer(0) << true << false << Integer(0) << Integer(0)
                                         << Integer(0) << false;
        QTest::newRow("no change, metres") << Integer(-1) << Integer(0) << true << true << Integer(-1) << Integer(0)
                                           << Integer(0) << false;
        // The return value speaks for the length unit alone: the angle flag goes to -1 here and
        // the result is still false.
        QTest::newRow("beam angles only") << Integer(0) << Integer(0) << false << false << Integer(0) << Integer(0)
                                          << Integer(-1) << false;
        // The pending code names the target unit: 2 converts the entries to metres, 1 to feet, 0
        // means nothing is waiting.
        QTest::newRow("feet to metres") << Integer(0) << Integer(0) << true << true << Integer(-1) << Integer(2)
                                        << Integer(0) << true;
        QTest::newRow("metres to feet") << Integer(-1) << Integer(0) << true << false << Integer(0) << Integer(1)
                                        << Integer(0) << true;
        // Back before any calculation converted: the entries are already in
        // the unit chosen now.
        QTest::newRow("back to feet, still pending") << Integer(-1) << Integer(2) << true << false << Integer(0)
                                                     << Integer(0) << Integer(0) << true;
        // Feet with a conversion to feet pending means the entries are still in metres. Choosing
        // metres again must clear the 1 to 0, not set 2, or metre values would be converted a
        // second time.
        QTest::newRow("back to metres, still pending") << Integer(0) << Integer(1) << true << true << Integer(-1)
                                                       << Integer(0) << Integer(0) << true;
        // An unchanged unit leaves a pending conversion alone.
        QTest::newRow("unchanged keeps pending") << Integer(-1) << Integer(2) << false << true << Integer(-1)
                                                 << Integer(2) << Integer(-1) << false;
        // A setting that is neither flag is no unit to convert from.
        QTest::newRow("odd old setting") << Integer(5) << Integer(0) << true << true << Integer(-1) << Integer(0)
                                         << Integer(0) << false;
    }
    void commit()
    {
        QFETCH(Integer, oldMetric);
        QFETCH(Integer, pending);
        QFETCH(bool, fieldAngles);
        QFETCH(bool, metric);
        QFETCH(Integer, newMetric);
        QFETCH(Integer, newPending);
        QFETCH(Integer, beamAngles);
        QFETCH(bool, changed);
        gUseMetric = oldMetric;
        gConvertFieldsTo = pending;
        // 7 is neither flag value, so the last comparison passes only if the commit wrote the
        // angle flag itself.
        gUseBeamAngles = 7;
        QCOMPARE(QS5::commitPreferences(fieldAngles, metric), changed);
        QCOMPARE(gUseMetric, newMetric);
        QCOMPARE(gConvertFieldsTo, newPending);
        QCOMPARE(gUseBeamAngles, beamAngles);
    }
};

QS_TEST_MAIN(TstUnitSwitch)
#include "tst_unitswitch.moc"
