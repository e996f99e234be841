// The main() of the benchmarks that need the application object: headless
// unless a platform is asked for, with the resources the build copies beside
// the program, one folder up from the benchmarks.
#include <benchmark/benchmark.h>
#include <QApplication>
#include "platform/folders.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qs::folders::setResources(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
