/*
 * Captures raw return addresses when a failure is constructed.
 */
#include "platform/failures.h"
#include <execinfo.h>

std::vector<void*> captureStack(int skip, int maxFrames)
{
    // The skipped frames get slots too: 2 + 64 makes 66, leaving up to 64.
    std::vector<void*> buf(static_cast<size_t>(maxFrames + skip));
    int n = backtrace(buf.data(), static_cast<int>(buf.size()));
    if (n <= skip) return {};
    return std::vector<void*>(buf.begin() + skip, buf.begin() + n);
}

RuntimeException::RuntimeException(QString message)
    : message_(std::move(message)), what_(message_.toStdString()), frames_(captureStack(2))
{
}
