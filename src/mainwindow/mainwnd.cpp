#include "mainwindow/mainwnd.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "library/libraryfiles.h"
#include "library/ordering.h"
#include "photometrics/calc.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QPointer>
#include <QSlider>
#include <QWindow>
#include <cmath>

using namespace Globals;

namespace {

// ---- the control table ----

using namespace qs::ui;

// In creation order, which is also the keyboard tab order.
const qs::ui::Row<MainWnd> kControls[] = {
    {"TrimHeightEF", -1, Kind::TextField, "", 218, 45, 80, 24, -1, 0, to<&MainWnd::TrimHeightEF>},
    {"FloorDistanceEF", -1, Kind::TextField, "", 218, 76, 80, 24, -1, 0, to<&MainWnd::FloorDistanceEF>},
    {"DesiredWidthEF", -1, Kind::TextField, "", 218, 107, 80, 24, -1, 0, to<&MainWnd::DesiredWidthEF>},
    {"DesiredHeightEF", -1, Kind::TextField, "", 218, 139, 80, 24, -1, 0, to<&MainWnd::DesiredHeightEF>},
    {"FieldAngleEF", -1, Kind::TextField, "", 218, 211, 80, 24, -1, 0, to<&MainWnd::FieldAngleEF>},
    {"BeamAngleEF", -1, Kind::TextField, "", 218, 241, 80, 24, -1, 0, to<&MainWnd::BeamAngleEF>},
    {"FindBtn", -1, Kind::PushButton, "Find Best Match", 659, 99, 206, 24, -1, 0, to<&MainWnd::FindBtn>, on<&MainWnd::FindBtn_Action>, {}, on<&MainWnd::FindBtn_MouseEnter>, on<&MainWnd::FindBtn_MouseExit>},
    {"FindOthersBtn", -1, Kind::PushButton, "Find Others Like This", 659, 133, 206, 24, -1, 0, to<&MainWnd::FindOthersBtn>, on<&MainWnd::FindOthersBtn_Action>, {}, on<&MainWnd::FindOthersBtn_MouseEnter>, on<&MainWnd::FindOthersBtn_MouseExit>},
    {"BrowseBtn", -1, Kind::PushButton, "Show All", 659, 167, 206, 24, -1, 0, to<&MainWnd::BrowseBtn>, on<&MainWnd::BrowseBtn_Action>, {}, on<&MainWnd::BrowseBtn_MouseEnter>, on<&MainWnd::BrowseBtn_MouseExit>},
    {"CalcBtn", -1, Kind::PushButton, "Draw as Entered", 659, 201, 206, 24, -1, 0, to<&MainWnd::CalcBtn>, on<&MainWnd::CalcBtn_Action>, {}, on<&MainWnd::CalcBtn_MouseEnter>, on<&MainWnd::CalcBtn_MouseExit>},
    {"InstrumentNameBtn", -1, Kind::PopupMenu, "", 618, 267, 299, 24, -1, 0, to<&MainWnd::InstrumentNameBtn>, on<&MainWnd::InstrumentNameBtn_Change>, {}, on<&MainWnd::InstrumentNameBtn_MouseEnter>, on<&MainWnd::InstrumentNameBtn_MouseExit>},
    {"TypeBtn", 0, Kind::CheckBox, "Ellipsoidal", 665, 358, 200, 18, -1, 0, to<&MainWnd::TypeBtns>, on<&MainWnd::TypeBtn_Action>, {}, on<&MainWnd::TypeBtn_MouseEnter>, on<&MainWnd::TypeBtn_MouseExit>},
    {"TypeBtn", 1, Kind::CheckBox, "Fresnel", 665, 383, 200, 18, -1, 0, to<&MainWnd::TypeBtns>, on<&MainWnd::TypeBtn_Action>, {}, on<&MainWnd::TypeBtn_MouseEnter>, on<&MainWnd::TypeBtn_MouseExit>},
    {"TypeBtn", 2, Kind::CheckBox, "PAR", 665, 409, 200, 18, -1, 0, to<&MainWnd::TypeBtns>, on<&MainWnd::TypeBtn_Action>, {}, on<&MainWnd::TypeBtn_MouseEnter>, on<&MainWnd::TypeBtn_MouseExit>},
    {"TypeBtn", 3, Kind::CheckBox, "Follow Spot", 665, 435, 200, 18, -1, 0, to<&MainWnd::TypeBtns>, on<&MainWnd::TypeBtn_Action>, {}, on<&MainWnd::TypeBtn_MouseEnter>, on<&MainWnd::TypeBtn_MouseExit>},
    {"TypeBtn", 4, Kind::CheckBox, "Other", 665, 461, 200, 18, -1, 0, to<&MainWnd::TypeBtns>, on<&MainWnd::TypeBtn_Action>, {}, on<&MainWnd::TypeBtn_MouseEnter>, on<&MainWnd::TypeBtn_MouseExit>},
    {"HScroll", -1, Kind::Slider, "", 348, 0, 220, 32, -1, 0, to<&MainWnd::HScroll>, on<&MainWnd::HScroll_ValueChanged>, {0, 100, 20, 10}, on<&MainWnd::HScroll_MouseEnter>, on<&MainWnd::HScroll_MouseExit>},
    {"VScroll", -1, Kind::Slider, "", 580, 45, 30, 220, -1, Vertical, to<&MainWnd::VScroll>, on<&MainWnd::VScroll_ValueChanged>, {1, 100, 30, 10}, on<&MainWnd::VScroll_MouseEnter>, on<&MainWnd::VScroll_MouseExit>},
    {"ZoomScroll", -1, Kind::Slider, "", 395, 269, 132, 24, -1, 0, to<&MainWnd::ZoomScroll>, on<&MainWnd::ZoomScroll_ValueChanged>, {1, 200, 1, 50}, on<&MainWnd::ZoomScroll_MouseEnter>, on<&MainWnd::ZoomScroll_MouseExit>},
    {"PlanPict", -1, Kind::Canvas, "", 348, 305, 220, 220, -1, NoFocus, to<&MainWnd::PlanPict>, on<&MainWnd::PlanPict_Paint>},
    {"PlanLabelTxt", -1, Kind::Label, "Plan", 492, 309, 71, 20, -1, AlignRight | SingleLine, to<&MainWnd::PlanLabelTxt>, nullptr, {}, nullptr, nullptr, nullptr, 0, "PlanPict"},
    {"SectionPict", -1, Kind::Canvas, "", 348, 45, 220, 220, -1, ClickFocus, to<&MainWnd::SectionPict>, on<&MainWnd::SectionPict_Paint>, {}, on<&MainWnd::SectionPict_MouseEnter>, on<&MainWnd::SectionPict_MouseExit>},
    {"FoundTxt", -1, Kind::Label, "0 found", 674, 507, 108, 18, -1, AlignCenter, to<&MainWnd::FoundTxt>},
    {"OutLabelTxt", -1, Kind::Label, "Out", 533, 269, 35, 24, -1, AlignCenter | Small, to<&MainWnd::OutLabelTxt>},
    {"InLabelTxt", -1, Kind::Label, "In", 348, 273, 35, 24, -1, AlignCenter | Small, to<&MainWnd::InLabelTxt>},
    {"WashSpacingLbl", -1, Kind::Label, "Wash Spacing:", 34, 498, 160, 24, -1, 0, to<&MainWnd::WashSpacingLbl>},
    {"BeamspreadLabel", -1, Kind::Label, "BEAMSPREAD:", 25, 183, 169, 18, -1, Bold, to<&MainWnd::BeamspreadLabel>},
    {"FootcandlesEF", -1, Kind::Label, "", 212, 462, 80, 24, -1, AlignRight, to<&MainWnd::FootcandlesEF>},
    {"CtrFootcandlesLabel", -1, Kind::Label, "Center Footcandles:", 34, 462, 160, 24, -1, 0, to<&MainWnd::CtrFootcandlesLabel>},
    {"AngleIncidenceEF", -1, Kind::Label, "", 212, 427, 80, 24, -1, AlignRight, to<&MainWnd::AngleIncidenceEF>},
    {"Label10", -1, Kind::Label, "Angle of Incidence:", 34, 427, 160, 24, -1, 0, to<&MainWnd::Label10>},
    {"ThrowEF", -1, Kind::Label, "", 212, 391, 80, 24, -1, AlignRight, to<&MainWnd::ThrowEF>},
    {"Label8", -1, Kind::Label, "Throw Distance:", 34, 391, 160, 24, -1, 0, to<&MainWnd::Label8>},
    {"FieldDiameterEF", -1, Kind::Label, "", 212, 321, 80, 24, -1, AlignRight, to<&MainWnd::FieldDiameterEF>},
    {"Label7", -1, Kind::Label, "Field Diameter:", 34, 321, 160, 24, -1, 0, to<&MainWnd::Label7>},
    {"BeamDiameterEF", -1, Kind::Label, "", 212, 356, 80, 24, -1, AlignRight, to<&MainWnd::BeamDiameterEF>},
    {"Label6", -1, Kind::Label, "Beam Diameter:", 34, 356, 160, 24, -1, 0, to<&MainWnd::Label6>},
    {"Label14", -1, Kind::Label, "RESULTS:", 28, 293, 166, 18, -1, Bold, to<&MainWnd::Label14>},
    {"Label15", -1, Kind::Label, "INSTRUMENT TYPES", 618, 329, 234, 18, -1, 0, to<&MainWnd::Label15>},
    {"Label5", -1, Kind::Label, "Field Angle:", 33, 213, 173, 18, -1, 0, to<&MainWnd::Label5>},
    {"Label4", -1, Kind::Label, "and/or Beam Angle:", 34, 244, 173, 18, -1, 0, to<&MainWnd::Label4>},
    {"Label11", -1, Kind::Label, "Focus Height:", 34, 141, 173, 24, -1, 0, to<&MainWnd::Label11>},
    {"Label3", -1, Kind::Label, "Area Width:", 34, 109, 173, 24, -1, 0, to<&MainWnd::Label3>},
    {"Label2", -1, Kind::Label, "Floor Distance:", 34, 77, 173, 24, -1, 0, to<&MainWnd::Label2>},
    {"Label1", -1, Kind::Label, "Trim Height:", 33, 45, 173, 24, -1, 0, to<&MainWnd::Label1>},
    {"MessagesEF", -1, Kind::Label, "", 212, 498, 80, 24, -1, AlignRight | Fit, to<&MainWnd::MessagesEF>},
    {"Label13", -1, Kind::Label, "CRITERIA:", 27, 20, 167, 18, -1, Bold, to<&MainWnd::Label13>},
    {"TypeOtherTxt", -1, Kind::Label, "", 618, 292, 299, 18, -1, Small | AlignTop | Elide, to<&MainWnd::TypeOtherTxt>},
    {"Label12", -1, Kind::Label, "Instrument:", 618, 244, 247, 18, -1, 0, to<&MainWnd::Label12>},
    {"Label41", -1, Kind::Label, "Anything", 855, 59, 65, 18, -1, Small, to<&MainWnd::Label41>},
    {"Label31", -1, Kind::Label, "Perfect", 608, 59, 64, 18, -1, AlignRight | Small, to<&MainWnd::Label31>},
    {"PickySliderBtn", -1, Kind::Slider, "", 687, 61, 151, 16, -1, 0, to<&MainWnd::PickySliderBtn>, on<&MainWnd::PickySliderBtn_ValueChanged>, {0, 100, 0, 20}},
    {"PickyPercentEF", -1, Kind::Label, "", 782, 32, 100, 18, -1, Small | SingleLine, to<&MainWnd::PickyPercentEF>},
    {"Label311", -1, Kind::Label, "How close a match?", 626, 32, 143, 18, -1, Small, to<&MainWnd::Label311>},
};

QString angleText(Integer degrees)
{
    return QString::number(degrees).trimmed() + QChar(0x00B0);
}

// narrow + trunc((wide - narrow) * single(gZoomAmt / 200)): the zoom position's
// angle, as the zoom slider computes it.
Integer zoomedAngle(Integer narrow, Integer wide)
{
    // A gZoomAmt of 0 stands for the narrow angle and 200 for the wide one. With angles 10 and 50
    // and gZoomAmt 50, the fraction is 0.25 and the result 20. The fraction is rounded to single
    // precision first, as SetEditFields also does when it works the position back out of an angle.
    const float f = float(double(gZoomAmt) / 200.0);
    return qs::partWay(narrow, wide, double(f));
}

// Forgets the zoom angles that a search stored for each type. While they are set, SetEditFields
// prefers them to the angles worked out from gZoomAmt, so a fresh listing must drop them. The
// table is 1-based, hence the loop from 1 to gTypesTotal.
void clearZoomSettings()
{
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        gZoomBeam(i) = 0;
        gZoomField(i) = 0;
    }
}

// While the close question runs, Qt already counts the window as closing: a
// close the window system sends meanwhile (title bar, Alt+F4) would be taken
// as granted and destroy the platform window, even when the question then
// keeps the window open. Held around the question, this refuses such closes
// before they reach the window.
class SystemClosesRefused : public QObject {
public:
    explicit SystemClosesRefused(QWidget* w) : window_(w->windowHandle())
    {
        if (window_) window_->installEventFilter(this);
    }
    ~SystemClosesRefused() override
    {
        if (window_) window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close) return false;
        e->ignore();
        return true;
    }

private:
    QPointer<QWindow> window_;
};

} // namespace

// ---- building ----

MainWnd::MainWnd(QWidget* parent) : QMainWindow(parent)
{
    // The window properties: fixed content size, no zoom or full-screen,
    // the menu bar inside the window, hidden until the start-up shows it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt::CustomizeWindowHint switches off the default title bar hints, so a button appears only
    // if it is named here; the maximize button is left out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainWndContent"));
    central->setFixedSize(940, 545);
    setCentralWidget(central);
    // The window takes its size from the layout, so the central widget's fixed 940 by 545 plus the
    // menu bar decides it and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    InstallMenus();
    setTitle(QStringLiteral("Quellspan"));

    // The controls are built on centralWidget(), so setCentralWidget must have run before this.
    buildControls();
    connectGeometryHandlers();
    Event_Open();
}

MainWnd::~MainWnd() = default;

void MainWnd::setTitle(const QString& t)
{
    // title_ keeps the plain text. The "[*]" added for Qt is the place where the unsaved-changes
    // mark appears; it is not shown while the window is unmodified, and setWindowModified needs it
    // to have something to show.
    title_ = t;
    setWindowTitle(t + QStringLiteral("[*]"));
}

// Gives the class check box for index 0 to 4, in the order of the TypeBtn rows in kControls. Any
// other index raises OutOfBoundsException rather than reading past TypeBtns.
QCheckBox* MainWnd::TypeBtn(Integer i) const
{
    if (i < 0 || i > 4) throw OutOfBoundsException(QStringLiteral("TypeBtn(%1)").arg(i));
    return TypeBtns[size_t(i)];
}

void MainWnd::buildControls()
{
    qs::ui::build(*this, centralWidget(), kControls, QStringLiteral("MainWnd"));
}

// ---- window events ----

void MainWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    unsetCursor();
    QS3::AdjustButtonHeights(this);
}

// True means that the close is cancelled, the same sense as the result of QS1::FNQuitting, which
// can therefore be passed straight on.
bool MainWnd::Event_CancelClose(bool)
{
    // After the error window's Terminate the program ends without asking.
    if (gKissOfDeath) return false;
    // This may save the library on the way. It gives false when nothing is unsaved, when the user
    // declines to save, when the save cleared gDirty, or when the user confirms quitting without
    // one.
    return QS1::FNQuitting();
}

void MainWnd::Event_Close()
{
    // This only tells the event loop to stop, so the rest of closeEvent's callers still run before
    // the program ends.
    QCoreApplication::exit(0);
}

void MainWnd::closeEvent(QCloseEvent* e)
{
    bool keepOpen;
    {
        const SystemClosesRefused refused(this);
        keepOpen = Event_CancelClose(false);
    }
    if (keepOpen) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
    Event_Close();
}

void MainWnd::showEvent(QShowEvent* e)
{
    // Centring happens at the first showing only, so a window that is hidden and shown again stays
    // where the user moved it.
    if (!shownOnce_) {
        shownOnce_ = true;
        qs::ui::centreOnScreen(this);
    }
    QMainWindow::showEvent(e);
}

// ---- pointer feedback ----

namespace {
// The cursor is set for the application, not for one control, so every MouseEnter handler that
// calls this needs a matching MouseExit handler that calls standardPointer; otherwise the hand
// would stay on after the pointer has left.
void pointingFinger() { qs::setAppCursor(Qt::PointingHandCursor); }
void standardPointer() { qs::clearAppCursor(); }
} // namespace

void MainWnd::FindBtn_MouseEnter() { pointingFinger(); }
void MainWnd::FindBtn_MouseExit() { standardPointer(); }
void MainWnd::FindOthersBtn_MouseEnter() { pointingFinger(); }
void MainWnd::FindOthersBtn_MouseExit() { standardPointer(); }
void MainWnd::BrowseBtn_MouseEnter() { pointingFinger(); }
void MainWnd::BrowseBtn_MouseExit() { standardPointer(); }
void MainWnd::CalcBtn_MouseEnter() { pointingFinger(); }
void MainWnd::CalcBtn_MouseExit() { standardPointer(); }
void MainWnd::InstrumentNameBtn_MouseEnter() { pointingFinger(); }
void MainWnd::InstrumentNameBtn_MouseExit() { standardPointer(); }
void MainWnd::TypeBtn_MouseEnter(Integer) { pointingFinger(); }
void MainWnd::TypeBtn_MouseExit(Integer) { standardPointer(); }
void MainWnd::HScroll_MouseEnter() { pointingFinger(); }
void MainWnd::HScroll_MouseExit() { standardPointer(); }
void MainWnd::VScroll_MouseEnter() { pointingFinger(); }
void MainWnd::VScroll_MouseExit() { standardPointer(); }
void MainWnd::ZoomScroll_MouseEnter() { pointingFinger(); }
void MainWnd::ZoomScroll_MouseExit() { standardPointer(); }

// ---- library view and the selected type ----

void MainWnd::Init()
{
    float marker = 0;
    qs::guarded("MainWnd.Init", marker, [&] {
        // The start-up values are set once; a later call must not overwrite what the user has
        // typed.
        if (gInited) return;
        clearZoomSettings();
        QS1::SortTypesList();
        {
            // Handlers that test gIgnoreAction stay out while the fields and the popup are filled,
            // so no calculation runs on half-set values. The block must end before SetEditFields
            // below, which would otherwise return without doing anything.
            IgnoreActions quiet;
            TrimHeightEF->setText(QStringLiteral("20"));
            FloorDistanceEF->setText(QStringLiteral("20"));
            QS1::FillTheList();
            if (InstrumentNameBtn->listCount() > 0) InstrumentNameBtn->setListIndex(0);
        }
        // An exception raised earlier in this body skips this line, so Init is not marked as done
        // after a failed attempt to fill the list.
        gInited = true;
        SetEditFields();
        QS3::DoCalcs();
        // Setting the slider to the value it already has runs no handler; the
        // tolerance is shown all the same.
        const int picky = qs::clampToInt(gPicky);
        if (PickySliderBtn->value() == picky) PickySliderBtn_ValueChanged();
        else PickySliderBtn->setValue(picky);
    });
}

// Lists the library afresh under the class check boxes and selects the first row. Search settings
// are dropped first, so the angles shown come from the table and the current zoom position.
void MainWnd::DoShowAll()
{
    float marker = 0;
    qs::guarded("MainWnd.DoShowAll", marker, [&] {
        if (gIgnoreAction) return;
        clearZoomSettings();
        // The filter is read again from the boxes, with -1 for ticked and 0 for clear. This also
        // brings gCurrentClass back into step with them, since TypeBtn_Action flips the stored
        // value without looking at the box.
        for (Integer k = 0; k <= 4; ++k) gCurrentClass(k) = TypeBtn(k)->isChecked() ? -1 : 0;
        QS1::SortTypesList();
        QS1::FillTheList();
        showFirstListed();
        // showFirstListed has already set gCurrentInst through the change handler; here the name
        // is looked up once more with findType's second argument set. An empty list skips this and
        // keeps the -1 set there.
        if (InstrumentNameBtn->listIndex() >= 0)
            gCurrentInst = findType(InstrumentNameBtn->text(), true);
    });
}

// Finds the popup's type by name, makes it current and shows its angles. The name is used because
// sorting moves types to other indexes, so a popup row or an old index does not identify one. With
// nothing selected, the fields and gCurrentInst stay as they are.
void MainWnd::SetEditFields()
{
    float marker = 0;
    qs::guarded("MainWnd.SetEditFields", marker, [&] {
        if (gIgnoreAction) return;
        if (InstrumentNameBtn->listIndex() < 0) return;
        // Reset before the search, so that if findType raises, no earlier type is left as the
        // current one.
        gCurrentInst = -1;
        gCurrentInst = findType(InstrumentNameBtn->text());
        if (gCurrentInst < 0 || gCurrentInst > kMaxTypes) return;
        const Integer c = gCurrentInst;

        TypeOtherTxt->setText(gTypeOtherStr(c));
        // The figure belonged to the type shown before. Init and InstrumentNameBtn_Change both
        // call QS3::DoCalcs after this method.
        FootcandlesEF->setText(QString());

        // Only -1 is taken as a zoom type here; any other value takes the branch with fixed angles
        // and a hidden slider.
        if (gTypeZoomFlag(c) == -1) {
            if (gZoomBeam(c) > 0) {
                // The search's zoom setting, as a position on the slider. Equal
                // narrow and wide angles give no position: keep the one we had.
                const double r = (double(gZoomBeam(c)) - double(gTypeBeam(c)))
                                 / (double(gTypeBeamWide(c)) - double(gTypeBeam(c)));
                // For a beam range of 10 to 50 and a stored beam of 20, the ratio is 0.25 and
                // gZoomAmt becomes 50. This must come before the field angle below, which
                // zoomedAngle works out from gZoomAmt, so that both angles belong to one slider
                // position.
                if (std::isfinite(r)) gZoomAmt = qs::truncToInteger(double(float(r)) * 200.0);
                BeamAngleEF->setText(angleText(gZoomBeam(c)));
            } else {
                BeamAngleEF->setText(angleText(zoomedAngle(gTypeBeam(c), gTypeBeamWide(c))));
            }
            if (gZoomField(c) != 0) {
                // A search's field angle is shown once.
                FieldAngleEF->setText(angleText(gZoomField(c)));
                // Only the field setting is cleared. If the same type is shown again, its stored
                // beam angle still gives the slider position, and the field angle is then worked
                // out from that position.
                gZoomField(c) = 0;
            } else {
                FieldAngleEF->setText(angleText(zoomedAngle(gTypeField(c), gTypeFieldWide(c))));
            }
            {
                // The slider stands where the angles were worked out for;
                // showing a type is no zoom of the user's, so its handler
                // stays out.
                const QSignalBlocker quiet(ZoomScroll);
                ZoomScroll->setValue(qs::clampToInt(gZoomAmt));
            }
            ZoomScroll->setEnabled(true);
            ZoomScroll->setVisible(true);
            InLabelTxt->setVisible(true);
            OutLabelTxt->setVisible(true);
        } else {
            // A type without zoom has one beam and one field angle, so gZoomAmt plays no part and
            // keeps its value for the next zoom type.
            BeamAngleEF->setText(angleText(gTypeBeam(c)));
            FieldAngleEF->setText(angleText(gTypeField(c)));
            FootcandlesEF->setText(QString());
            ZoomScroll->setEnabled(false);
            ZoomScroll->setVisible(false);
            InLabelTxt->setVisible(false);
            OutLabelTxt->setVisible(false);
        }
    });
}

void MainWnd::BrowseBtn_Action()
{
    DoShowAll();
}

void MainWnd::InstrumentNameBtn_Change()
{
    float marker = 0;
    qs::guarded("MainWnd.InstrumentNameBtn.Change", marker, [&] {
        if (gIgnoreAction) return;
        // The order matters: SetEditFields chooses the current type and fills in its angles, the
        // calculation follows, and only then are the plan and section redrawn.
        SetEditFields();
        QS3::DoCalcs();
        PlanPict->refresh();
        SectionPict->refresh();
    });
}

// Flips one class in the filter and lists the matching types again. Unlike DoShowAll, it changes
// only the class whose box was used.
void MainWnd::TypeBtn_Action(Integer index)
{
    float marker = 0;
    qs::guarded("MainWnd.TypeBtn.Action", marker, [&] {
        if (gIgnoreAction) return;
        // The stored value is toggled between -1 and 0, so it follows the box only as long as both
        // started out alike.
        gCurrentClass(index) = gCurrentClass(index) == -1 ? 0 : -1;
        clearZoomSettings();
        QS1::SortTypesList();
        {
            // Refilling the popup can change its selection, and the change handler must not act on
            // a half-filled list. The block ends before showFirstListed, because
            // InstrumentNameBtn_Change returns at once while gIgnoreAction is set.
            IgnoreActions quiet;
            QS1::FillTheList();
        }
        // The results and diagrams must belong to the type the popup names.
        showFirstListed();
        InstrumentNameBtn->update();
    });
}

// Selects the first row and makes sure that the change handler runs for it, so the fields, results
// and diagrams match the name in the popup. Call it after the list has been refilled and with
// gIgnoreAction clear.
void MainWnd::showFirstListed()
{
    if (InstrumentNameBtn->listCount() > 0) {
        // If row 0 is already selected, the handler is called directly: the row may now hold
        // another type although its index has not changed.
        if (InstrumentNameBtn->listIndex() != 0) InstrumentNameBtn->setListIndex(0);
        else InstrumentNameBtn_Change();
        return;
    }
    // With an empty list no type is current, so the old results are emptied and both diagrams are
    // redrawn without one.
    gCurrentInst = -1;
    QS3::emptyResults(*this);
    PlanPict->refresh();
    SectionPict->refresh();
}

void MainWnd::PickySliderBtn_ValueChanged()
{
    const int v = PickySliderBtn->value();
    // The mask "##%" shows no digit for zero.
    const QString percent = v == 0 ? QString() : QString::number(v);
    // A slider value of 25 is shown as "±25%", and 0 as "±%".
    PickyPercentEF->setText(QChar(0x00B1) + percent + QLatin1Char('%'));
    // Init reads gPicky to place the slider, so the stored value and the slider use the same
    // scale.
    gPicky = v;
}
