/*
 * Keeps one version record, built with its defaults on first use and replaced whole.
 */
#include "shell/appversion.h"

namespace qs {

namespace {
VersionData& current()
{
    static VersionData v;
    return v;
}
} // namespace

const VersionData& appVersion() { return current(); }
void setAppVersion(const VersionData& v) { current() = v; }

} // namespace qs
