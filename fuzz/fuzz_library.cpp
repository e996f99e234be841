// libFuzzer target: arbitrary bytes through the library reader and the merge,
// and what was read through the main window's calculation and zoom slider.
#include <cstdio>
#include <cstdlib>
#include "libraryfuzz.h"
#include <QApplication>

// A widget application, headless, for the window the read types are shown in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString why;
    if (!qsfuzz::runLibraryInput(data, size, &why)) {
        std::fprintf(stderr, "check failed: %s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
