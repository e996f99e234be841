// libFuzzer target: arbitrary bytes as the update server's reply to the
// request for the update list.
#include <cstdio>
#include <cstdlib>
#include "updatelistfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString why;
    if (!qsfuzz::runUpdateListInput(data, size, &why)) {
        std::fprintf(stderr, "check failed: %s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
