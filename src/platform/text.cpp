/*
 * Rewrites texts in steps that build on each other: libraryText flattens line breaks first, drops
 * half characters next and cuts to length last.
 */
#include "platform/text.h"

namespace qs {

QString withLineFeeds(QString s)
{
    // The pair goes first; otherwise "a\r\nb" would come out with two line feeds.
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

QString cutToTextLength(QString s)
{
    if (s.size() > kMaxTextLength) {
        s.truncate(kMaxTextLength);
        if (s.back().isHighSurrogate()) s.chop(1);
    }
    return s;
}

QString libraryText(QString s)
{
    s = oneLine(std::move(s));
    // Compacts in place: out never passes i, so no unit is overwritten before it is read.
    qsizetype out = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            s[out++] = c;
            s[out++] = s.at(++i);
        } else if (!c.isSurrogate()) {
            s[out++] = c;
        }
    }
    s.truncate(out);
    return cutToTextLength(std::move(s));
}

} // namespace qs
