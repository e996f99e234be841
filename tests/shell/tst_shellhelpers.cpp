/*
 * Checks the key name table, the tracker of held keys and the height adjustment of push buttons,
 * each through the calls the windows use. The table and the tracker share one numbering of keys,
 * so nameOf and codeOf serve as the cross-check for both. The tests run without a main window, on
 * bare widgets, and init resets the model before each of them.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>
#include "library/globals.h"
#include "platform/keys.h"
#include "shell/keymap.h"
#include "shell/windowhelpers.h"
#include "support/testsupport.h"

using namespace Globals;

class TstShellHelpers : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    void keyMapFromTheProgramsTable()
    {
        qs::shell::buildKeyMap();
        const QStringList& names = qs::shell::keyMapNames();
        QCOMPARE(names.size(), 24);
        QCOMPARE(names.at(0), QString("F5"));
        QCOMPARE(names.at(20), QString("F1"));
        for (int k = 0; k < 24; ++k) {
            const Integer c = gKeyMap(k);
            // A name without a code is stored as -1, so the lower bound also proves that each of
            // the 24 names was found.
            QVERIFY2(c >= 0 && c <= 256, qPrintable(names.at(k)));
            QCOMPARE(qs::keys::nameOf(int(c)), names.at(k));
        }
        QCOMPARE(qs::keys::nameOf(int(gKeyMap(10))), QString("Left"));
        QCOMPARE(gKeyMap(10), Integer(qs::keys::codeOf(Qt::Key_Left)));
    }

    void keyMapNameRules()
    {
        // Insert is missing; two codes are named Up; one code is named F1.
        qs::shell::buildKeyMap([](int c) -> QString {
            // Codes 3 and 200 compete for the same name; the checks below expect the higher one,
            // 200, to be kept.
            if (c == 3) return "Up";
            if (c == 200) return "Up";
            if (c == 256) return "F1";
            if (c == 7) return "up";   // names compare exactly
            return {};
        });
        QCOMPARE(gKeyMap(8), Integer(200));
        // 256 is the last code of the range, so a scan that stopped at 255 would leave -1 here.
        QCOMPARE(gKeyMap(20), Integer(256));
        QCOMPARE(gKeyMap(15), Integer(-1));
        QCOMPARE(gKeyMap(0), Integer(-1));
    }

    void keyStateFollowsPressAndRelease()
    {
        qs::keys::installTracker();
        qs::keys::installTracker();   // a second install changes nothing
        QWidget w;
        w.show();
        const int left = qs::keys::codeOf(Qt::Key_Left);
        QVERIFY(!qs::keys::isDown(left));
        // The widget handles no keys itself; the state can only come from the installed tracker.
        QTest::keyPress(&w, Qt::Key_Left);
        QVERIFY(qs::keys::isDown(left));
        QTest::keyRelease(&w, Qt::Key_Left);
        QVERIFY(!qs::keys::isDown(left));
        QTest::keyPress(&w, Qt::Key_Home);
        qs::keys::releaseAll();
        QVERIFY(!qs::keys::isDown(qs::keys::codeOf(Qt::Key_Home)));
        // Codes just outside 0 to 256 read as not pressed, so the -1 of an unmapped key can be
        // passed on without a check.
        QVERIFY(!qs::keys::isDown(-1));
        QVERIFY(!qs::keys::isDown(257));
        QCOMPARE(qs::keys::nameOf(257), QString());
        QCOMPARE(qs::keys::codeOf(Qt::Key_Launch0), -1);
    }

    void pushButtonsOnlyAndOnce()
    {
        QWidget w;
        auto* push = new QPushButton("OK", &w);
        push->setGeometry(10, 100, 80, 24);
        // The name ends like a push button's, but the type of the control decides: a check box
        // keeps its height.
        auto* check = new QCheckBox("ZoomBtn", &w);
        check->setObjectName("ZoomBtn");
        check->setGeometry(10, 140, 80, 24);
        auto* radio = new QRadioButton("FieldBtn", &w);
        radio->setGeometry(10, 170, 80, 24);
        auto* popup = new QComboBox(&w);
        popup->setGeometry(10, 200, 80, 24);
        auto* slider = new QSlider(Qt::Horizontal, &w);
        slider->setGeometry(10, 230, 80, 24);
        QS3::AdjustButtonHeights(&w);
        // The height goes from 24 to 20 and the top moves down by half the difference, 2, so the
        // centre stays at 112.
        QCOMPARE(push->geometry(), QRect(10, 102, 80, 20));
        QCOMPARE(check->geometry(), QRect(10, 140, 80, 24));
        QCOMPARE(radio->geometry(), QRect(10, 170, 80, 24));
        QCOMPARE(popup->geometry(), QRect(10, 200, 80, 24));
        QCOMPARE(slider->geometry(), QRect(10, 230, 80, 24));
        QS3::AdjustButtonHeights(&w);
        // A repeated shift would put the top at 104.
        QCOMPARE(push->geometry(), QRect(10, 102, 80, 20));

        // A second window of the same design is adjusted on its own.
        QWidget w2;
        auto* push2 = new QPushButton("OK", &w2);
        push2->setGeometry(10, 100, 80, 24);
        QS3::AdjustButtonHeights(&w2);
        QCOMPARE(push2->geometry(), QRect(10, 102, 80, 20));
        QS3::AdjustButtonHeights(nullptr);
    }
};

QTEST_MAIN(TstShellHelpers)
#include "tst_shellhelpers.moc"
