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
#include "shell/windowhelpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <cmath>
#include <functional>

using namespace Globals;

namespace {

// ---- the control table ----

enum class Kind { TextField, PushButton, PopupMenu, CheckBox, Slider, Canvas, Label };

enum Flag : unsigned {
    AlignRight = 1u << 0,
    AlignCenter = 1u << 1,
    Small = 1u << 2,
    Bold = 1u << 3,
    SingleLine = 1u << 4,
    Vertical = 1u << 5,
    NoFocus = 1u << 6,
    ClickFocus = 1u << 7,
    InPlanPict = 1u << 8, // a child of the plan canvas; geometry is in window coordinates
    SmallerFit = 1u << 9, // the small font, so that the longest text fits the box
    FromTop = 1u << 10,   // text of any length: when it runs over the box, its start shows
};

using Store = void (*)(MainWnd&, QWidget*, int index);

struct ControlSpec {
    const char* name;
    int index; // member of TypeBtn, else -1
    Kind kind;
    const char* text;
    int x, y, w, h;
    unsigned flags;
    int min, max, value, page; // sliders only
    Store store;
};

#define QS_STORE(member) \
    [](MainWnd& w, QWidget* c, int) { w.member = static_cast<decltype(w.member)>(c); }
#define QS_CTL(member) #member, -1
#define QS_TYPEBTN(i) "TypeBtn", i

const Store storeTypeBtn = [](MainWnd& w, QWidget* c, int i) {
    w.TypeBtns[size_t(i)] = static_cast<QCheckBox*>(c);
};

// In creation order, which is also the keyboard tab order.
const ControlSpec kControls[] = {
    {QS_CTL(TrimHeightEF), Kind::TextField, "", 218, 45, 80, 24, 0, 0, 0, 0, 0, QS_STORE(TrimHeightEF)},
    {QS_CTL(FloorDistanceEF), Kind::TextField, "", 218, 76, 80, 24, 0, 0, 0, 0, 0, QS_STORE(FloorDistanceEF)},
    {QS_CTL(DesiredWidthEF), Kind::TextField, "", 218, 107, 80, 24, 0, 0, 0, 0, 0, QS_STORE(DesiredWidthEF)},
    {QS_CTL(DesiredHeightEF), Kind::TextField, "", 218, 139, 80, 24, 0, 0, 0, 0, 0, QS_STORE(DesiredHeightEF)},
    {QS_CTL(FieldAngleEF), Kind::TextField, "", 218, 211, 80, 24, 0, 0, 0, 0, 0, QS_STORE(FieldAngleEF)},
    {QS_CTL(BeamAngleEF), Kind::TextField, "", 218, 241, 80, 24, 0, 0, 0, 0, 0, QS_STORE(BeamAngleEF)},
    {QS_CTL(FindBtn), Kind::PushButton, "Find Best Match", 659, 99, 206, 24, 0, 0, 0, 0, 0, QS_STORE(FindBtn)},
    {QS_CTL(FindOthersBtn), Kind::PushButton, "Find Others Like This", 659, 133, 206, 24, 0, 0, 0, 0, 0,
     QS_STORE(FindOthersBtn)},
    {QS_CTL(BrowseBtn), Kind::PushButton, "Show All", 659, 167, 206, 24, 0, 0, 0, 0, 0, QS_STORE(BrowseBtn)},
    {QS_CTL(CalcBtn), Kind::PushButton, "Draw as Entered", 659, 201, 206, 24, 0, 0, 0, 0, 0, QS_STORE(CalcBtn)},
    {QS_CTL(InstrumentNameBtn), Kind::PopupMenu, "", 618, 267, 299, 24, 0, 0, 0, 0, 0,
     QS_STORE(InstrumentNameBtn)},
    {QS_TYPEBTN(0), Kind::CheckBox, "Ellipsoidal", 665, 358, 200, 18, 0, 0, 0, 0, 0, storeTypeBtn},
    {QS_TYPEBTN(1), Kind::CheckBox, "Fresnel", 665, 383, 200, 18, 0, 0, 0, 0, 0, storeTypeBtn},
    {QS_TYPEBTN(2), Kind::CheckBox, "PAR", 665, 409, 200, 18, 0, 0, 0, 0, 0, storeTypeBtn},
    {QS_TYPEBTN(3), Kind::CheckBox, "Follow Spot", 665, 435, 200, 18, 0, 0, 0, 0, 0, storeTypeBtn},
    {QS_TYPEBTN(4), Kind::CheckBox, "Other", 665, 461, 200, 18, 0, 0, 0, 0, 0, storeTypeBtn},
    {QS_CTL(HScroll), Kind::Slider, "", 348, 0, 220, 32, 0, 0, 100, 20, 10, QS_STORE(HScroll)},
    {QS_CTL(VScroll), Kind::Slider, "", 580, 45, 30, 220, Vertical, 1, 100, 30, 10, QS_STORE(VScroll)},
    {QS_CTL(ZoomScroll), Kind::Slider, "", 395, 269, 132, 24, 0, 1, 200, 1, 50, QS_STORE(ZoomScroll)},
    {QS_CTL(PlanPict), Kind::Canvas, "", 348, 305, 220, 220, NoFocus, 0, 0, 0, 0, QS_STORE(PlanPict)},
    {QS_CTL(PlanLabelTxt), Kind::Label, "Plan", 492, 309, 71, 20, InPlanPict | AlignRight | SingleLine, 0, 0,
     0, 0, QS_STORE(PlanLabelTxt)},
    {QS_CTL(SectionPict), Kind::Canvas, "", 348, 45, 220, 220, ClickFocus, 0, 0, 0, 0, QS_STORE(SectionPict)},
    {QS_CTL(FoundTxt), Kind::Label, "0 found", 674, 507, 108, 18, AlignCenter, 0, 0, 0, 0, QS_STORE(FoundTxt)},
    {QS_CTL(OutLabelTxt), Kind::Label, "Out", 533, 269, 35, 24, AlignCenter | Small, 0, 0, 0, 0,
     QS_STORE(OutLabelTxt)},
    {QS_CTL(InLabelTxt), Kind::Label, "In", 348, 273, 35, 24, AlignCenter | Small, 0, 0, 0, 0,
     QS_STORE(InLabelTxt)},
    {QS_CTL(WashSpacingLbl), Kind::Label, "Wash Spacing:", 34, 498, 160, 24, 0, 0, 0, 0, 0,
     QS_STORE(WashSpacingLbl)},
    {QS_CTL(BeamspreadLabel), Kind::Label, "BEAMSPREAD:", 25, 183, 169, 18, Bold, 0, 0, 0, 0,
     QS_STORE(BeamspreadLabel)},
    {QS_CTL(FootcandlesEF), Kind::Label, "", 212, 462, 80, 24, AlignRight, 0, 0, 0, 0, QS_STORE(FootcandlesEF)},
    {QS_CTL(CtrFootcandlesLabel), Kind::Label, "Center Footcandles:", 34, 462, 160, 24, 0, 0, 0, 0, 0,
     QS_STORE(CtrFootcandlesLabel)},
    {QS_CTL(AngleIncidenceEF), Kind::Label, "", 212, 427, 80, 24, AlignRight, 0, 0, 0, 0,
     QS_STORE(AngleIncidenceEF)},
    {QS_CTL(Label10), Kind::Label, "Angle of Incidence:", 34, 427, 160, 24, 0, 0, 0, 0, 0, QS_STORE(Label10)},
    {QS_CTL(ThrowEF), Kind::Label, "", 212, 391, 80, 24, AlignRight, 0, 0, 0, 0, QS_STORE(ThrowEF)},
    {QS_CTL(Label8), Kind::Label, "Throw Distance:", 34, 391, 160, 24, 0, 0, 0, 0, 0, QS_STORE(Label8)},
    {QS_CTL(FieldDiameterEF), Kind::Label, "", 212, 321, 80, 24, AlignRight, 0, 0, 0, 0,
     QS_STORE(FieldDiameterEF)},
    {QS_CTL(Label7), Kind::Label, "Field Diameter:", 34, 321, 160, 24, 0, 0, 0, 0, 0, QS_STORE(Label7)},
    {QS_CTL(BeamDiameterEF), Kind::Label, "", 212, 356, 80, 24, AlignRight, 0, 0, 0, 0,
     QS_STORE(BeamDiameterEF)},
    {QS_CTL(Label6), Kind::Label, "Beam Diameter:", 34, 356, 160, 24, 0, 0, 0, 0, 0, QS_STORE(Label6)},
    {QS_CTL(Label14), Kind::Label, "RESULTS:", 28, 293, 166, 18, Bold, 0, 0, 0, 0, QS_STORE(Label14)},
    {QS_CTL(Label15), Kind::Label, "INSTRUMENT TYPES", 618, 329, 234, 18, 0, 0, 0, 0, 0, QS_STORE(Label15)},
    {QS_CTL(Label5), Kind::Label, "Field Angle:", 33, 213, 173, 18, 0, 0, 0, 0, 0, QS_STORE(Label5)},
    {QS_CTL(Label4), Kind::Label, "and/or Beam Angle:", 34, 244, 173, 18, 0, 0, 0, 0, 0, QS_STORE(Label4)},
    {QS_CTL(Label11), Kind::Label, "Focus Height:", 34, 141, 173, 24, 0, 0, 0, 0, 0, QS_STORE(Label11)},
    {QS_CTL(Label3), Kind::Label, "Area Width:", 34, 109, 173, 24, 0, 0, 0, 0, 0, QS_STORE(Label3)},
    {QS_CTL(Label2), Kind::Label, "Floor Distance:", 34, 77, 173, 24, 0, 0, 0, 0, 0, QS_STORE(Label2)},
    {QS_CTL(Label1), Kind::Label, "Trim Height:", 33, 45, 173, 24, 0, 0, 0, 0, 0, QS_STORE(Label1)},
    {QS_CTL(MessagesEF), Kind::Label, "", 212, 498, 80, 24, AlignRight | SmallerFit, 0, 0, 0, 0,
     QS_STORE(MessagesEF)},
    {QS_CTL(Label13), Kind::Label, "CRITERIA:", 27, 20, 167, 18, Bold, 0, 0, 0, 0, QS_STORE(Label13)},
    {QS_CTL(TypeOtherTxt), Kind::Label, "", 618, 292, 299, 18, Small | FromTop, 0, 0, 0, 0, QS_STORE(TypeOtherTxt)},
    {QS_CTL(Label12), Kind::Label, "Instrument:", 618, 244, 247, 18, 0, 0, 0, 0, 0, QS_STORE(Label12)},
    {QS_CTL(Label41), Kind::Label, "Anything", 855, 59, 65, 18, Small, 0, 0, 0, 0, QS_STORE(Label41)},
    {QS_CTL(Label31), Kind::Label, "Perfect", 608, 59, 64, 18, AlignRight | Small, 0, 0, 0, 0,
     QS_STORE(Label31)},
    {QS_CTL(PickySliderBtn), Kind::Slider, "", 687, 61, 151, 16, 0, 0, 100, 0, 20, QS_STORE(PickySliderBtn)},
    {QS_CTL(PickyPercentEF), Kind::Label, "", 782, 32, 100, 18, Small | SingleLine, 0, 0, 0, 0,
     QS_STORE(PickyPercentEF)},
    {QS_CTL(Label311), Kind::Label, "How close a match?", 626, 32, 143, 18, Small, 0, 0, 0, 0,
     QS_STORE(Label311)},
};

#undef QS_STORE
#undef QS_CTL
#undef QS_TYPEBTN

constexpr int kPlanX = 348, kPlanY = 305;

// The small system font: the Linux themes have no size of their own for it,
// so it is the regular font scaled as the desktop designs scale it (11 to 13).
QFont smallFont(const QFont& regular)
{
    QFont f = regular;
    if (f.pointSizeF() > 0) f.setPointSizeF(std::max(6.0, f.pointSizeF() * 11.0 / 13.0));
    else if (f.pixelSize() > 0) f.setPixelSize(std::max(8, f.pixelSize() * 11 / 13));
    return f;
}

// Runs enter and exit when the pointer moves onto and off a control.
class HoverHook : public QObject {
public:
    HoverHook(QWidget* control, std::function<void()> enter, std::function<void()> exit)
        : QObject(control), enter_(std::move(enter)), exit_(std::move(exit))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Enter) enter_();
        else if (e->type() == QEvent::Leave) exit_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> enter_, exit_;
};

QString angleText(Integer degrees)
{
    return QString::number(degrees).trimmed() + QChar(0x00B0);
}

// narrow + trunc((wide - narrow) * single(gZoomAmt / 200)): the zoom position's
// angle, as the zoom slider computes it.
Integer zoomedAngle(Integer narrow, Integer wide)
{
    const float f = float(double(gZoomAmt) / 200.0);
    return qs::partWay(narrow, wide, double(f));
}

// The first (or, with last, the last) index 1..gTypesTotal whose name equals
// name ignoring case, else -1.
Integer findTypeByName(const QString& name, bool last)
{
    Integer found = -1;
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        if (gTypeNameStr(i).compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            if (!last) break;
        }
    }
    return found;
}

void clearZoomSettings()
{
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        gZoomBeam(i) = 0;
        gZoomField(i) = 0;
    }
}

} // namespace

// ---- building ----

MainWnd::MainWnd(QWidget* parent) : QMainWindow(parent)
{
    // The window properties: fixed content size, no zoom or full-screen,
    // the menu bar inside the window, hidden until the start-up shows it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainWndContent"));
    central->setFixedSize(940, 545);
    setCentralWidget(central);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    InstallMenus();
    setTitle(QStringLiteral("Quellspan"));

    buildControls();
    connectGeometryHandlers();
    Event_Open();
}

MainWnd::~MainWnd() = default;

void MainWnd::setTitle(const QString& t)
{
    title_ = t;
    setWindowTitle(t + QStringLiteral("[*]"));
}

QCheckBox* MainWnd::TypeBtn(Integer i) const
{
    if (i < 0 || i > 4) throw OutOfBoundsException(QStringLiteral("TypeBtn(%1)").arg(i));
    return TypeBtns[size_t(i)];
}

void MainWnd::buildControls()
{
    QWidget* content = centralWidget();
    for (const ControlSpec& s : kControls) {
        const QString text = QString::fromUtf8(s.text);
        QWidget* parentWidget = (s.flags & InPlanPict) ? static_cast<QWidget*>(PlanPict) : content;
        QWidget* c = nullptr;
        switch (s.kind) {
        case Kind::TextField: {
            auto* e = new QLineEdit(text, parentWidget);
            c = e;
            break;
        }
        case Kind::PushButton: {
            auto* b = new QPushButton(text, parentWidget);
            // Return and Escape press no button of this window.
            b->setAutoDefault(false);
            b->setDefault(false);
            c = b;
            break;
        }
        case Kind::PopupMenu:
            c = new qs::PopupMenu(parentWidget);
            break;
        case Kind::CheckBox: {
            auto* b = new QCheckBox(text, parentWidget);
            b->setChecked(false);
            b->setProperty("index", s.index);
            c = b;
            break;
        }
        case Kind::Slider: {
            auto* sl = new QSlider((s.flags & Vertical) ? Qt::Vertical : Qt::Horizontal, parentWidget);
            sl->setRange(s.min, s.max);
            sl->setValue(s.value);
            sl->setSingleStep(1);
            sl->setPageStep(s.page);
            sl->setTracking(true);
            sl->setTickPosition(QSlider::NoTicks);
            c = sl;
            break;
        }
        case Kind::Canvas:
            c = new qs::Canvas(parentWidget);
            break;
        case Kind::Label: {
            auto* l = new QLabel(parentWidget);
            l->setTextFormat(Qt::PlainText);
            l->setText(text);
            l->setWordWrap(!(s.flags & SingleLine));
            Qt::Alignment a = (s.flags & AlignRight)    ? Qt::AlignRight
                              : (s.flags & AlignCenter) ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            l->setAlignment(a | ((s.flags & FromTop) ? Qt::AlignTop : Qt::AlignVCenter));
            l->setTextInteractionFlags(Qt::NoTextInteraction);
            c = l;
            break;
        }
        }
        c->setObjectName(QString::fromLatin1(s.name));
        QFont f = c->font();
        if (s.flags & (Small | SmallerFit)) f = smallFont(f);
        if (s.flags & Bold) f.setBold(true);
        c->setFont(f);
        if (s.flags & NoFocus) c->setFocusPolicy(Qt::NoFocus);
        if (s.flags & ClickFocus) c->setFocusPolicy(Qt::ClickFocus);
        const int x = (s.flags & InPlanPict) ? s.x - kPlanX : s.x;
        const int y = (s.flags & InPlanPict) ? s.y - kPlanY : s.y;
        c->setGeometry(x, y, s.w, s.h);
        s.store(*this, c, s.index);
        bindEvents(QString::fromLatin1(s.name), s.index, c);
    }
}

void MainWnd::bindEvents(const QString& name, Integer index, QWidget* c)
{
    auto hover = [c](void (MainWnd::*enter)(), void (MainWnd::*exit)(), MainWnd* w) {
        new HoverHook(c, [w, enter] { (w->*enter)(); }, [w, exit] { (w->*exit)(); });
    };
    if (name == QLatin1String("FindBtn")) {
        connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtn_Action(); });
        hover(&MainWnd::FindBtn_MouseEnter, &MainWnd::FindBtn_MouseExit, this);
    } else if (name == QLatin1String("FindOthersBtn")) {
        connect(FindOthersBtn, &QPushButton::clicked, this, [this] { FindOthersBtn_Action(); });
        hover(&MainWnd::FindOthersBtn_MouseEnter, &MainWnd::FindOthersBtn_MouseExit, this);
    } else if (name == QLatin1String("BrowseBtn")) {
        hover(&MainWnd::BrowseBtn_MouseEnter, &MainWnd::BrowseBtn_MouseExit, this);
        connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtn_Action(); });
    } else if (name == QLatin1String("CalcBtn")) {
        // Its Action belongs to the geometry handlers.
        hover(&MainWnd::CalcBtn_MouseEnter, &MainWnd::CalcBtn_MouseExit, this);
    } else if (name == QLatin1String("InstrumentNameBtn")) {
        InstrumentNameBtn->onChange = [this] { InstrumentNameBtn_Change(); };
        hover(&MainWnd::InstrumentNameBtn_MouseEnter, &MainWnd::InstrumentNameBtn_MouseExit, this);
    } else if (name == QLatin1String("TypeBtn")) {
        // A tick set in code runs the handler too; code that must not set it
        // off sets gIgnoreAction around it.
        connect(TypeBtns[size_t(index)], &QCheckBox::toggled, this, [this, index] { TypeBtn_Action(index); });
        new HoverHook(c, [this, index] { TypeBtn_MouseEnter(index); }, [this, index] { TypeBtn_MouseExit(index); });
    } else if (name == QLatin1String("HScroll")) {
        hover(&MainWnd::HScroll_MouseEnter, &MainWnd::HScroll_MouseExit, this);
    } else if (name == QLatin1String("VScroll")) {
        hover(&MainWnd::VScroll_MouseEnter, &MainWnd::VScroll_MouseExit, this);
    } else if (name == QLatin1String("ZoomScroll")) {
        hover(&MainWnd::ZoomScroll_MouseEnter, &MainWnd::ZoomScroll_MouseExit, this);
    } else if (name == QLatin1String("PickySliderBtn")) {
        connect(PickySliderBtn, &QSlider::valueChanged, this, [this] {
            // The handler keeps no guard of its own; nothing may leave a Qt slot.
            try {
                PickySliderBtn_ValueChanged();
            } catch (...) {
                qs::reportFailure(QStringLiteral("MainWnd.PickySliderBtn.ValueChanged"), 0,
                                  std::current_exception());
            }
        });
    }
}

// ---- window events ----

void MainWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    unsetCursor();
    QS3::AdjustButtonHeights(this);
}

bool MainWnd::Event_CancelClose(bool)
{
    // After the error window's Terminate the program ends without asking.
    if (gKissOfDeath) return false;
    return QS1::FNQuitting();
}

void MainWnd::Event_Close()
{
    QCoreApplication::exit(0);
}

void MainWnd::closeEvent(QCloseEvent* e)
{
    if (Event_CancelClose(false)) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
    Event_Close();
}

void MainWnd::showEvent(QShowEvent* e)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect avail = s->availableGeometry();
            const QSize size = frameGeometry().size().expandedTo(sizeHint());
            move(avail.x() + (avail.width() - size.width()) / 2, avail.y() + (avail.height() - size.height()) / 2);
        }
    }
    QMainWindow::showEvent(e);
}

// ---- pointer feedback ----

namespace {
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
        if (gInited) return;
        clearZoomSettings();
        QS1::SortTypesList();
        gIgnoreAction = true;
        TrimHeightEF->setText(QStringLiteral("20"));
        FloorDistanceEF->setText(QStringLiteral("20"));
        QS1::FillTheList();
        if (InstrumentNameBtn->listCount() > 0) InstrumentNameBtn->setListIndex(0);
        gIgnoreAction = false;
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

void MainWnd::DoShowAll()
{
    float marker = 0;
    qs::guarded("MainWnd.DoShowAll", marker, [&] {
        if (gIgnoreAction) return;
        clearZoomSettings();
        for (Integer k = 0; k <= 4; ++k) gCurrentClass(k) = TypeBtn(k)->isChecked() ? -1 : 0;
        QS1::SortTypesList();
        QS1::FillTheList();
        if (InstrumentNameBtn->listCount() > 0) InstrumentNameBtn->setListIndex(0);
        if (InstrumentNameBtn->listIndex() >= 0)
            gCurrentInst = findTypeByName(InstrumentNameBtn->text(), true);
    });
}

void MainWnd::SetEditFields()
{
    float marker = 0;
    qs::guarded("MainWnd.SetEditFields", marker, [&] {
        if (gIgnoreAction) return;
        if (InstrumentNameBtn->listIndex() < 0) return;
        gCurrentInst = -1;
        gCurrentInst = findTypeByName(InstrumentNameBtn->text(), false);
        if (gCurrentInst < 0 || gCurrentInst > kMaxTypes) return;
        const Integer c = gCurrentInst;

        TypeOtherTxt->setText(gTypeOtherStr(c));
        FootcandlesEF->setText(QString());

        if (gTypeZoomFlag(c) == -1) {
            if (gZoomBeam(c) > 0) {
                // The search's zoom setting, as a position on the slider. Equal
                // narrow and wide angles give no position: keep the one we had.
                const double r = double(gZoomBeam(c) - gTypeBeam(c)) / double(gTypeBeamWide(c) - gTypeBeam(c));
                if (std::isfinite(r)) gZoomAmt = qs::truncToInteger(double(float(r)) * 200.0);
                ZoomScroll->setValue(qs::clampToInt(gZoomAmt));
                BeamAngleEF->setText(angleText(gZoomBeam(c)));
            } else {
                BeamAngleEF->setText(angleText(zoomedAngle(gTypeBeam(c), gTypeBeamWide(c))));
            }
            if (gZoomField(c) != 0) {
                // A search's field angle is shown once.
                FieldAngleEF->setText(angleText(gZoomField(c)));
                gZoomField(c) = 0;
            } else {
                FieldAngleEF->setText(angleText(zoomedAngle(gTypeField(c), gTypeFieldWide(c))));
            }
            ZoomScroll->setEnabled(true);
            ZoomScroll->setVisible(true);
            InLabelTxt->setVisible(true);
            OutLabelTxt->setVisible(true);
        } else {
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
        SetEditFields();
        QS3::DoCalcs();
        PlanPict->refresh();
        SectionPict->refresh();
    });
}

void MainWnd::TypeBtn_Action(Integer index)
{
    float marker = 0;
    qs::guarded("MainWnd.TypeBtn.Action", marker, [&] {
        if (gIgnoreAction) return;
        gCurrentClass(index) = gCurrentClass(index) == -1 ? 0 : -1;
        clearZoomSettings();
        QS1::SortTypesList();
        gIgnoreAction = true;
        QS1::FillTheList();
        if (InstrumentNameBtn->listCount() > 0) {
            InstrumentNameBtn->setListIndex(0);
            gCurrentInst = 0;
        }
        gIgnoreAction = false;
        InstrumentNameBtn->update();
    });
}

void MainWnd::PickySliderBtn_ValueChanged()
{
    const int v = PickySliderBtn->value();
    // The mask "##%" shows no digit for zero.
    const QString percent = v == 0 ? QString() : QString::number(v);
    PickyPercentEF->setText(QChar(0x00B1) + percent + QLatin1Char('%'));
    gPicky = v;
}
