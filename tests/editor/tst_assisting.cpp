// The assistant's arithmetic: candlepower from a reading at a throw, angles
// from pool widths at throws, in feet and in metres.
#include <QtTest>
#include "editor/assisting.h"
#include "library/globals.h"
#include "support/testsupport.h"

class TstAssisting : public QObject {
    Q_OBJECT

private slots:
    void init() { qs::test::resetModel(); }

    void figures_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QStringList>("in"); // foots, fc throw, field, its throw, beam, its throw
        QTest::addColumn<QString>("candle");
        QTest::addColumn<QString>("beam");
        QTest::addColumn<QString>("field");
        auto row = [](const char* name, bool metric, QStringList in, QString cp, QString beam, QString field) {
            QTest::newRow(name) << metric << in << cp << beam << field;
        };
        row("nothing entered", false, {"", "", "", "", "", ""}, "", "", "");
        // Candlepower: the reading keeps its fraction; only the product is
        // truncated, and the throw is single precision.
        row("50 fc at 20 ft", false, {"50", "20", "", "", "", ""}, "20000", "", "");
        row("100 fc at 6.1 ft", false, {"100", "6.1", "", "", "", ""}, "3720", "", "");
        row("12.9 fc at 20 ft", false, {"12.9", "20", "", "", "", ""}, "5160", "", "");
        row("500 lux at 10 m", true, {"500", "10", "", "", "", ""}, "50003", "", "");
        row("10 lux at 10 m", true, {"10", "10", "", "", "", ""}, "1000", "", "");
        // A reading may carry thousands separators; a throw may not.
        row("1,250 fc at 20 ft", false, {"1,250", "20", "", "", "", ""}, "500000", "", "");
        row("10,000 lux at 10 m", true, {"10,000", "10", "", "", "", ""}, "1000064", "", "");
        row("1,25 fc at 20 ft", false, {"1,25", "20", "", "", "", ""}, "400", "", "");
        row("50 fc at 1,000 ft", false, {"50", "1,000", "", "", "", ""}, "50", "", "");
        row("grouped beyond 64 bits", false, {"99,999,999,999,999,999,999", "20", "", "", "", ""}, "", "", "");
        row("reading without throw", false, {"50", "", "", "", "", ""}, "", "", "");
        row("negative reading", false, {"-50", "20", "", "", "", ""}, "", "", "");
        row("reading that is no number", false, {"bright", "20", "", "", "", ""}, "", "", "");
        row("beyond 64 bits", false, {"99999999999999999999", "20", "", "", "", ""}, "", "", "");
        row("huge throw", false, {"5", QString(60, '9'), "", "", "", ""}, "", "", "");
        // Angles: rounded to whole degrees.
        row("beam 10 ft at 20 ft", false, {"", "", "", "", "10", "20"}, "", "28", "");
        row("beam 11 ft at 20 ft", false, {"", "", "", "", "11", "20"}, "", "31", "");
        row("beam 40 ft at 20 ft", false, {"", "", "", "", "40", "20"}, "", "90", "");
        row("beam 3 m at 6 m", true, {"", "", "", "", "3", "6"}, "", "28", "");
        row("field 10 ft at 20 ft", false, {"", "", "10", "20", "", ""}, "", "", "28");
        row("tiny beam takes the minimum", false, {"", "", "", "", "0.1", "20"}, "", "1", "");
        row("tiny field is no angle", false, {"", "", "0.1", "20", "", ""}, "", "", "");
        row("negative beam width", false, {"", "", "", "", "-10", "20"}, "", "1", "");
        row("negative field width", false, {"", "", "-10", "20", "", ""}, "", "", "");
        // A pool measured at no throw says nothing about its angle.
        row("beam without throw", false, {"", "", "", "", "10", ""}, "", "", "");
        row("beam at throw 0", false, {"", "", "", "", "10", "0"}, "", "", "");
        row("beam at negative throw", false, {"", "", "", "", "10", "-20"}, "", "", "");
        row("field without throw", false, {"", "", "10", "", "", ""}, "", "", "");
        // A field pair of nothing but zeros borrows the beam pair.
        row("field 0 borrows the beam", false, {"", "", "0", "", "10", "20"}, "", "28", "28");
        row("field text borrows the beam", false, {"", "", "wide", "0", "10", "20"}, "", "28", "28");
        row("field 0 at 20 ft", false, {"", "", "0", "20", "10", "20"}, "", "28", "");
        row("field empty uses no beam", false, {"", "", "", "", "10", "20"}, "", "28", "");
        row("borrowed beam without throw", false, {"", "", "0", "", "10", ""}, "", "", "");
        row("all three", false, {"50", "20", "20", "20", "10", "20"}, "20000", "28", "53");
        row("a blank counts as set", false, {" ", "20", "", "", " ", "20"}, "", "1", "");
    }
    void figures()
    {
        QFETCH(bool, metric);
        QFETCH(QStringList, in);
        QFETCH(QString, candle);
        QFETCH(QString, beam);
        QFETCH(QString, field);
        Globals::gUseMetric = metric ? -1 : 0;
        const QS3::AssistFigures f = QS3::computeAssisting({in[0], in[1], in[2], in[3], in[4], in[5]});
        QCOMPARE(f.candle, candle);
        QCOMPARE(f.beam, beam);
        QCOMPARE(f.field, field);
    }
};

QS_TEST_MAIN(TstAssisting)
#include "tst_assisting.moc"
