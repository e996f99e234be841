// The Preferences dialog: opened from the Edit menu, OK and Cancel, and the
// one conversion of the main window's length entries a change of units asks
// for.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include "library/globals.h"
#include "library/measure.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "shell/menubar.h"
#include "shell/prefswnd.h"
#include "support/mainwindowfixture.h"

using namespace Globals;

namespace {

PrefsWnd* open(MainWindowFixture& f)
{
    f.bar()->dispatch("PrefsItem");
    return gPrefsWnd.get();
}

QStringList lengths(MainWindowFixture& f)
{
    return {f->TrimHeightEF->text(), f->FloorDistanceEF->text(), f->DesiredWidthEF->text(),
            f->DesiredHeightEF->text()};
}

} // namespace

class TstPrefsWnd : public QObject {
    Q_OBJECT

private slots:
    void design()
    {
        MainWindowFixture f;
        PrefsWnd* p = open(f);
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), QString("Quellspan Preferences"));
        QCOMPARE(p->size(), QSize(259, 307));
        // QS_GRAB_DIR=folder saves a picture of the window for a look.
        const QByteArray dir = qgetenv("QS_GRAB_DIR");
        if (!dir.isEmpty()) (*p).grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/prefswnd.png"));
        QCOMPARE(p->PrefsCancelBtn->geometry(), QRect(26, 265, 91, 20));
        QCOMPARE(p->PrefsOKBtn->geometry(), QRect(142, 265, 91, 20));
        QCOMPARE(p->PrefsOKBtn->font().pointSize(), 12);
        QCOMPARE(p->windowModality(), Qt::NonModal);
    }

    // The opener sets the radio pair each time; the check box only at
    // creation.
    void opening_data()
    {
        QTest::addColumn<Integer>("beamAngles");
        QTest::addColumn<Integer>("metric");
        QTest::addColumn<bool>("beamSelected");
        QTest::newRow("field angles, feet") << Integer(0) << Integer(0) << false;
        QTest::newRow("beam angles, metres") << Integer(-1) << Integer(-1) << true;
        QTest::newRow("odd value is field angles") << Integer(3) << Integer(0) << false;
    }
    void opening()
    {
        QFETCH(Integer, beamAngles);
        QFETCH(Integer, metric);
        QFETCH(bool, beamSelected);
        MainWindowFixture f;
        gUseBeamAngles = beamAngles;
        gUseMetric = metric;
        PrefsWnd* p = open(f);
        QCOMPARE(p->FieldBtn(1)->isChecked(), beamSelected);
        QCOMPARE(p->FieldBtn(0)->isChecked(), !beamSelected);
        QCOMPARE(p->MetricBtn->isChecked(), metric == -1);
        // Chosen again while open: the same window, the pair reset, the box
        // as the user left it.
        p->FieldBtn(beamSelected ? 0 : 1)->click();
        p->MetricBtn->click();
        QCOMPARE(open(f), p);
        QCOMPARE(p->FieldBtn(1)->isChecked(), beamSelected);
        QCOMPARE(p->MetricBtn->isChecked(), metric != -1);
    }

    void okWithoutChanges()
    {
        MainWindowFixture f;
        f->CalcBtn->setEnabled(false);
        const QStringList before = lengths(f);
        PrefsWnd* p = open(f);
        p->PrefsOKBtn->click();
        QVERIFY(!gPrefsWnd);
        QCOMPARE(gUseMetric, Integer(0));
        QCOMPARE(gUseBeamAngles, Integer(0));
        QCOMPARE(gConvertFieldsTo, Integer(0));
        QVERIFY(f->CalcBtn->isEnabled());
        QCOMPARE(lengths(f), before);
    }

    void beamAnglesOnly()
    {
        MainWindowFixture f;
        f->TrimHeightEF->setText("21");
        PrefsWnd* p = open(f);
        p->FieldBtn(1)->click();
        p->PrefsOKBtn->click();
        QCOMPARE(gUseBeamAngles, Integer(-1));
        QCOMPARE(gUseMetric, Integer(0));
        // No recalculation: the entry keeps the text as typed.
        QCOMPARE(f->TrimHeightEF->text(), QString("21"));
    }

    // With a type shown, a change of units converts the entries at once,
    // and back again.
    void unitsConvertOnce()
    {
        MainWindowFixture f;
        f->DesiredWidthEF->setText("8'");
        f->FloorDistanceEF->setText("14'");
        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gUseMetric, Integer(-1));
        QCOMPARE(gConvertFieldsTo, Integer(0));
        QCOMPARE(lengths(f), QStringList({"6.096m", "4.267m", "2.438m", "1.829m"}));
        QCOMPARE(f->CtrFootcandlesLabel->text(), QString("Center lux:"));
        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gUseMetric, Integer(0));
        // Back in feet: 3.281 is not quite 1 / 0.3048, and feet are shown
        // whole.
        QCOMPARE(lengths(f), QStringList({"20'", "14'", "8'", "6'"}));
    }

    // A change of units converts the four lengths at once, whether or not a
    // type is shown, and leaves nothing pending: a length typed next is read
    // in the unit the window shows.
    void unitSwitchConvertsAtOnce_data()
    {
        QTest::addColumn<bool>("toMetres");
        QTest::addColumn<bool>("typeShown");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("incidence");
        const QStringList feet{"20", "20", "8'", "6'"};
        const QStringList metres{"6.096m", "6.096m", "2.438m", "1.829m"};
        const QStringList backInFeet{"20'", "20'", "8'", "6'"};
        // 5 m over a focus of 1.829 m at 6.096 m: 27 degrees.
        QTest::newRow("feet to metres, no type shown") << true << false << feet << metres << "5" << "27\u00B0";
        QTest::newRow("feet to metres, type shown") << true << true << feet << metres << "5" << "27\u00B0";
        // 15 ft over a focus of 6 ft at 20 ft: 24 degrees.
        QTest::newRow("metres to feet, no type shown") << false << false << metres << backInFeet << "15" << "24\u00B0";
        QTest::newRow("metres to feet, type shown") << false << true << metres << backInFeet << "15" << "24\u00B0";
    }
    void unitSwitchConvertsAtOnce()
    {
        QFETCH(bool, toMetres);
        QFETCH(bool, typeShown);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, typed);
        QFETCH(QString, incidence);
        MainWindowFixture f;
        gUseMetric = toMetres ? 0 : -1;
        QLineEdit* fields[] = {f->TrimHeightEF, f->FloorDistanceEF, f->DesiredWidthEF, f->DesiredHeightEF};
        for (int i = 0; i < 4; ++i) fields[i]->setText(before[i]);
        if (!typeShown) {
            f->TypeBtn(0)->click();
            f->TypeBtn(1)->click();
            QCOMPARE(f->InstrumentNameBtn->listCount(), 0);
            QCOMPARE(gCurrentInst, Integer(-1));
        }
        QCOMPARE(lengths(f), before);

        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gUseMetric, Integer(toMetres ? -1 : 0));
        QCOMPARE(lengths(f), after);
        QCOMPARE(gConvertFieldsTo, Integer(0));

        f->TrimHeightEF->setFocus();
        f->TrimHeightEF->selectAll();
        QTest::keyClicks(f->TrimHeightEF, typed);
        if (typeShown) f->CalcBtn->click();
        else f->TypeBtn(0)->click();
        QCOMPARE(f->InstrumentNameBtn->text(), QString("Alpha"));
        QCOMPARE(f->TrimHeightEF->text(), typed);
        QCOMPARE(lengths(f).mid(1), after.mid(1));
        QCOMPARE(f->AngleIncidenceEF->text(), incidence);
        QCOMPARE(f->CtrFootcandlesLabel->text(), QString(toMetres ? "Center lux:" : "Center footcandles:"));
    }

    // Switched and switched back with no type shown: the entries keep
    // meaning what they say.
    void doubleSwitchWithoutType()
    {
        MainWindowFixture f(false);
        QCOMPARE(gCurrentInst, Integer(-1));
        f->TrimHeightEF->setText("20'");
        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gConvertFieldsTo, Integer(0));
        QCOMPARE(f->TrimHeightEF->text(), QString("6.096m"));
        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gUseMetric, Integer(0));
        QCOMPARE(gConvertFieldsTo, Integer(0));
        // A type arrives and is calculated: the entry still reads 20 feet.
        qs::test::addType("Alpha", 0, 19, 26, 159000);
        f->DoShowAll();
        QCOMPARE(f->TrimHeightEF->text(), QString("20'"));
        QCOMPARE(QS1::FNMeasureGet(f->TrimHeightEF->text()), Single(20));
    }

    void cancelChangesNothing()
    {
        MainWindowFixture f;
        const QStringList before = lengths(f);
        PrefsWnd* p = open(f);
        p->FieldBtn(1)->click();
        p->MetricBtn->click();
        p->PrefsCancelBtn->click();
        QVERIFY(!gPrefsWnd);
        QCOMPARE(gUseBeamAngles, Integer(0));
        QCOMPARE(gUseMetric, Integer(0));
        QCOMPARE(gConvertFieldsTo, Integer(0));
        QCOMPARE(lengths(f), before);
    }

    void keys()
    {
        MainWindowFixture f;
        PrefsWnd* p = open(f);
        p->FieldBtn(1)->click();
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(gPrefsWnd);
        QTest::keyClick(p, Qt::Key_Return);
        QVERIFY(!gPrefsWnd);
        QCOMPARE(gUseBeamAngles, Integer(-1));
    }

    // Without a main window OK still stores and closes.
    void withoutMainWindow()
    {
        qs::test::resetModel();
        auto* p = new PrefsWnd;
        gPrefsWnd.set(p);
        p->MetricBtn->click();
        p->PrefsOKBtn->click();
        QVERIFY(!gPrefsWnd);
        QCOMPARE(gUseMetric, Integer(-1));
        QCOMPARE(gConvertFieldsTo, Integer(2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QS_TEST_MAIN(TstPrefsWnd)
#include "tst_prefswnd.moc"
