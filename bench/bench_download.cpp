// A 256 MiB update file downloaded over loopback through the program's own
// download path (the command that starts a download, the update socket, the
// file sink with its final rename, the progress window), against curl
// fetching the same address from the same server in the same run.
//
// The server runs in a child process, so that its buffers do not count
// towards this process's memory: the program's peak memory (VmHWM, reset
// before each download) must grow by less than 32 MiB, since the file is
// streamed to disk, and its time must stay within 1.5 times curl's.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include "platform/folders.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/updatecheck.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kFileBytes = 256LL * 1024 * 1024;
constexpr const char* kPath = "/downloads/Quellspan-64.1-Setup.run";

QString gServed;        // the served file
QString gDesktop;       // where the program saves
QString gCurlOut;       // where curl saves
int gPort = 0;
std::vector<double> gProgramSeconds, gCurlSeconds, gGrowthMiB;

// A plain HTTP/1.1 server for one file: every request gets it whole with its
// Content-Length, sent by the kernel from the page cache.
[[noreturn]] void serve(int listener, const char* file)
{
    for (;;) {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) continue;
        char buf[4096];
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, size_t(n));
        }
        const int fd = ::open(file, O_RDONLY);
        struct stat st {};
        ::fstat(fd, &st);
        char reply[256];
        const int len = std::snprintf(reply, sizeof reply,
                                      "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                      "Content-Length: %lld\r\nConnection: close\r\n\r\n",
                                      (long long)st.st_size);
        (void)!::write(c, reply, size_t(len));
        off_t off = 0;
        while (off < st.st_size)
            if (::sendfile(c, fd, &off, size_t(st.st_size - off)) <= 0) break;
        ::close(fd);
        ::shutdown(c, SHUT_WR);
        while (::read(c, buf, sizeof buf) > 0) {
        }
        ::close(c);
    }
}

qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Sets the peak back to the present size, so that VmHWM tells the peak of
// what follows.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void BM_ProgramDownload(benchmark::State& state)
{
    using namespace VersionChecking;
    for (auto _ : state) {
        QFile::remove(gDesktop + "/Quellspan-64.1-Setup.run");
        UpdateObj e;
        e.Title = QStringLiteral("Quellspan 64.1");
        e.WebFolder = QStringLiteral("downloads");
        e.WebFilename = QStringLiteral("Quellspan-64.1-Setup.run");
        gUpdatesAvail.redim(-1);
        gUpdatesAvail.append(e);
        const qint64 before = statusKiB("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        DownloadUpdate();
        while (gDownCheckClass && gDownCheckClass->isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        const double growth = double(statusKiB("VmHWM:") - before) / 1024.0;
        state.SetIterationTime(seconds);
        if (QFileInfo(gDesktop + "/Quellspan-64.1-Setup.run").size() != kFileBytes) {
            state.SkipWithError("the program's download is incomplete");
            return;
        }
        gProgramSeconds.push_back(seconds);
        gGrowthMiB.push_back(growth);
        QCoreApplication::processEvents();
    }
    if (!gGrowthMiB.empty()) state.counters["peak_growth_MiB"] = *std::max_element(gGrowthMiB.begin(), gGrowthMiB.end());
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CurlDownload(benchmark::State& state)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(gPort).arg(QLatin1String(kPath));
    for (auto _ : state) {
        QFile::remove(gCurlOut);
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(QStringLiteral("curl"), {"-s", "-f", "-o", gCurlOut, url});
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (rc != 0 || QFileInfo(gCurlOut).size() != kFileBytes) {
            state.SkipWithError("curl failed (is it installed? scripts/deps installs it)");
            return;
        }
        gCurlSeconds.push_back(seconds);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

// Alternating runs: curl, the program, curl, the program...
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ProgramDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    gServed = dir.filePath(QStringLiteral("served.bin"));
    gDesktop = dir.filePath(QStringLiteral("Desktop"));
    gCurlOut = dir.filePath(QStringLiteral("curl.bin"));
    {
        QFile f(gServed);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 i = 0; i < kFileBytes / block.size(); ++i) {
            for (int k = 0; k < block.size(); k += 4096) block[k] = char(i + k);
            f.write(block);
        }
    }

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t al = sizeof a;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 8) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &al) != 0)
        return 1;
    gPort = ntohs(a.sin_port);
    const QByteArray served = QFile::encodeName(gServed);
    const pid_t server = ::fork();
    if (server == 0) serve(listener, served.constData());
    ::close(listener);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The headless platform's notes on the progress window and the box that
    // tells where the file went would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtFatalMsg || type == QtCriticalMsg) std::fprintf(stderr, "%s\n", qPrintable(m));
    });
    int rc = 0;
    {
        QApplication app(argc, argv);
        VersionChecking::setServerRootForTests(QStringLiteral("http://127.0.0.1:%1").arg(gPort));
        qs::folders::setDesktop(gDesktop);
        VersionChecking::installUpdateActions();
        VersionChecking::installDownloadActions();

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        const double program = median(gProgramSeconds), curl = median(gCurlSeconds);
        const double growth = gGrowthMiB.empty() ? 0 : *std::max_element(gGrowthMiB.begin(), gGrowthMiB.end());
        if (program > 0 && curl > 0) {
            std::printf("\n256 MiB over loopback: program %.3f s, curl %.3f s, ratio %.2f (target at most 1.50)\n",
                        program, curl, program / curl);
            std::printf("peak memory growth during the download: %.1f MiB (target under 32)\n", growth);
            if (program / curl > 1.5 || growth >= 32) rc = 2;
        }
        VersionChecking::gDownCheckClass.reset();
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return rc;
}
