/*
 * Holds the update state and turns the stored check date into a yes or no on whether a check is
 * due.
 */
#include "updates/updatesettings.h"

namespace VersionChecking {

Integer gLastUpdateCheckDate = 1;
Integer gUpdateFrequency = 2;
bool gShowAllUpdateResults = false;
QSArray<QString> gMessageStamps(-1);
QSArray<UpdateObj> gUpdatesAvail(-1);
QSArray<MessageObj> gMessagesAvail(-1);

void resetToInitialValues()
{
    gLastUpdateCheckDate = 1;
    gUpdateFrequency = 2;
    gShowAllUpdateResults = false;
    gMessageStamps.redim(-1);
    gUpdatesAvail.redim(-1);
    gMessagesAvail.redim(-1);
}

Integer checkDateValue(QDate d)
{
    if (!d.isValid()) return -1;
    // 22 December 2026 gives 20260000 + 1200 + 22 = 20261222, so later dates are larger numbers.
    return Integer(d.year()) * 10000 + d.month() * 100 + d.day();
}

QDate checkDateOf(Integer stored, QDate today)
{
    if (stored >= 1 && stored <= 366) {
        const QDate first(today.year(), 1, 1);
        // In 2026 a stored 366 is cut to 365, and 364 days after 1 January is 31 December.
        return first.addDays(std::min<Integer>(stored, first.daysInYear()) - 1);
    }
    if (stored < 10000101 || stored > 99991231) return {};
    // An impossible date such as 20260231 gives an invalid QDate, which FNCheckDue counts as long
    // ago.
    return QDate(int(stored / 10000), int(stored / 100 % 100), int(stored % 100));
}

Integer checkDateFromPreferences(Integer stored, QDate today)
{
    if (stored >= 1 && stored <= 366) return checkDateValue(checkDateOf(stored, today));
    return stored;
}

bool FNCheckDue(QDate today)
{
    const QDate last = checkDateOf(gLastUpdateCheckDate, today);
    // A date after today was taken while the clock was ahead: waiting for it
    // would stop the checks until then, so it counts as long ago.
    const auto since = [&](int days) { return !last.isValid() || last > today || last < today.addDays(-days); };
    if (gUpdateFrequency == 1 && since(0)) return true;
    // The comparison is strict: a list read on the 1st is due again on the 9th, not the 8th.
    if (gUpdateFrequency == 2 && since(7)) return true;
    if (gUpdateFrequency == 3 && since(30)) return true;
    return gShowAllUpdateResults;
}

} // namespace VersionChecking
