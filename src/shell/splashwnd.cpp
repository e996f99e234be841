#include "shell/splashwnd.h"
#include "library/globals.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include "shell/appversion.h"
#include "shell/pictures.h"
#include "shell/startup.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include "updates/commandqueue.h"
#include "updates/updatesettings.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
using namespace qs::ui;
using W = SplashWnd;

// The canvas and the labels take no focus: key presses come to the window.
const Row<W> kControls[] = {
    {"Canvas1", -1, Kind::Canvas, "", 24, 13, 131, 140, -1, NoFocus, to<&W::Canvas1>, on<&W::Canvas1_Paint>},
    {"StaticText1", -1, Kind::Label, "QUELLSPAN 64", 175, 55, 233, 28, -1, AlignTop | SingleLine | NoFocus,
     to<&W::StaticText1>, nullptr, {}, nullptr, nullptr, nullptr, 22},
    {"Lbl_Version", -1, Kind::Label, "Version 5.0.0", 175, 91, 233, 24, -1, AlignTop | Small | NoFocus,
     to<&W::Lbl_Version>},
    {"Lbl_Tolm", -1, Kind::Label, "Copyright \u00A9 The Quellspan developers", 24, 165, 384, 18, -1,
     AlignTop | Small | NoFocus, to<&W::Lbl_Tolm>},
    {"Lbl_Tolm1", -1, Kind::Label, "All rights reserved.", 24, 189, 384, 18, -1, AlignTop | Small | NoFocus,
     to<&W::Lbl_Tolm1>},
    {"WebLbl", -1, Kind::Label, "www.quellspan.example", 24, 213, 236, 18, -1, AlignTop | Small | NoFocus,
     to<&W::WebLbl>},
};
} // namespace

SplashWnd::SplashWnd(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quellspan"));
    setFixedSize(428, 251);
    setWindowModality(Qt::ApplicationModal);
    // No control takes the focus: key presses come to the window itself.
    setFocusPolicy(Qt::StrongFocus);

    qs::ui::build(*this, this, kControls, QStringLiteral("SplashWnd"));
    // The logo only shows: clicks on it end the wait like clicks elsewhere.
    Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel* l : {StaticText1, Lbl_Version, Lbl_Tolm, Lbl_Tolm1, WebLbl}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    }

    Event_Open();
}

SplashWnd::~SplashWnd() = default;

void SplashWnd::Canvas1_Paint(QPainter& g)
{
    // A logo that cannot be loaded leaves the backdrop empty; it is no
    // reason to report a failure at every repaint.
    try {
        const QImage& logo = BigQ();
        if (!logo.isNull()) g.drawImage(0, 0, logo);
    } catch (const RuntimeException&) {
    }
}

void SplashWnd::Event_Open()
{
    float marker = 0;
    qs::guarded("SplashWnd.Open", marker, [&] {
        qs::shell::setFullScreenAuxiliary(this);
        QS3::AdjustButtonHeights(this);
        const qs::VersionData& v = qs::appVersion();
        Globals::gVerStr = QStringLiteral("Version %1.%2.%3").arg(v.MajorVersion).arg(v.MinorVersion).arg(v.BugVersion);
        if (v.StageCode == 2) Globals::gVerStr += QStringLiteral(" beta");
        if (v.NonReleaseVersion > 0) Globals::gVerStr += QStringLiteral(" build ") + QString::number(v.NonReleaseVersion);
        Lbl_Version->setText(Globals::gVerStr);
        marker = 12;
        qs::clearAppCursor();
        VersionChecking::gShowAllUpdateResults = false;
    });
}

bool SplashWnd::Event_MouseDown(int, int)
{
    TheyClicked = true;
    if (!Splash) closeWindow();
    return false;
}

bool SplashWnd::Event_KeyDown(const QString&)
{
    TheyClicked = true;
    if (!Splash) closeWindow();
    return false;
}

void SplashWnd::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    Event_MouseDown(p.x(), p.y());
    e->accept();
}

void SplashWnd::keyPressEvent(QKeyEvent* e)
{
    Event_KeyDown(e->text());
    e->accept();
}

void SplashWnd::closeEvent(QCloseEvent* e)
{
    // The window manager offers Alt+F4 even without a close box. The splash
    // stays until the start-up has chosen its library; the About box goes.
    if (Splash && !closingByProgram_) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
}

void SplashWnd::showEvent(QShowEvent* e)
{
    qs::ui::centreOnScreen(this);
    QWidget::showEvent(e);
}

void SplashWnd::closeWindow()
{
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void SplashWnd::Init()
{
    float marker = 0;
    qs::shell::guardedStartupStep("SplashWnd.Init", marker, [&] {
        qs::clearAppCursor();
        if (!Splash) return;
        {
            // Wakes the wait at least every 50 ms, so it sleeps between
            // checks instead of spinning.
            QTimer wake;
            wake.start(50);
            QPointer<SplashWnd> self(this);
            do {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            } while (self && !QS3::FNSplashWait(this) && !TheyClicked);
        }
        QS2::GoAhead();
        // The update check governed by the user's check frequency.
        QS2::PushSpecial(Globals::kSpecialCheckForUpdate);
    });
}

bool FNSplashWaitCheck(SplashWnd* w)
{
    float marker = 0;
    bool result = false;
    qs::guarded("QS3.FNSplashWait", marker, [&] {
        if (!w) return;
        const double now = double(qs::seams().ticksMs()) / 1000.0;
        marker = 1;
        if (!w->waitStarted_) {
            w->waitStarted_ = true;
            w->TimeOpened = now;
            return;
        }
        marker = 3;
        result = now - w->TimeOpened >= 4.0;
    });
    return result;
}

namespace QS3 {
bool FNSplashWait(SplashWnd* w) { return FNSplashWaitCheck(w); }
} // namespace QS3
