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

    // With no type current the conversion waits; a switch back before it
    // ran cancels it, so the entries keep meaning what they say.
    void doubleSwitchWithoutType()
    {
        MainWindowFixture f(false);
        QCOMPARE(gCurrentInst, Integer(-1));
        f->TrimHeightEF->setText("20'");
        open(f)->MetricBtn->click();
        gPrefsWnd->PrefsOKBtn->click();
        QCOMPARE(gConvertFieldsTo, Integer(2));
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
