/*
 * Checks the global table that holds the library: its starting bounds, resizing, storing and
 * reading a whole type, and the failures raised for indexes out of range. The type data lies in
 * parallel arrays that share one index, so ResizeArrays and storeType have to keep them in step.
 * The remaining tests cover the guard for gIgnoreAction and the window's mark for unsaved changes.
 * Tests prepare the globals they use by resetting them first, since the state outlives each test.
 */
#include <QtTest>
#include <QMainWindow>
#include "library/globals.h"
#include "platform/failures.h"
#include "support/testsupport.h"

using namespace Globals;

class TstModel : public QObject {
    Q_OBJECT
private slots:
    void initialValues()
    {
        resetToInitialValues();
        // The bound is the highest valid index, not the size. The type arrays start with entry 0
        // alone and need ResizeArrays before a type can be stored.
        QCOMPARE(gTypeNameStr.ubound(), Integer(0));
        QCOMPARE(gZoomField.ubound(), Integer(0));
        QCOMPARE(gNameStr.ubound(), Integer(600));
        QCOMPARE(gGroupSource.ubound(), Integer(600));
        QCOMPARE(gGroupNameStr.ubound(), Integer(6));
        QCOMPARE(gCurrentClass.ubound(), Integer(4));
        QCOMPARE(gSpecialCmd.ubound(), Integer(10));
        QCOMPARE(gKeyMap.ubound(), Integer(23));
        QCOMPARE(kMaxTypes, Integer(600));
        QCOMPARE(gTypesTotal, Integer(0));
        QVERIFY(!gIgnoreAction);
        QVERIFY(!gInited);
        QVERIFY(gDataFile.isNone());
    }

    // One type read and stored whole; a store beyond the arrays touches
    // nothing.
    void readAndStoreOneType()
    {
        resetToInitialValues();
        QS2::ResizeArrays(3);
        // The values fill TypeRecord in the order of its fields. 2500 is the tenth and 30 the
        // last, which the checks on gTypeFCWide and gZoomField below rely on.
        const TypeRecord t{"Fresnel 6in", "1 kW", kFresnel, 12, 50, 9000, kTrue, 40, 64, 2500, 6, kTrue, 0.5f, 77, 20, 30};
        storeType(2, t);
        QCOMPARE(readType(2), t);
        QCOMPARE(gTypeFCWide(2), Integer(2500));
        QCOMPARE(gZoomField(2), Integer(30));
        // Only one of the arrays is cut short, so index 2 still fits the others. The name must be
        // unchanged afterwards, which means the bounds have to be checked before the first value
        // is written.
        gTypeClass.redim(1);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, storeType(2, TypeRecord{}));
        QCOMPARE(gTypeNameStr(2), QStringLiteral("Fresnel 6in"));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, storeType(-1, t));
    }

    // The ignore flag comes back as it was, also when a failure leaves the
    // code that set it.
    void ignoreActionsPutsTheFlagBack()
    {
        resetToInitialValues();
        try {
            IgnoreActions quiet;
            QVERIFY(gIgnoreAction);
            {
                // The inner guard must put back true, the value it found, and not simply clear the
                // flag, or the outer guard would lose its effect here.
                IgnoreActions inner;
            }
            QVERIFY(gIgnoreAction);
            // Leaving through an exception runs the destructor of the outer guard, so the flag is
            // false again after the catch.
            throw NilObjectException();
        } catch (const NilObjectException&) {
        }
        QVERIFY(!gIgnoreAction);
    }

    void resizeArrays()
    {
        resetToInitialValues();
        QS2::ResizeArrays(600);
        const Integer bounds[] = {gTypeNameStr.ubound(), gTypeOtherStr.ubound(), gTypeClass.ubound(),
            gTypeBeam.ubound(), gTypeField.ubound(), gTypeFC.ubound(), gTypeZoomFlag.ubound(),
            gTypeBeamWide.ubound(), gTypeFieldWide.ubound(), gTypeFCWide.ubound(), gTypeGroup.ubound(),
            gTypeSuitable.ubound(), gTypeHowClose.ubound(), gTypeHowBright.ubound(), gZoomBeam.ubound(),
            gZoomField.ubound()};
        for (Integer b : bounds) QCOMPARE(b, Integer(600));
        for (Integer i = 0; i <= 600; ++i) {
            QVERIFY(gTypeNameStr(i).isEmpty());
            QCOMPARE(gTypeFC(i), Integer(0));
            QCOMPARE(gTypeHowClose(i), 0.f);
        }
        // Entries below the smaller bound keep their values.
        gTypeNameStr(5) = "Keep";
        gTypeFC(600) = 9;
        // Shrinking to 10 discards the entries above it. After growing back, entry 600 is 0 and
        // not the 9 stored before, while entry 5 has kept its text.
        QS2::ResizeArrays(10);
        QCOMPARE(gTypeNameStr(5), QString("Keep"));
        QS2::ResizeArrays(600);
        QCOMPARE(gTypeNameStr(5), QString("Keep"));
        QCOMPARE(gTypeFC(600), Integer(0));
    }

    void outOfRangeIsAFailure()
    {
        qs::test::resetModel();
        bool thrown = false;
        // The highest index the arrays reach is 600, so 601 is the first one that must throw. The
        // cast to void only discards the unused value.
        try { (void)gTypeBeam(601); } catch (const OutOfBoundsException&) { thrown = true; }
        QVERIFY(thrown);
        thrown = false;
        try { (void)gTypeBeam(-1); } catch (const OutOfBoundsException&) { thrown = true; }
        QVERIFY(thrown);
        thrown = false;
        try { (void)className(5); } catch (const OutOfBoundsException&) { thrown = true; }
        QVERIFY(thrown);
        QCOMPARE(className(3), QString("Follow Spot"));
    }

    void windowModifiedMark()
    {
        QMainWindow w;
        // Qt shows the modified mark at the [*] placeholder and prints a warning when a title
        // lacks it.
        w.setWindowTitle("Quellspan: x[*]");
        QS5::SetWindowModified(&w, true);
        QVERIFY(w.isWindowModified());
        QS5::SetWindowModified(&w, false);
        QVERIFY(!w.isWindowModified());
        bool thrown = false;
        try { QS5::SetWindowModified(nullptr, true); } catch (const NilObjectException&) { thrown = true; }
        QVERIFY(thrown);
    }
};

QTEST_MAIN(TstModel)
#include "tst_model.moc"
