// The geometry controls: "Draw as Entered", the three sliders, the wheel and
// dragging the instrument in the section view, with the order in which the
// nested slider handlers run.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>
#include "fixture.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "photometrics/calc.h"
#include "photometrics/diagrams.h"
#include "platform/cursor.h"

using namespace Globals;

namespace {

// Wraps each slider's handler so the log shows when it starts (with the
// slider's value) and when it ends (with the trim and floor fields).
void logHandlers(MainWnd* w, QStringList& log)
{
    struct Hook {
        QSlider* s;
        const char* name;
        void (MainWnd::*handler)();
    };
    for (Hook h : {Hook{w->VScroll, "V", &MainWnd::VScroll_ValueChanged},
                   Hook{w->HScroll, "H", &MainWnd::HScroll_ValueChanged},
                   Hook{w->ZoomScroll, "Z", &MainWnd::ZoomScroll_ValueChanged}}) {
        QObject::disconnect(h.s, &QSlider::valueChanged, w, nullptr);
        QObject::connect(h.s, &QSlider::valueChanged, w, [w, h, &log] {
            log << QStringLiteral("%1>%2").arg(QLatin1String(h.name)).arg(h.s->value());
            (w->*h.handler)();
            log << QStringLiteral("%1<%2,%3").arg(QLatin1String(h.name), w->TrimHeightEF->text(),
                                                   w->FloorDistanceEF->text());
        });
    }
}

// The worked geometry, calculated, so the sliders stand at 20 and 15.
void workedGeometry(GeometryWindow& w)
{
    qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000, true, 40, 60, 5000);
    w.showType(QStringLiteral("Unit"));
    w.setFields("20'", "15'", "8'", "6'", "26\u00B0", "50\u00B0");
    QS3::DoCalcs();
    QCOMPARE(w->VScroll->value(), 20);
    QCOMPARE(w->HScroll->value(), 15);
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

void sendWheel(QWidget* target, QPoint angleDelta)
{
    const QPointF pos(5, 5);
    QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

} // namespace

class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void init() { qs::clearAppCursor(); }

    void calcButton()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit"));
        w.setFields("20'", "14'", "8'", "6'", "20", "40");
        gIgnoreAction = true;
        w->CalcBtn->click();
        QCOMPARE(w->ThrowEF->text(), QString());
        gIgnoreAction = false;
        w->CalcBtn->click();
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("19.8'"));
    }

    // Draw as Entered keeps the typed lengths; the user's own move of a
    // slider afterwards writes its whole feet, from where the slider stands.
    void typedLengthsThenTheWheel()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit"));
        w.setFields("22.5", "17.5", "8'", "6'", "20", "40");
        w->CalcBtn->click();
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("22.5"));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("17.5"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("24.05'"));
        QVERIFY(w->Event_MouseWheel(0, 0, 0, 1));
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("24'"));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("17.5"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("25.1'"));
    }

    void floorSlider()
    {
        GeometryWindow w;
        workedGeometry(w);
        w->HScroll->setValue(14);
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("14'"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("19.8'"));
        // Even while the window is being filled.
        gIgnoreAction = true;
        w->HScroll->setValue(0);
        gIgnoreAction = false;
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("0'")); // the zero shows, not a lone mark
        QCOMPARE(w->AngleIncidenceEF->text(), QStringLiteral("90\u00B0"));
    }

    void trimSlider()
    {
        GeometryWindow w;
        workedGeometry(w);
        gUseMetric = -1;
        w->VScroll->setValue(30);
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("9.144m")); // whole feet in the field's unit
        gUseMetric = 0;
        gIgnoreAction = true;
        w->VScroll->setValue(40);
        gIgnoreAction = false;
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("9.144m"));
    }

    void zoomSlider_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("beam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("zoomAmtAfter");
        QTest::newRow("wide end") << 1 << 200 << false << "40\u00B0" << "60\u00B0" << 200;
        QTest::newRow("halfway") << 1 << 100 << false << "25\u00B0" << "45\u00B0" << 100;
        QTest::newRow("narrow end: no added step") << 1 << 1 << false << "10\u00B0" << "30\u00B0" << 1;
        QTest::newRow("near the narrow end") << 1 << 7 << false << "11\u00B0" << "31\u00B0" << 7;
        QTest::newRow("no current type") << -1 << 200 << false << "b" << "f" << 50;
        QTest::newRow("current type beyond the table") << 601 << 200 << false << "b" << "f" << 50;
        QTest::newRow("while filling") << 1 << 200 << true << "b" << "f" << 50;
    }

    void zoomSlider()
    {
        QFETCH(int, current);
        QFETCH(int, value);
        QFETCH(bool, ignore);
        QFETCH(QString, beam);
        QFETCH(QString, field);
        QFETCH(int, zoomAmtAfter);
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Zoom"), 0, 10, 30, 1000, true, 40, 60, 3000);
        w->InstrumentNameBtn->removeAllRows();
        w.setFields("20'", "14'", "8'", "6'", "b", "f");
        w->ZoomScroll->setValue(value == 1 ? 2 : 1);
        gCurrentInst = current;
        gZoomAmt = 50;
        gIgnoreAction = ignore;
        w->ZoomScroll->setValue(value);
        gIgnoreAction = false;
        QCOMPARE(w->BeamAngleEF->text(), beam);
        QCOMPARE(w->FieldAngleEF->text(), field);
        QCOMPARE(gZoomAmt, Integer(zoomAmtAfter));
        if (current > 600) QCOMPARE(gCurrentInst, Integer(-1));
    }

    // The zoom recalculates with the new angles (the popup's type found again).
    void zoomRecalculates()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Zoom"), 0, 10, 30, 1000, true, 40, 60, 3000);
        w.showType(QStringLiteral("Zoom"));
        w.setFields("7'", "0'", "8'", "6'", "10", "30");
        QS3::DoCalcs();
        gZoomAmt = 1;
        w->ZoomScroll->setValue(100);
        QCOMPARE(w->FootcandlesEF->text(), QStringLiteral("2,001"));
        QCOMPARE(w->BeamAngleEF->text(), QStringLiteral("25\u00B0"));
    }

    void wheel_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("vBefore");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("vAfter");
        QTest::addColumn<int>("hAfter");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("no movement") << 0 << 0 << 20 << false << 20 << 15 << QStringList{};
        QTest::newRow("one step down raises the trim") << 0 << 1 << 20 << true << 21 << 15
                                                       << QStringList{"V>21", "V<21',15'"};
        QTest::newRow("sideways moves the floor") << -2 << 0 << 20 << true << 20 << 13
                                                  << QStringList{"H>13", "H<20',13'"};
        QTest::newRow("trim first, then floor") << 1 << -1 << 20 << true << 19 << 16
                                                << QStringList{"V>19", "V<19',15'", "H>16", "H<19',16'"};
        QTest::newRow("held at the top") << 0 << 500 << 20 << true << 100 << 15
                                         << QStringList{"V>100", "V<100',15'"};
        QTest::newRow("held at the bottom") << -500 << -500 << 20 << true << 1 << 0
                                            << QStringList{"V>1", "V<1',15'", "H>0", "H<1',0'"};
        QTest::newRow("at the limit already") << 0 << 1 << 100 << false << 100 << 15 << QStringList{};
    }

    void wheel()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, vBefore);
        QFETCH(bool, changed);
        QFETCH(int, vAfter);
        QFETCH(int, hAfter);
        QFETCH(QStringList, log);
        GeometryWindow w;
        workedGeometry(w);
        if (vBefore != 20) {
            w->TrimHeightEF->setText(QStringLiteral("%1'").arg(vBefore));
            QS3::DoCalcs();
        }
        QStringList seen;
        logHandlers(w.w, seen);
        QCOMPARE(w->Event_MouseWheel(3, 4, dx, dy), changed);
        QCOMPARE(w->VScroll->value(), vAfter);
        QCOMPARE(w->HScroll->value(), hAfter);
        QCOMPARE(seen, log);
    }

    // The wheel works over any control of the window, which never sees it;
    // one notch is one step, and finer deltas add up to notches.
    void wheelOverAnyControl()
    {
        GeometryWindow w;
        workedGeometry(w);
        const int zoom = w->ZoomScroll->value();
        sendWheel(w->ZoomScroll, QPoint(0, -120)); // towards the user: down
        QCOMPARE(w->VScroll->value(), 21);
        QCOMPARE(w->ZoomScroll->value(), zoom);
        sendWheel(w->TrimHeightEF, QPoint(0, 60));
        QCOMPARE(w->VScroll->value(), 21);
        sendWheel(w->TrimHeightEF, QPoint(0, 60));
        QCOMPARE(w->VScroll->value(), 20);
        sendWheel(w->VScroll, QPoint(-240, 0));
        QCOMPARE(w->HScroll->value(), 17);
        QCOMPARE(w->VScroll->value(), 20);
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("17'"));
    }

    // At a slider's limit the window's wheel changes nothing, and the control
    // under the pointer does not take the turn instead.
    void wheelAtTheLimitMovesNoControl()
    {
        GeometryWindow w;
        workedGeometry(w);
        w->TrimHeightEF->setText(QStringLiteral("100'"));
        QS3::DoCalcs();
        QCOMPARE(w->VScroll->value(), 100);
        sendWheel(w->HScroll, QPoint(0, -120));
        sendWheel(w->VScroll, QPoint(0, -120));
        QCOMPARE(w->VScroll->value(), 100);
        QCOMPARE(w->HScroll->value(), 15);
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("100'"));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("15'"));
    }

    void grabBox_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("grabbed");
        // The dot's centre is (166.25, 70), one foot is 7.5 pixels.
        QTest::newRow("centre") << 166 << 70 << true;
        QTest::newRow("16 px left") << 151 << 70 << true;
        QTest::newRow("17 px left") << 150 << 70 << false;
        QTest::newRow("16 px right") << 182 << 70 << true;
        QTest::newRow("17 px right") << 183 << 70 << false;
        QTest::newRow("a foot above") << 166 << 63 << true;
        QTest::newRow("beyond a foot above") << 166 << 62 << false;
        QTest::newRow("a foot below") << 166 << 77 << true;
        QTest::newRow("beyond a foot below") << 166 << 78 << false;
    }

    void grabBox()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, grabbed);
        GeometryWindow w;
        workedGeometry(w);
        w->SectionPict_MouseEnter();
        QCOMPARE(w->SectionPict_MouseDown(x, y), grabbed);
        QCOMPARE(w->DraggingLtSource, grabbed);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(grabbed ? Qt::ClosedHandCursor : Qt::OpenHandCursor));
        QStringList seen;
        logHandlers(w.w, seen);
        w->SectionPict_MouseDrag(80, 70);
        QCOMPARE(seen.isEmpty(), !grabbed);
    }

    void pressWithoutGeometry()
    {
        GeometryWindow w;
        w.setFields("", "0", "", "", "", "");
        QVERIFY(w->SectionPict_MouseDown(0, 210));
        QVERIFY(!w->DraggingLtSource);
        w->DraggingLtSource = true; // even so, a drag does nothing
        w->SectionPict_MouseDrag(80, 70);
        QCOMPARE(w->TrimHeightEF->text(), QString());
        w.setFields("10'", "5'", "-30'", "", "", "");
        QVERIFY(!w->SectionPict_MouseDown(0, 210));
    }

    // Moving within the same whole feet rewrites the fields only; crossing
    // into other feet moves the slider, whose handler rewrites the field in
    // whole feet and recalculates.
    void dragAlongTheFloor()
    {
        GeometryWindow w;
        workedGeometry(w);
        QStringList seen;
        logHandlers(w.w, seen);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        w->SectionPict_MouseDrag(80, 70); // FocusX + 3.5 ft
        QCOMPARE(seen, (QStringList{"H>3", "H<20',3'"}));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("3'"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("14.32'"));

        seen.clear();
        const QS3::DiagramLayout l = QS3::DiagramLayout::forPointer(*w.w);
        w->SectionPict_MouseDrag(int(l.FocusX + 3.4 * l.Scale), 70);
        QVERIFY(seen.isEmpty());
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("3.37'"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("14.32'"));
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::ClosedHandCursor));
    }

    // A drag that changes both: the trim slider's handler runs first, and
    // its calculation leaves the floor slider to the drag, so the floor
    // slider's own handler runs next and writes whole feet too. The results
    // are those of the fields as they end.
    void dragNestsHandlers()
    {
        GeometryWindow w;
        workedGeometry(w);
        QStringList seen;
        logHandlers(w.w, seen);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        w->SectionPict_MouseDrag(80, 31); // 3.5 ft out, 25.2 ft up
        QCOMPARE(seen, (QStringList{"V>25", "V<25',3.5'", "H>3", "H<25',3'"}));
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("25'"));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("3'"));
        QCOMPARE(w->VScroll->value(), 25);
        QCOMPARE(w->HScroll->value(), 3);
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("19.24'"));
    }

    // A drag that changes the trim only, with the floor a fraction above
    // the slider: the calculation inside the trim slider's handler would put
    // the floor slider on that same foot quietly; it must not, so the drag's
    // own move still runs the floor slider's handler.
    void dragMovesEachSliderThroughItsHandler()
    {
        GeometryWindow w;
        workedGeometry(w); // sliders at 20 and 15
        QStringList seen;
        logHandlers(w.w, seen);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        const QS3::DiagramLayout l = QS3::DiagramLayout::forPointer(*w.w);
        w->SectionPict_MouseDrag(int(l.FocusX + 12.2 * l.Scale), 31); // 12.2 ft out, 25.2 ft up
        QCOMPARE(seen.value(0), QStringLiteral("V>25"));
        QCOMPARE(seen.value(2), QStringLiteral("H>12"));
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("25'"));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("12'"));
        QCOMPARE(w->HScroll->value(), 12);
    }

    // Left of the focus point the floor distance is negative: the slider
    // goes to 0, the field keeps the dragged value, no figures are given.
    void dragLeftOfTheFocus()
    {
        GeometryWindow w;
        workedGeometry(w);
        QStringList seen;
        logHandlers(w.w, seen);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        w->SectionPict_MouseDrag(30, 70);
        QCOMPARE(seen, (QStringList{"H>0", "H<20',-3.17'"}));
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("-3.17'"));
        QCOMPARE(w->HScroll->value(), 0);
        QCOMPARE(w->ThrowEF->text(), QString());
        QVERIFY(qs::reportedFailures().empty());
    }

    // Above the canvas top the trim outgrows the slider: it stops at 100 and
    // the field keeps the dragged height, which the calculation uses.
    void dragAboveTheSlider()
    {
        GeometryWindow w;
        qs::test::addType(QStringLiteral("Unit"), 0, 20, 40, 10000);
        w.showType(QStringLiteral("Unit"));
        w.setFields("95'", "15'", "8'", "6'", "26", "50");
        QS3::DoCalcs();
        const QS3::DiagramLayout l = QS3::DiagramLayout::forPointer(*w.w);
        QVERIFY(w->SectionPict_MouseDown(int(l.InstrumentX), int(l.InstrumentY)));
        QStringList seen;
        logHandlers(w.w, seen);
        w->SectionPict_MouseDrag(int(l.InstrumentX), int(l.InstrumentY) - 20); // 20 px: 9.8 ft higher
        QCOMPARE(w->VScroll->value(), 100);
        QCOMPARE(seen.value(0), QStringLiteral("V>100"));
        QCOMPARE(w->TrimHeightEF->text(), QStringLiteral("104.96'"));
        // The pointer stood a little left of the dot's centre: the floor
        // slider's handler wrote its whole feet last.
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("14'"));
        QCOMPARE(w->ThrowEF->text(), QStringLiteral("99.95'"));
    }

    void cursorAndDragState()
    {
        GeometryWindow w;
        workedGeometry(w);
        w->SectionPict_MouseEnter();
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::OpenHandCursor));
        w->setCursor(Qt::IBeamCursor);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor); // the window's own cursor cleared
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::ClosedHandCursor));
        w->SectionPict_MouseUp(166, 70);
        QVERIFY(!w->DraggingLtSource);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::OpenHandCursor));
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        w->SectionPict_MouseExit();
        QVERIFY(!w->DraggingLtSource);
        QCOMPARE(qs::appCursor(), std::nullopt);
        QVERIFY(w->SectionPict_MouseDown(166, 70));
        QVERIFY(!w->SectionPict_MouseDown(10, 10)); // every press starts idle
        QVERIFY(!w->DraggingLtSource);
    }

    // Through the canvas's own mouse events: leaving the canvas with the
    // button held ends the drag, and later moves change nothing.
    void dragEndsWhenThePointerLeaves()
    {
        GeometryWindow w;
        workedGeometry(w);
        QWidget* c = w->SectionPict;
        sendMouse(c, QEvent::MouseButtonPress, QPoint(166, 70), Qt::LeftButton);
        QVERIFY(w->DraggingLtSource);
        sendMouse(c, QEvent::MouseMove, QPoint(80, 70), Qt::LeftButton);
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("3'"));
        sendMouse(c, QEvent::MouseMove, QPoint(250, 70), Qt::LeftButton);
        QVERIFY(!w->DraggingLtSource);
        QCOMPARE(qs::appCursor(), std::nullopt);
        sendMouse(c, QEvent::MouseMove, QPoint(120, 70), Qt::LeftButton);
        QCOMPARE(w->FloorDistanceEF->text(), QStringLiteral("3'"));
        sendMouse(c, QEvent::MouseButtonRelease, QPoint(120, 70), Qt::NoButton);
        QVERIFY(!w->DraggingLtSource);
    }

    // The canvases paint through the diagram routines; a look at the window.
    void canvasesPaintTheDiagrams()
    {
        GeometryWindow w;
        workedGeometry(w);
        const QImage section = w->SectionPict->grab().toImage();
        const QImage plan = w->PlanPict->grab().toImage();
        QCOMPARE(section.pixel(0, 0) & 0xFFFFFF, 0x007F7Fu);
        QCOMPARE(section.pixel(110, 30) & 0xFFFFFF, 0x6D6D6Du);
        QCOMPARE(plan.pixel(0, 0) & 0xFFFFFF, 0x007F7Fu);
        QCOMPARE(plan.pixel(110, 200) & 0xFFFFFF, 0xFFFFFFu);
        QVERIFY(!gDontDrawNow);
        const QString out = qEnvironmentVariable("QS_GRAB_MAIN");
        if (!out.isEmpty()) w->grab().save(out);
    }

    void verticalTrimSlider()
    {
        GeometryWindow w;
        QCOMPARE(w->VScroll->orientation(), Qt::Vertical);
        QCOMPARE(w->VScroll->size(), QSize(30, 220));
    }
};

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
