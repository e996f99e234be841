#include "updates/ftprogresswnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/versioncheckingclass.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <climits>

namespace {
using namespace qs::ui;
using W = FTProgressWnd;

const Row<W> kControls[] = {
    {"MyProgressBar", -1, Kind::ProgressBar, "", 20, 27, 394, 21, 0, 0, to<&W::MyProgressBar>, nullptr, {0, 100, 0}},
    {"ProgressTxt", -1, Kind::Label, "Downloading...", 20, 60, 394, 20, 1, AlignCenter | SingleLine, to<&W::ProgressTxt>},
    {"CancelBtn", -1, Kind::PushButton, "Cancel", 161, 162, 112, 24, 2, 0, to<&W::CancelBtn>, on<&W::CancelBtn_Action>},
    {"ByteStatusTxt", -1, Kind::Label, "", 20, 92, 394, 24, 3, AlignCenter | SingleLine | Small, to<&W::ByteStatusTxt>},
    {"TimeStatusTxt", -1, Kind::Label, "", 20, 122, 394, 24, 4, AlignCenter | SingleLine | Small, to<&W::TimeStatusTxt>},
};

QWidget* ownerOf(QWidget* parent)
{
    if (parent) return parent;
    return Globals::gMainWnd.get();
}
} // namespace

// A dialog-type window: on X11 Qt tells the window manager the owner only for
// dialog and tool windows, and a plain window went under the main window at
// the first click there.
FTProgressWnd::FTProgressWnd(QWidget* parent) : QWidget(ownerOf(parent), Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(434, 214);
    // The box stands out from the windows behind it.
    setAutoFillBackground(true);
    qs::ui::build(*this, this, kControls, QStringLiteral("FTProgressWnd"));
    QS3::AdjustButtonHeights(this);
    Event_Open();
    qs::ui::centreOnScreen(this);
    keepClearOfOthers();
    showOnce();
}

void FTProgressWnd::keepClearOfOthers()
{
    // The window has no title bar, so the user cannot move it: a second
    // download's window centred on the first would hide the first's Cancel.
    QList<QRect> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && qobject_cast<FTProgressWnd*>(w) && w->isVisible() && !qs::isWindowClosed(w))
            others << w->frameGeometry();
    if (others.isEmpty()) return;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect avail = s->availableGeometry();
    const QRect centred = frameGeometry();
    const int step = centred.height() + 8;
    const auto clear = [&](const QRect& r) {
        if (!avail.contains(r)) return false;
        for (const QRect& o : others)
            if (o.intersects(r)) return false;
        return true;
    };
    // Below the centre first, then above, nearest first; where the screen has
    // no free place the window stays centred.
    for (int k = 0; k * step <= avail.height(); ++k)
        for (const int dy : {k * step, -k * step})
            if (const QRect r = centred.translated(0, dy); clear(r)) {
                move(r.topLeft());
                return;
            }
}

double FTProgressWnd::secondsOf(const QDateTime& d)
{
    return double(d.toMSecsSinceEpoch()) / 1000.0;
}

void FTProgressWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    startClock();
}

void FTProgressWnd::startClock()
{
    MyDate = qs::seams().now();
    StartTime = secondsOf(MyDate);
}

void FTProgressWnd::CancelBtn_Action()
{
    // An older download's window ends that download, not the newest one.
    if (const std::shared_ptr<VersionCheckingClass> socket = MySocket.lock()) VersionChecking::askToEnd(socket);
}

void FTProgressWnd::showOnce()
{
    if (isVisible()) return;
    show();
    // Without a window manager a window shown last lies on top: the modal
    // window that is up goes back over this one.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible()) modal->raise();
}

void FTProgressWnd::setProgress(qint64 received, qint64 total)
{
    if (total <= 0) {
        MyProgressBar->setRange(0, 0);
        return;
    }
    int shift = 0;
    while ((total >> shift) > INT_MAX) ++shift;
    MyProgressBar->setRange(0, int(total >> shift));
    MyProgressBar->setValue(int(std::clamp<qint64>(received, 0, total) >> shift));
}

void FTProgressWnd::keyPressEvent(QKeyEvent* e)
{
    // Escape presses Cancel while it shows; nothing else closes the window.
    if (e->key() == Qt::Key_Escape) {
        if (CancelBtn->isVisible() && CancelBtn->isEnabled()) CancelBtn->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FTProgressWnd::paintEvent(QPaintEvent* e)
{
    // Without a title bar the box needs an edge of its own.
    QWidget::paintEvent(e);
    QPainter g(this);
    g.setPen(palette().color(QPalette::Dark));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FTProgressWnd::closeEvent(QCloseEvent* e)
{
    // The window manager may offer to close even a box without a title bar;
    // only the program closes it, when its transfer ends.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
}
