#pragma once
// The application's version data. The application object sets them once at
// start-up; until then they hold the same values, so code that runs without
// the application object (tests, the bug report) reads the right version.
#include <QString>
#include "platform/types.h"

namespace qs {

struct VersionData {
    Integer MajorVersion = 64;
    Integer MinorVersion = 0;
    Integer BugVersion = 0;
    Integer NonReleaseVersion = 101;   // the build number
    Integer StageCode = 3;             // 3 final release, 2 beta
    QString ShortVersion = QStringLiteral("64.0.0.101");
    QString LongVersion = QStringLiteral("64.0.0.101");
    QString PackageInfo;
};

const VersionData& appVersion();
void setAppVersion(const VersionData& v);

} // namespace qs
