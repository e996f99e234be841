// Priming the main window for a 600-type library: sort by class and name,
// fill the popup, select and show the first type, calculate, paint both
// diagrams.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <random>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"

using namespace Globals;

namespace {

// Overwrites all 600 slots; the same seed gives the same table.
void fillLibrary(unsigned seed)
{
    std::mt19937 rng(seed);
    gTypesTotal = 600;
    for (Integer i = 1; i <= 600; ++i) {
        TypeRecord t;
        t.name = QStringLiteral("Type %1").arg(rng() % 100000);
        t.other = QStringLiteral("575W, lens %1").arg(i);
        t.cls = Integer(rng() % 5);
        t.beam = 5 + Integer(rng() % 40);
        t.field = t.beam + 5 + Integer(rng() % 20);
        t.fc = 1000 + Integer(rng() % 100000);
        const bool zoom = rng() % 3 == 0;
        t.zoom = zoom ? -1 : 0;
        t.beamWide = zoom ? t.beam + 15 : 0;
        // The wide field is beam + 30 while the narrow one is at most beam + 24, so a zoom type's
        // range never inverts: beam 20 gives a field of 25 to 44 and a wide field of 50.
        t.fieldWide = zoom ? t.beam + 30 : 0;
        t.fcWide = zoom ? 500 : 0;
        // Clears bit 0, so masks are even, from 0 to 126: a draw of 77 becomes 76.
        t.group = Integer(rng() % 128) & ~Integer(1);
        storeType(i, t);
    }
}

void BM_MainWndInit(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    gZoomAmt = 50;
    gPicky = 20;
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    MainWnd w;
    gMainWnd.set(&w);
    // The boxes are ticked with the flag up, and it is lowered again before Init is timed.
    gIgnoreAction = true;
    for (Integer k = 0; k <= 4; ++k) w.TypeBtn(k)->setChecked(true);
    gIgnoreAction = false;
    QImage plan(w.PlanPict->size(), QImage::Format_ARGB32_Premultiplied);
    QImage section(w.SectionPict->size(), QImage::Format_ARGB32_Premultiplied);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // A new seed each pass brings an unsorted table; otherwise later passes would sort what
        // the first had already put in order.
        fillLibrary(seed++);
        gInited = false;
        state.ResumeTiming();
        w.Init();
        // render() draws into the image directly, so the window need not be shown.
        w.PlanPict->render(&plan);
        w.SectionPict->render(&section);
    }
    if (w.InstrumentNameBtn->listCount() != 600) state.SkipWithError("the popup does not list the library");
}
BENCHMARK(BM_MainWndInit)->Unit(benchmark::kMillisecond);

} // namespace
