// The editor's OK adding a type to a library of 598: the store, the sort by
// class and name, the popup refill, the new type selected, shown and
// calculated, and both diagrams repainted.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <random>
#include "editor/addwnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/canvas.h"

using namespace Globals;

namespace {

// The fixed seed gives the same 598 types on each run, so timings compare. A field is its beam
// plus 5 to 24 degrees, so it stays the wider of the two: a beam of 39 gets a field of 44 to 63.
std::vector<TypeRecord> library598()
{
    std::mt19937 rng(11);
    std::vector<TypeRecord> types;
    for (int i = 1; i <= 598; ++i) {
        TypeRecord t;
        t.name = QStringLiteral("Type %1").arg(i);
        t.cls = Integer(rng() % 5);
        t.beam = 10 + Integer(rng() % 30);
        t.field = t.beam + 5 + Integer(rng() % 20);
        t.fc = 5000 + Integer(rng() % 95000);
        types.push_back(t);
    }
    return types;
}

void BM_EditorAddType(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    for (Integer k = 0; k <= 4; ++k) gCurrentClass(k) = -1;
    const std::vector<TypeRecord> types = library598();
    auto w = std::make_unique<MainWnd>();
    gMainWnd.set(w.get());
    {
        // The guard lives only for this block: the five boxes are ticked under it, and it is gone
        // before the window shows.
        IgnoreActions quiet;
        for (Integer k = 0; k <= 4; ++k) w->TypeBtn(k)->setChecked(true);
    }
    w->show();
    // Undoes the previous pass: the count returns to 598 and slot 599, where a type was added, is
    // blanked. Without it the second pass would end at 600 types and fail the check for 599. Slots
    // count from 1, the vector from 0.
    auto load = [&] {
        gTypesTotal = 598;
        for (Integer i = 1; i <= 598; ++i) storeType(i, types[size_t(i - 1)]);
        storeType(599, TypeRecord{});
    };
    load();
    w->Init();
    for (auto _ : state) {
        state.PauseTiming();
        load();
        w->DoShowAll();
        w->_NewInstrumentItem_Action();
        AddWnd* e = gAddWnd.get();
        e->TypeBtn(1)->click();
        e->InstrumentNameEF->setText(QStringLiteral("Fresnel 6in 750W"));
        e->CandleEF->setText(QStringLiteral("92500"));
        e->AddFieldDegsEF->setText(QStringLiteral("16"));
        e->ZoomBtn->click();
        e->CandleWideEF->setText(QStringLiteral("8800"));
        e->AddWFieldDegsEF->setText(QStringLiteral("70"));
        // Events left over from opening and filling the editor are handled while the clock is
        // stopped, so they are not charged to OK.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        e->OKBtn_Action();
        // repaint() paints before it returns; update() would leave the painting to a later event,
        // outside the timed stretch.
        w->PlanPict->repaint();
        w->SectionPict->repaint();
        state.PauseTiming();
        if (gTypesTotal != 599 || w->InstrumentNameBtn->text() != QStringLiteral("Fresnel 6in 750W")) {
            state.SkipWithError("the new type is not stored and shown");
            break;
        }
        // Deletions put off with deleteLater outside an event loop are not carried out by
        // processEvents, so they are sent by type, untimed, before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    gMainWnd.clear();
}
BENCHMARK(BM_EditorAddType)->Unit(benchmark::kMillisecond);

} // namespace
