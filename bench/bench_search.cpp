// Find Best Match over a full 600-type table of which a third is suitable:
// the walk, the brightest-first sort, the popup refill and the first type
// shown; and the walk and sort alone.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <random>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "mainwindow/search.h"

using namespace Globals;

namespace {

// The sixteen arrays as filled, so every run starts from the same order.
struct Snapshot {
    QSArray<QString> name, other;
    QSArray<Integer> cls, beam, field, fc, zoom, beamWide, fieldWide, fcWide, group, suitable, bright, zb, zf;
    QSArray<Single> close;
    void take()
    {
        name = gTypeNameStr; other = gTypeOtherStr; cls = gTypeClass; beam = gTypeBeam; field = gTypeField;
        fc = gTypeFC; zoom = gTypeZoomFlag; beamWide = gTypeBeamWide; fieldWide = gTypeFieldWide;
        fcWide = gTypeFCWide; group = gTypeGroup; suitable = gTypeSuitable; close = gTypeHowClose;
        bright = gTypeHowBright; zb = gZoomBeam; zf = gZoomField;
    }
    void restore() const
    {
        gTypeNameStr = name; gTypeOtherStr = other; gTypeClass = cls; gTypeBeam = beam; gTypeField = field;
        gTypeFC = fc; gTypeZoomFlag = zoom; gTypeBeamWide = beamWide; gTypeFieldWide = fieldWide;
        gTypeFCWide = fcWide; gTypeGroup = group; gTypeSuitable = suitable; gTypeHowClose = close;
        gTypeHowBright = bright; gZoomBeam = zb; gZoomField = zf;
    }
};

// 600 types; with the example geometry (wanted angle 18.6 degrees, tolerance
// 20 percent) every third one fits, a quarter of those by its zoom range.
Snapshot fillLibrary()
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    gUseBeamAngles = -1;
    gPicky = 20;
    for (Integer k = 0; k <= 4; ++k) gCurrentClass(k) = -1;
    std::mt19937 rng(7);
    gTypesTotal = 600;
    for (Integer i = 1; i <= 600; ++i) {
        gTypeNameStr(i) = QStringLiteral("Type %1").arg(i);
        gTypeClass(i) = Integer(rng() % 5);
        gTypeFC(i) = 5000 + Integer(rng() % 95000);
        const bool fits = i % 3 == 0;
        if (fits && i % 4 == 0) {
            gTypeZoomFlag(i) = -1;
            gTypeBeam(i) = 10 + Integer(rng() % 5);
            gTypeBeamWide(i) = 25 + Integer(rng() % 20);
            gTypeField(i) = gTypeBeam(i) + 10;
            gTypeFieldWide(i) = gTypeBeamWide(i) + 15;
            gTypeFCWide(i) = gTypeFC(i) / 4;
        } else {
            gTypeBeam(i) = fits ? 15 + Integer(rng() % 8) : 30 + Integer(rng() % 40);
            gTypeField(i) = gTypeBeam(i) + 5 + Integer(rng() % 20);
        }
    }
    Snapshot s;
    s.take();
    return s;
}

void BM_FindBestMatch(benchmark::State& state)
{
    const Snapshot s = fillLibrary();
    auto w = std::make_unique<MainWnd>();
    gMainWnd.set(w.get());
    w->TrimHeightEF->setText(QStringLiteral("20"));
    w->FloorDistanceEF->setText(QStringLiteral("20"));
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        w->DesiredHeightEF->clear();
        w->DesiredWidthEF->clear();
        state.ResumeTiming();
        w->FindBtn_Action();
    }
    if (w->InstrumentNameBtn->listCount() != 200 || gCurrentInst < 1)
        state.SkipWithError("expected 200 suitable types, the first one shown");
    gMainWnd.clear();
}
BENCHMARK(BM_FindBestMatch)->Unit(benchmark::kMillisecond);

void BM_WalkAndSort(benchmark::State& state)
{
    const Snapshot s = fillLibrary();
    const Search::Query q = Search::queryFromGeometry({20, 20, 6, 8}, gPicky, true);
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
        Search::clearResults();
        benchmark::DoNotOptimize(Search::markSuitable(q, gViewGroups, gCurrentClass));
    }
}
BENCHMARK(BM_WalkAndSort)->Unit(benchmark::kMillisecond);

} // namespace
