// One step of dragging the instrument in the section view: the drag handler
// with the slider handlers and calculations it sets off, then both 220 × 220
// diagrams painted into images. Every step crosses into other whole feet, so
// each one recalculates.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "photometrics/calc.h"
#include "platform/folders.h"

using namespace Globals;

static void BM_DragStep(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    qs::folders::setResources(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../resources")));
    auto* w = new MainWnd;
    gMainWnd.set(w);
    gTypesTotal = 1;
    gTypeNameStr(1) = QStringLiteral("Bench Unit");
    gTypeBeam(1) = 26;
    gTypeField(1) = 50;
    gTypeFC(1) = 40000;
    w->InstrumentNameBtn->addRow(QStringLiteral("Bench Unit"));
    w->InstrumentNameBtn->setListIndex(0);
    w->TrimHeightEF->setText(QStringLiteral("20'"));
    w->FloorDistanceEF->setText(QStringLiteral("15'"));
    w->DesiredWidthEF->setText(QStringLiteral("8'"));
    w->DesiredHeightEF->setText(QStringLiteral("6'"));
    w->BeamAngleEF->setText(QStringLiteral("26\u00B0"));
    w->FieldAngleEF->setText(QStringLiteral("50\u00B0"));
    QS3::DoCalcs();

    QImage plan(220, 220, QImage::Format_RGB32);
    QImage section(220, 220, QImage::Format_RGB32);
    bool grabbed = w->SectionPict_MouseDown(166, 70);
    if (!grabbed) state.SkipWithError("the instrument was not grabbed");
    int step = 0;
    for (auto _ : state) {
        // Back and forth by two feet along the floor and in height.
        const int dx = (step % 2 == 0) ? -15 : 15;
        ++step;
        w->SectionPict_MouseDrag(166 + dx, 70 + dx);
        {
            QPainter g(&plan);
            w->PlanPict_Paint(g);
        }
        {
            QPainter g(&section);
            w->SectionPict_Paint(g);
        }
        benchmark::DoNotOptimize(plan.constBits());
        benchmark::DoNotOptimize(section.constBits());
    }
    delete w;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
