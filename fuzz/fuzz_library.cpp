// libFuzzer target: arbitrary bytes through the library reader and the merge.
#include <cstdio>
#include <cstdlib>
#include "libraryfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString why;
    if (!qsfuzz::runLibraryInput(data, size, &why)) {
        std::fprintf(stderr, "check failed: %s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
