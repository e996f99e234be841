// The main window's geometry controls, diagrams and section-view dragging.
#include "mainwindow/mainwnd.h"
#include "library/globals.h"
#include "library/measure.h"
#include "photometrics/calc.h"
#include "photometrics/diagrams.h"
#include "photometrics/sliders.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <algorithm>

using namespace Globals;

namespace {

void repaintDiagrams(MainWnd& w)
{
    w.SectionPict->refresh();
    w.PlanPict->refresh();
}

// Wheel events go to the control under the pointer first, and sliders and
// fields take them; the window-wide wheel therefore watches every wheel
// event of the application and takes all of those meant for the main
// window. A turn the window's handler leaves unused (a slider at its limit)
// is not handed on either: the control under the pointer would move
// instead, against the turn's direction or on another slider.
class MainWheelFilter : public QObject {
public:
    explicit MainWheelFilter(MainWnd* w) : QObject(w), w_(w) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel) return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (target == nullptr || target->window() != w_) return false;
        auto* we = static_cast<QWheelEvent*>(e);

        // One notch (120 eighths of a degree) is one step; finer wheels and
        // touchpads add up to notches. Qt's deltas grow away from the user,
        // the window's handler wants them growing downwards and to the right.
        accX_ += we->angleDelta().x();
        accY_ += we->angleDelta().y();
        const int stepsX = accX_ / 120;
        const int stepsY = accY_ / 120;
        accX_ -= stepsX * 120;
        accY_ -= stepsY * 120;
        if (stepsX != 0 || stepsY != 0) {
            const QPoint p = w_->mapFromGlobal(we->globalPosition().toPoint());
            w_->Event_MouseWheel(p.x(), p.y(), -stepsX, -stepsY);
        }
        we->accept();
        return true;
    }

private:
    MainWnd* w_;
    int accX_ = 0;
    int accY_ = 0;
};

} // namespace

void MainWnd::connectGeometryHandlers()
{
    // The sliders, Draw as Entered and the canvases' Paint, enter and exit
    // come from the control table; the drag's three steps are wired here.
    SectionPict->onMouseDown = [this](int x, int y) { return SectionPict_MouseDown(x, y); };
    SectionPict->onMouseDrag = [this](int x, int y) { SectionPict_MouseDrag(x, y); };
    SectionPict->onMouseUp = [this](int x, int y) { SectionPict_MouseUp(x, y); };
    VScroll_Open();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(new MainWheelFilter(this));
}

void MainWnd::CalcBtn_Action()
{
    if (gIgnoreAction) return;
    float marker = 0;
    qs::guarded("MainWnd.CalcBtn.Action", marker, [&] {
        QS3::DoCalcs();
        repaintDiagrams(*this);
    });
}

void MainWnd::HScroll_ValueChanged()
{
    // Runs also while the window is being filled (gIgnoreAction).
    const bool keepField = QS3::takeKeepFieldText(HScroll);
    float marker = 0;
    qs::guarded("MainWnd.HScroll.ValueChanged", marker, [&] {
        if (!keepField) FloorDistanceEF->setText(QS1::FNMeasureMakeStr(Single(HScroll->value()), true));
        QS3::DoCalcs();
        PlanPict->refresh();
        SectionPict->refresh();
    });
}

void MainWnd::VScroll_ValueChanged()
{
    const bool keepField = QS3::takeKeepFieldText(VScroll);
    if (gIgnoreAction) return;
    float marker = 0;
    qs::guarded("MainWnd.VScroll.ValueChanged", marker, [&] {
        if (!keepField) TrimHeightEF->setText(QS1::FNMeasureMakeStr(Single(VScroll->value()), true));
        QS3::DoCalcs();
        repaintDiagrams(*this);
    });
}

void MainWnd::ZoomScroll_ValueChanged()
{
    if (gIgnoreAction) return;
    float marker = 0;
    qs::guarded("MainWnd.ZoomScroll.ValueChanged", marker, [&] {
        if (gCurrentInst > kMaxTypes) gCurrentInst = -1;
        if (gCurrentInst < 0) return;
        gZoomAmt = ZoomScroll->value();
        const Single fraction = Single(double(gZoomAmt) / 200.0);
        const Integer i = gCurrentInst;
        const Integer beam = qs::partWay(gTypeBeam(i), gTypeBeamWide(i), double(fraction));
        BeamAngleEF->setText(QString::number(beam) + QStringLiteral("\u00B0"));
        const Integer field = qs::partWay(gTypeField(i), gTypeFieldWide(i), double(fraction));
        FieldAngleEF->setText(QString::number(field) + QStringLiteral("\u00B0"));
        QS3::DoCalcs();
        repaintDiagrams(*this);
    });
}

void MainWnd::VScroll_Open()
{
    // Greater trim heights lie higher up, as in the section view.
    VScroll->setOrientation(Qt::Vertical);
}

void MainWnd::PlanPict_Paint(QPainter& g)
{
    gDontDrawNow = false;
    QS3::DoDrawingPlan(g);
}

void MainWnd::SectionPict_Paint(QPainter& g)
{
    gDontDrawNow = false;
    QS3::DoDrawingSection(g);
}

bool MainWnd::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    bool changed = false;
    float marker = 0;
    qs::guarded("MainWnd.MouseWheel", marker, [&] {
        marker = 1;
        auto limited = [](const QSlider* s, Integer v) {
            return std::clamp<Integer>(v, s->minimum(), s->maximum());
        };
        const Integer v = limited(VScroll, Integer(VScroll->value()) + deltaY);
        if (VScroll->value() != v) {
            VScroll->setValue(int(v));
            changed = true;
        }
        const Integer h = limited(HScroll, Integer(HScroll->value()) + deltaX);
        if (HScroll->value() != h) {
            HScroll->setValue(int(h));
            changed = true;
        }
    });
    return changed;
}

void MainWnd::SectionPict_MouseEnter()
{
    qs::setAppCursor(Qt::OpenHandCursor);
}

void MainWnd::SectionPict_MouseExit()
{
    DraggingLtSource = false;
    qs::clearAppCursor();
}

void MainWnd::SectionPict_MouseUp(int, int)
{
    DraggingLtSource = false;
    qs::setAppCursor(Qt::OpenHandCursor);
}

bool MainWnd::SectionPict_MouseDown(int x, int y)
{
    DraggingLtSource = false;
    const QS3::DiagramLayout l = QS3::DiagramLayout::forPointer(*this);
    if (l.empty()) return true;
    if (l.Extent <= 0) return false;
    // The grab box: 16 pixels either side of the dot's centre, one foot's
    // worth of pixels (the dot's radius) above and below.
    const double ix = l.InstrumentX, iy = l.InstrumentY, s = l.Scale;
    const bool grabbed = ix - 16 <= x && x <= ix + 16 && iy - s <= y && y <= iy + s;
    if (!grabbed) return false;
    DraggingLtSource = true;
    unsetCursor();
    qs::setAppCursor(Qt::ClosedHandCursor);
    return true;
}

void MainWnd::SectionPict_MouseDrag(int x, int y)
{
    if (!DraggingLtSource) return;
    qs::setAppCursor(Qt::ClosedHandCursor);
    const QS3::DiagramLayout l = QS3::DiagramLayout::forPointer(*this);
    if (l.empty() || l.Extent <= 0) return;
    // The pointer becomes the centre of the instrument's dot.
    const Single trim = Single((double(l.CanvasHeight) - double(y)) / double(l.Scale));
    const Single floor = Single((double(x) - double(l.FocusX)) / double(l.Scale));
    FloorDistanceEF->setText(QS1::FNMeasureMakeStr(floor, true));
    TrimHeightEF->setText(QS1::FNMeasureMakeStr(trim, true));
    // The sliders' change handlers write whole feet, recalculate and
    // repaint; each slider that moves runs its own.
    const QS3::HoldGeometrySliders held;
    QS3::setGeometrySlider(VScroll, qs::truncToInteger(trim));
    QS3::setGeometrySlider(HScroll, qs::truncToInteger(floor));
}
