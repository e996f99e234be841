#pragma once
// The update feature's module state: the settings that outlive a run (the
// preferences file keeps them), the one-shot report flag, and the entries and
// messages of the last update list read.
#include <QDate>
#include <QString>
#include "platform/types.h"
#include "updates/updaterecords.h"

namespace VersionChecking {

// The date of the last update list read completely, written yyyymmdd
// (20261222) so that the due test survives the turn of the year; -1 after
// Check Now. A value from 1 to 366 is a day of the current year (the initial
// value 1, and the form older preferences files hold).
extern Integer gLastUpdateCheckDate;
extern Integer gUpdateFrequency;       // 0 never, 1 daily, 2 weekly, 3 monthly
extern bool gShowAllUpdateResults;     // the next check is forced and also reports "up to date"
extern QSArray<QString> gMessageStamps; // stamps of the server messages already shown

extern QSArray<UpdateObj> gUpdatesAvail;   // entries of the last list that suit this program
extern QSArray<MessageObj> gMessagesAvail; // messages of the last list, until shown

// Puts the state back to its values before start-up (1, 2, False, all empty).
void resetToInitialValues();

// d as gLastUpdateCheckDate holds it.
Integer checkDateValue(QDate d);
// The date a stored value names: a day number 1 to 366 is that day of
// today's year (366 in a common year is its last day), yyyymmdd that date;
// anything else (-1 after Check Now, 0, a damaged value) names none.
QDate checkDateOf(Integer stored, QDate today);
// A value read from the preferences file: a day number from an older file
// becomes that day of the current year; other values stay as read.
Integer checkDateFromPreferences(Integer stored, QDate today);
// The frequency test: daily, weekly or monthly since the stored date (no
// stored date, or one after today, counts as long ago), or forced by
// gShowAllUpdateResults.
bool FNCheckDue(QDate today);

} // namespace VersionChecking
