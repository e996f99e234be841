// Start-up from the application object to the main window on screen, against
// an empty Qt window, in the same run. Every sample runs in a child process
// of its own so that its peak memory is its own; the splash wait is skipped
// through the clock seam. Run it under a display or QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "platform/seams.h"
#include "shell/app.h"

namespace {

struct Sample {
    double ms = -1;
    double peakMiB = -1;
};

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;   // KiB on Linux
}

void waitExposed(QWidget* w)
{
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs body in a child process; body returns the milliseconds it measured.
Sample inChild(const std::function<double()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Sample s;
        s.ms = body();
        s.peakMiB = peakMiB();
        (void)!write(fds[1], &s, sizeof s);
        _exit(0);
    }
    close(fds[1]);
    Sample s;
    if (read(fds[0], &s, sizeof s) != ssize_t(sizeof s)) s = {};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return s;
}

double emptyWindow()
{
    QElapsedTimer t;
    t.start();
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget w;
    w.resize(940, 545);
    w.show();
    waitExposed(&w);
    return double(t.nsecsElapsed()) / 1e6;
}

QString shippedResources()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../resources"));
}

double quellspan(const QString& home)
{
    QElapsedTimer t;
    t.start();
    int argc = 1;
    char name[] = "Quellspan";
    char* argv[] = {name, nullptr};
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    QApplication::setQuitOnLastWindowClosed(false);
    qs::folders::setApplicationData(home + "/.local/share");
    qs::folders::setPreferences(home + "/.config");
    qs::folders::setDocuments(home + "/Documents");
    qs::folders::setResources(shippedResources());
    // Each reading of the clock is 4 s later, and posts an event so that the
    // splash's wait for events returns at once.
    static qint64 clock = 0;
    qs::seams().ticksMs = [] {
        QTimer::singleShot(0, [] {});
        return clock += 4000;
    };
    app.Event_Open();
    MainWnd* w = Globals::gMainWnd.get();
    if (!w || !w->isVisible()) return -1;
    waitExposed(w);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    app.Event_Close();
    return ms;
}

void BM_StartupVsEmptyWindow(benchmark::State& state)
{
    QTemporaryDir home;
    // A first run installs the library folder; the samples are later runs,
    // which reopen the library used last.
    inChild([&] { return quellspan(home.path()); });
    double emptyMs = 0, startMs = 0, emptyMiB = 0, startMiB = 0;
    int n = 0;
    for (auto _ : state) {
        const Sample e = inChild(emptyWindow);
        const Sample q = inChild([&] { return quellspan(home.path()); });
        if (e.ms < 0 || q.ms < 0) {
            state.SkipWithError("a child failed");
            break;
        }
        state.SetIterationTime(q.ms / 1000.0);
        emptyMs += e.ms; startMs += q.ms; emptyMiB += e.peakMiB; startMiB += q.peakMiB;
        ++n;
    }
    if (n == 0) return;
    state.counters["empty_ms"] = emptyMs / n;
    state.counters["startup_ms"] = startMs / n;
    state.counters["time_ratio"] = startMs / emptyMs;
    state.counters["empty_peak_MiB"] = emptyMiB / n;
    state.counters["startup_peak_MiB"] = startMiB / n;
    state.counters["extra_peak_MiB"] = (startMiB - emptyMiB) / n;
}
BENCHMARK(BM_StartupVsEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
