#pragma once
// The preferences file "Quellspan 5 Preferences.pref" in the user's
// preferences folder: one value a line, the meaning given by the position.
#include <QString>

namespace QS2 {

// Locates the file and reads it over the values in memory (start-up only).
void GetPrefsWin();
// Reads the file held in gPrefFS; does nothing when gPrefFS is none.
void GetPrefsMac();
// Writes every value into the file, replacing it (quit only).
void SavePrefs();

} // namespace QS2

namespace qs::shell {

QString prefsFileName();
// The values the preferences file may replace, set before it is read:
// tolerance 20, all groups shown, field angles, feet, the six group names.
void setPreferenceDefaults();
// True when the last reading of an existing file ended in an error (it could
// not be opened or read, or the reader failed): the user's file is then left
// as it is at quit instead of being replaced by the defaults.
bool prefsReadFailed();
// Forgets a failed reading (tests start each case clean).
void resetPrefsState();

} // namespace qs::shell
