/*
 * Exercises vbMsgBox, the bit helpers, Circle and vbTab against fixed expectations. The message
 * box tests never wait for a user: a ScriptedSeams object supplies the button answer in advance
 * and records the MessageSpec it was asked to show. Both the returned number and the recorded spec
 * are then compared with the data row. The other tests call their helpers directly and share no
 * state.
 */
#include <QtTest>
#include <QImage>
#include <QPainter>
#include "messages/msgbox.h"
#include "support/testsupport.h"

using namespace VBMsgBoxNew;
using namespace vbSupportLib;
using qs::MessageButton;
using qs::MessageSpec;

class TstMsgBox : public QObject {
    Q_OBJECT
private slots:
    // A style number is a sum of parts, and the rows show how each part acts. For example 276 is
    // 256 + 16 + 4: 256 moves the default to the second button, 16 gives the Stop icon, and 4
    // gives Yes and No without Cancel.
    void styles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("secondDefault");
        QTest::addColumn<QList<int>>("results"); // action, alternate, cancel, none
        QTest::newRow("0") << 0 << int(MessageSpec::NoIcon) << "OK" << false << false << false << QList<int>{1, 0, 2, 0};
        QTest::newRow("1") << 1 << int(MessageSpec::NoIcon) << "OK" << false << true << false << QList<int>{1, 0, 2, 0};
        QTest::newRow("16") << 16 << int(MessageSpec::Stop) << "OK" << false << false << false << QList<int>{1, 0, 2, 0};
        QTest::newRow("19") << 19 << int(MessageSpec::Stop) << "Yes" << true << true << false << QList<int>{6, 7, 2, 0};
        QTest::newRow("48") << 48 << int(MessageSpec::Caution) << "OK" << false << false << false << QList<int>{1, 0, 2, 0};
        QTest::newRow("51") << 51 << int(MessageSpec::Caution) << "Yes" << true << true << false << QList<int>{6, 7, 2, 0};
        QTest::newRow("64") << 64 << int(MessageSpec::Note) << "OK" << false << false << false << QList<int>{1, 0, 2, 0};
        // Cancel is hidden for this style, yet a scripted Cancel answer must still come back as 2.
        QTest::newRow("276") << 276 << int(MessageSpec::Stop) << "Yes" << true << false << true << QList<int>{6, 7, 2, 0};
        QTest::newRow("292") << 292 << int(MessageSpec::Question) << "Yes" << true << false << true << QList<int>{6, 7, 2, 0};
    }
    void styles()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(QString, action);
        QFETCH(bool, alternate);
        QFETCH(bool, cancel);
        QFETCH(bool, secondDefault);
        QFETCH(QList<int>, results);
        // The order here must match the order of the numbers in the results column, because both
        // are indexed by k.
        const MessageButton buttons[] = {MessageButton::Action, MessageButton::Alternate, MessageButton::Cancel,
                                         MessageButton::None};
        for (int k = 0; k < 4; ++k) {
            // A new object for each answer starts with an empty message record, so the size check
            // below can expect exactly one.
            qs::test::ScriptedSeams s;
            s.messageAnswers.push_back(buttons[k]);
            QCOMPARE(int(vbMsgBox("Sorry!", style)), results[k]);
            QCOMPARE(s.messages.size(), size_t(1));
            const MessageSpec& m = s.messages[0];
            QCOMPARE(m.text, QString("Sorry!"));
            QCOMPARE(m.icon, icon);
            QCOMPARE(m.actionCaption, action);
            QCOMPARE(m.alternateVisible, alternate);
            if (alternate) QCOMPARE(m.alternateCaption, QString("No"));
            QCOMPARE(m.cancelVisible, cancel);
            QCOMPARE(m.defaultButton == MessageSpec::AlternateDefault, secondDefault);
            QVERIFY(!m.parent);
        }
    }

    // A result of true needs every bit of the mask to be set in x, not just one. 292 is 256 + 32 +
    // 4, so with mask 48 (32 + 16) only 32 matches and the result is false.
    void bitTestAll_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<bool>("result");
        QTest::newRow("51/48") << qint64(51) << qint64(48) << true;
        QTest::newRow("51/3") << qint64(51) << qint64(3) << true;
        QTest::newRow("292/48") << qint64(292) << qint64(48) << false;
        QTest::newRow("292/32") << qint64(292) << qint64(32) << true;
        QTest::newRow("2/3") << qint64(2) << qint64(3) << false;
        QTest::newRow("mask 0") << qint64(-1) << qint64(0) << false;
        // 65536 has only bit 16 set, so once that bit is dropped the mask counts as 0, which gives
        // false even for an x with all bits set. In the next row 65537 shrinks to 1 and matches.
        QTest::newRow("bit 16 not looked at") << qint64(-1) << qint64(65536) << false;
        QTest::newRow("high bits of mask ignored") << qint64(1) << qint64(65537) << true;
    }
    void bitTestAll()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, mask);
        QFETCH(bool, result);
        QCOMPARE(BitTestAll(x, mask), result);
    }

    // Bits are numbered from 0, so bit 3 has the value 8. Setting a bit twice leaves it set.
    void bitSetClearTest()
    {
        Integer x = 0;
        BitSet(x, 3);
        QCOMPARE(x, Integer(8));
        BitSet(x, 3);
        QCOMPARE(x, Integer(8));
        QVERIFY(BitTest(x, 3));
        QVERIFY(!BitTest(x, 2));
        BitClear(x, 3);
        QCOMPARE(x, Integer(0));
        BitClear(x, 1); // an exclusive-or: on a clear bit it sets it
        QCOMPARE(x, Integer(2));
        BitSet(x, 7);
        QVERIFY(BitTest(x, 7));
    }

    void circleFillsItsOval()
    {
        // The centre is (10, 20) and the radius 3. The pixel two to the left lies inside and is
        // red; those four to the right and four above lie outside and stay white. Only a pen is
        // set, so the red centre shows that the pen colour also fills.
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter g(&img);
        g.setPen(QColor(255, 0, 0));
        Circle(g, 10, 20, 3);
        g.end();
        QCOMPARE(img.pixelColor(10, 20), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(8, 20), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(14, 20), QColor(Qt::white));
        QCOMPARE(img.pixelColor(10, 16), QColor(Qt::white));
    }

    void tab() { QCOMPARE(vbTab(), QString(QChar(9))); }
};

QTEST_MAIN(TstMsgBox)
#include "tst_msgbox.moc"
