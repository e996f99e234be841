#include "platform/text.h"

namespace qs {

QString withLineFeeds(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString oneLine(QString s)
{
    s = withLineFeeds(std::move(s));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace qs
