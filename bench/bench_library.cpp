// Library files at full size: reading a 600-type library (open), saving it
// (the whole file through Save, commit included), and merging a 600-type
// library into a 300-type one (300 of its types already there, 300 new).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "mainwindow/mainwnd.h"
#include "platform/seams.h"

using namespace Globals;

namespace {

QTemporaryDir* folder() { static QTemporaryDir d; return &d; }

// Types of realistic length, named "<prefix> <i>".
void fillTable(Integer n, const QString& prefix)
{
    gTypesTotal = 0;
    for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = QStringLiteral("Group %1").arg(g);
    for (Integer i = 1; i <= n; ++i) {
        const bool zoom = i % 3 == 0;
        storeType(i, {QStringLiteral("%1 %2 Ellipsoidal 575W").arg(prefix).arg(i),
                      QStringLiteral("575 W HPL-class lamp. Beam angle estimated (0.7 x field)."), i % 5,
                      10 + i % 40, 20 + i % 50, 1000 * i + 7, zoom ? -1 : 0, zoom ? 30 + i % 20 : 0,
                      zoom ? 50 + i % 20 : 0, zoom ? 500 * i : 0, (i % 64) * 2});
    }
    gTypesTotal = n;
}

// Writes the table with Save to a file of the given name and returns it.
qs::FolderItem saved(const QString& name)
{
    gDataFile = qs::FolderItem(QDir(folder()->path()).filePath(name));
    QS1::SaveFile();
    return gDataFile;
}

void quietSeams()
{
    qs::seams().messageBox = [](const qs::MessageSpec&) { return qs::MessageButton::Action; };
    // Save asks for a file that does not exist yet: the one it suggests,
    // in the benchmark's folder.
    qs::seams().saveFile = [](const qs::FileDialogSpec& f) {
        return QDir(folder()->path()).filePath(QFileInfo(f.directory).fileName());
    };
}

void setUp()
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    quietSeams();
}

} // namespace

static void BM_Read600(benchmark::State& state)
{
    setUp();
    MainWnd w;
    gMainWnd.set(&w);
    fillTable(600, QStringLiteral("Type"));
    const qs::FolderItem f = saved(QStringLiteral("Read 600.qs5"));
    for (auto _ : state) {
        if (!QS1::FNGetQSLibrary(f)) state.SkipWithError("not read");
    }
    gMainWnd.clear();
}
BENCHMARK(BM_Read600)->Unit(benchmark::kMillisecond);

static void BM_Save600(benchmark::State& state)
{
    setUp();
    MainWnd w;
    gMainWnd.set(&w);
    fillTable(600, QStringLiteral("Type"));
    saved(QStringLiteral("Save 600.qs5"));
    for (auto _ : state) {
        gDirty = true;
        QS1::SaveFile();
        if (gDirty) state.SkipWithError("not saved");
    }
    gMainWnd.clear();
}
BENCHMARK(BM_Save600)->Unit(benchmark::kMillisecond);

static void BM_Merge600Into300(benchmark::State& state)
{
    setUp();
    MainWnd w;
    gMainWnd.set(&w);
    // The file holds types 1..600; the open library types 1..300, so half
    // the records overwrite a type and half are appended.
    fillTable(600, QStringLiteral("Type"));
    const qs::FolderItem f = saved(QStringLiteral("Merge 600.qs5"));
    for (auto _ : state) {
        state.PauseTiming();
        fillTable(300, QStringLiteral("Type"));
        gDirty = false;
        state.ResumeTiming();
        QS1::MergeFile(f);
        if (gTypesTotal != 600) state.SkipWithError("merge did not fill the table");
    }
    gMainWnd.clear();
}
BENCHMARK(BM_Merge600Into300)->Unit(benchmark::kMillisecond);
