#include "mainwindow/mainwnd.h"
#include "library/globals.h"
#include "platform/windowref.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

// Provisional window: the controls the calculation and the library code use.
// The main-window work completes the layout from its control table.

MainWnd::MainWnd(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    central->setFixedSize(940, 545);
    setCentralWidget(central);
    buildControls();
    setTitle(QStringLiteral("Quellspan"));
    connectGeometryHandlers();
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
    QWidget* c = centralWidget();
    auto edit = [c](int x, int y) { auto* e = new QLineEdit(c); e->setGeometry(x, y, 80, 24); return e; };
    auto label = [c](const QString& t, int x, int y, int w, int h) {
        auto* l = new QLabel(t, c); l->setGeometry(x, y, w, h); return l;
    };
    TrimHeightEF = edit(218, 45);
    FloorDistanceEF = edit(218, 76);
    DesiredWidthEF = edit(218, 107);
    DesiredHeightEF = edit(218, 139);
    FieldAngleEF = edit(218, 211);
    BeamAngleEF = edit(218, 241);
    CalcBtn = new QPushButton(QStringLiteral("Draw as Entered"), c);
    CalcBtn->setGeometry(659, 201, 206, 24);
    InstrumentNameBtn = new qs::PopupMenu(c);
    InstrumentNameBtn->setGeometry(618, 267, 299, 24);
    for (int i = 0; i < 5; ++i) {
        TypeBtns[size_t(i)] = new QCheckBox(Globals::className(i), c);
        TypeBtns[size_t(i)]->setGeometry(665, 358 + i * 26, 200, 18);
    }
    HScroll = new QSlider(Qt::Horizontal, c);
    HScroll->setGeometry(348, 0, 220, 32);
    HScroll->setRange(0, 100); HScroll->setValue(20); HScroll->setSingleStep(1); HScroll->setPageStep(10);
    VScroll = new QSlider(Qt::Vertical, c);
    VScroll->setGeometry(580, 45, 30, 220);
    VScroll->setRange(1, 100); VScroll->setValue(30); VScroll->setSingleStep(1); VScroll->setPageStep(10);
    ZoomScroll = new QSlider(Qt::Horizontal, c);
    ZoomScroll->setGeometry(395, 269, 132, 24);
    ZoomScroll->setRange(1, 200); ZoomScroll->setValue(1); ZoomScroll->setSingleStep(1); ZoomScroll->setPageStep(50);
    PlanPict = new qs::Canvas(c);
    PlanPict->setGeometry(348, 305, 220, 220);
    PlanLabelTxt = new QLabel(QStringLiteral("Plan"), PlanPict);
    PlanLabelTxt->setGeometry(144, 4, 71, 20);
    PlanLabelTxt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SectionPict = new qs::Canvas(c);
    SectionPict->setGeometry(348, 45, 220, 220);
    FoundTxt = label(QStringLiteral("0 found"), 674, 507, 108, 18);
    FootcandlesEF = label(QString(), 212, 462, 80, 24);
    CtrFootcandlesLabel = label(QStringLiteral("Center Footcandles:"), 34, 462, 160, 24);
    AngleIncidenceEF = label(QString(), 212, 427, 80, 24);
    ThrowEF = label(QString(), 212, 391, 80, 24);
    FieldDiameterEF = label(QString(), 212, 321, 80, 24);
    BeamDiameterEF = label(QString(), 212, 356, 80, 24);
    MessagesEF = label(QString(), 212, 498, 80, 24);
    TypeOtherTxt = label(QString(), 618, 292, 299, 18);
}

bool MainWnd::Event_CancelClose(bool)
{
    return false;
}

void MainWnd::closeEvent(QCloseEvent* e)
{
    if (Event_CancelClose(false)) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
}

bool MainWnd::eventFilter(QObject* watched, QEvent* e)
{
    return QMainWindow::eventFilter(watched, e);
}

void MainWnd::FindBtn_Action() {}
void MainWnd::FindOthersBtn_Action() {}
