/*
 * Checks how lengths pass between typed text and feet held as float. FNMeasureGet reads text into
 * feet and FNMeasureMakeStr writes feet as text, both following the global gUseMetric, where 0
 * stands for feet and -1 for metres. FNMeasureConvertStr rewrites a text from one unit to the
 * other as gConvertFieldsTo says. The model is reset before each test and row, so a row sets only
 * the global it needs.
 */
#include <QtTest>
#include "library/globals.h"
#include "library/measure.h"
#include "support/testsupport.h"

using namespace Globals;

class TstMeasure : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    void get_data()
    {
        QTest::addColumn<int>("metric");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("feet");
        QTest::newRow("feet") << 0 << "12'" << 12.f;
        QTest::newRow("blanks") << 0 << "  7.25 " << 7.25f;
        QTest::newRow("abc") << 0 << "abc" << 0.f;
        QTest::newRow("empty") << 0 << "" << 0.f;
        QTest::newRow("negative") << 0 << "-3" << -3.f;
        // Reading stops at the comma and gives 1, so text that was written with grouping does not
        // read back as the same number.
        QTest::newRow("grouped") << 0 << "1,250'" << 1.f;
        QTest::newRow("metres") << -1 << "3.5m" << float(3.5 * 3.281);
        // The unit comes from gUseMetric and not from the mark in the text, so 12' is read as 12
        // metres, or 39.372 feet.
        QTest::newRow("metre ignores mark") << -1 << "12'" << float(12 * 3.281);
        // The text is 10 to the power 60, far above the largest float, and the result is held at
        // that limit instead of becoming infinite.
        QTest::newRow("beyond a Single") << 0 << "1" + QString(60, QChar('0')) << std::numeric_limits<float>::max();
        QTest::newRow("beyond a Single, negative") << -1 << "-1" + QString(60, QChar('0')) << -std::numeric_limits<float>::max();
    }
    void get()
    {
        QFETCH(int, metric);
        QFETCH(QString, text);
        QFETCH(float, feet);
        gUseMetric = metric;
        QCOMPARE(QS1::FNMeasureGet(text), feet);
    }

    void make_data()
    {
        QTest::addColumn<int>("metric");
        QTest::addColumn<float>("feet");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << 0 << 12.f << "12'";
        QTest::newRow("12.5") << 0 << 12.5f << "12.5'";
        // Feet are rounded to two decimals and trailing zeros are dropped, so 12.3456 gives 12.35
        // while 12.5 stays as it is.
        QTest::newRow("rounds") << 0 << 12.3456f << "12.35'";
        QTest::newRow("no leading zero") << 0 << 0.5f << ".5'";
        QTest::newRow("grouping") << 0 << 1234.5f << "1,234.5'";
        QTest::newRow("negative") << 0 << -3.25f << "-3.25'";
        QTest::newRow("zero") << 0 << 0.f << "0'";
        QTest::newRow("almost zero") << 0 << 0.0049f << "0'";
        // The value rounds to zero, and the minus sign must go with it.
        QTest::newRow("almost zero, negative") << 0 << -0.0049f << "0'";
        QTest::newRow("long whole part") << 0 << 123456.7f << "123,456.7'";
        QTest::newRow("1250") << 0 << 1250.f << "1,250'";
        QTest::newRow("10 ft in m") << -1 << 10.f << "3.048m";
        QTest::newRow("5 ft in m") << -1 << 5.f << "1.524m";
        // Metres keep three decimals: 3281 × 0.3048 = 1000.0488, written as 1,000.049.
        QTest::newRow("3281 ft in m") << -1 << 3281.f << "1,000.049m";
        QTest::newRow("zero m") << -1 << 0.f << "0m";
    }
    void make()
    {
        QFETCH(int, metric);
        QFETCH(float, feet);
        QFETCH(QString, text);
        gUseMetric = metric;
        QCOMPARE(QS1::FNMeasureMakeStr(feet, true), text);
    }

    void withoutUnit()
    {
        QCOMPARE(QS1::FNMeasureMakeStr(12.5f, false), QString("12.5"));
        QCOMPARE(QS1::FNMeasureMakeStr(0.f, false), QString("0"));
    }

    void convert_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("m to ft") << 1 << "3.048m" << "10'";
        // Conversion to feet gives whole feet: 0.1 × 3.281 = 0.3281 becomes 0.
        QTest::newRow("small m to ft") << 1 << "0.1m" << "0'";
        QTest::newRow("ft to m") << 2 << "10'" << "3.048m";
        // 32.81 × 0.3048 is about 10.0005. The decimals round away but the point stays, unlike in
        // FNMeasureMakeStr, which writes zero metres as 0m.
        QTest::newRow("whole metres keep point") << 2 << "32.81'" << "10.m";
        QTest::newRow("zero to m") << 2 << "0" << "0.m";
        QTest::newRow("ft to m no grouping") << 2 << "10000'" << "3048.m";
        QTest::newRow("m to ft grouping") << 1 << "1000m" << "3,281'";
        QTest::newRow("none pending") << 0 << "  12' " << "12'";
    }
    void convert()
    {
        QFETCH(int, to);
        QFETCH(QString, in);
        QFETCH(QString, out);
        gConvertFieldsTo = to;
        QCOMPARE(QS1::FNMeasureConvertStr(in), out);
        QCOMPARE(gConvertFieldsTo, Integer(to)); // the caller resets it
    }

    void convertTwiceConvertsTwice()
    {
        gConvertFieldsTo = 2;
        const QString once = QS1::FNMeasureConvertStr("100'");
        QCOMPARE(once, QString("30.48m"));
        // The text is taken as feet again whatever its mark says: 30.48 × 0.3048 = 9.2903. A
        // caller that leaves gConvertFieldsTo set therefore shrinks the value each time.
        QCOMPARE(QS1::FNMeasureConvertStr(once), QString("9.29m"));
    }

    void roundTripGrowsByFactorMismatch()
    {
        // 3.281 × 0.3048 is not 1: feet → metres → feet drifts upward.
        gUseMetric = -1;
        const QString m = QS1::FNMeasureMakeStr(1000.f, true);
        QCOMPARE(m, QString("304.8m"));
        // 304.8 × 3.281 = 1000.0488, so one round trip adds about 0.05 feet to 1000.
        QCOMPARE(QS1::FNMeasureGet(m), float(304.8 * 3.281));
        QVERIFY(QS1::FNMeasureGet(m) > 1000.f);
    }
};

QTEST_MAIN(TstMeasure)
#include "tst_measure.moc"
