// Groups > Edit... on a 600-type library, as every first use of it after OK
// runs (a new window: its creation, the copy into the working rows, the sort,
// the grid filled, the window shown and painted the first time) and on a
// window still open (the refill and the repaint); one tick click (the press
// and release, the toggle and the repaint of its cell); and OK (the commit
// and the close).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include "groups/groupsdata.h"
#include "groups/groupswnd.h"
#include "groups/tvlistbox.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"

using namespace Globals;

namespace {

// Names in an order the sort has to undo, every class, every group pattern.
void fillLibrary()
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    gTypesTotal = 600;
    for (Integer i = 1; i <= 600; ++i) {
        gTypeNameStr(i) = QStringLiteral("Type %1").arg((i * 7919) % 600, 3, 10, QLatin1Char('0'));
        gTypeOtherStr(i) = QStringLiteral("Other information of type %1").arg(i);
        gTypeClass(i) = i % 5;
        gTypeGroup(i) = (i % 64) << 1;
    }
    for (int k = 1; k <= 6; ++k) gGroupNameStr(k) = QStringLiteral("Group %1").arg(k);
}

// The main window over the library, as the Groups command needs it.
struct Library600 {
    Library600()
    {
        fillLibrary();
        gMainWnd.set(&main);
    }
    GroupsWnd* open()
    {
        main._GroupsEditItem_Action();
        return gGroupsWnd.get();
    }
    MainWnd main;
};

void click(QWidget* viewport, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void BM_NewGroupsWindowOn600Types(benchmark::State& state)
{
    Library600 lib;
    for (auto _ : state) {
        GroupsWnd* w = lib.open();
        w->repaint();
        // What the window has still waiting for its first showing (the grid's
        // delayed layout among it) runs too.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->GroupListbox->ListCount());
        state.PauseTiming();
        delete w;
        gGroupsWnd.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewGroupsWindowOn600Types)->Unit(benchmark::kMillisecond);

void BM_GroupsEditOn600Types(benchmark::State& state)
{
    Library600 lib;
    for (auto _ : state) {
        GroupsWnd* w = lib.open();
        // The window painted again as it is shown.
        w->repaint();
        w->GroupListbox->viewport()->repaint();
        benchmark::DoNotOptimize(w->GroupListbox->ListCount());
    }
    if (GroupsWnd* w = gGroupsWnd.get()) delete w;
}
BENCHMARK(BM_GroupsEditOn600Types)->Unit(benchmark::kMillisecond);

void BM_TickClick(benchmark::State& state)
{
    Library600 lib;
    GroupsWnd* w = lib.open();
    TVListBox* grid = w->GroupListbox;
    grid->viewport()->repaint();
    const QRect cell = grid->visualRect(grid->model()->index(3, 4));
    for (auto _ : state) {
        click(grid->viewport(), cell.center());
        grid->viewport()->repaint(cell);
    }
    delete w;
}
BENCHMARK(BM_TickClick)->Unit(benchmark::kMicrosecond);

void BM_GroupsOK(benchmark::State& state)
{
    Library600 lib;
    for (auto _ : state) {
        state.PauseTiming();
        for (Integer i = 1; i <= 600; ++i) gTypeGroup(i) = (i % 64) << 1;
        GroupsWnd* w = lib.open();
        // Every row changes, so every mask is written.
        for (Integer r = 0; r < w->GroupListbox->ListCount(); ++r) w->ToggleTick(r, 2 + r % 6);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->GroupsOKBtn->click();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupsOK)->Unit(benchmark::kMillisecond);

} // namespace
