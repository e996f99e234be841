// The menu refresh that runs before every menu opens and every shortcut acts
// (enabling, the Groups menu, the help folder read again), and a Groups menu
// filter change over a 600-type library (refill, first type shown and
// calculated).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "shell/menubar.h"

using namespace Globals;

namespace {

void fillLibrary()
{
    gTypesTotal = 600;
    for (Integer i = 1; i <= 600; ++i) {
        gTypeNameStr(i) = QStringLiteral("Type %1").arg(i, 3, 10, QLatin1Char('0'));
        gTypeClass(i) = i % 5;
        gTypeBeam(i) = 10 + i % 30;
        gTypeField(i) = 20 + i % 30;
        gTypeFC(i) = 1000 + i;
        gTypeGroup(i) = (i % 64) << 1;
    }
}

void prepare(MainWnd& w)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    gMainWnd.set(&w);
    gIgnoreAction = true;
    for (Integer k = 0; k <= 4; ++k) w.TypeBtn(k)->setChecked(true);
    gIgnoreAction = false;
    fillLibrary();
    w.Init();
}

void BM_MenuRefresh(benchmark::State& state)
{
    MainWnd w;
    prepare(w);
    auto* bar = qobject_cast<mnuWorkspace*>(w.menuWidget());
    for (auto _ : state) bar->refresh();
    if (gHelpList.isEmpty()) state.SkipWithError("no help documents found");
}
BENCHMARK(BM_MenuRefresh)->Unit(benchmark::kMicrosecond);

void BM_GroupItemOn600Types(benchmark::State& state)
{
    MainWnd w;
    prepare(w);
    for (auto _ : state) w._GroupItem_Action(1);
}
BENCHMARK(BM_GroupItemOn600Types)->Unit(benchmark::kMillisecond);

} // namespace
