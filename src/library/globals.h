#pragma once
// The shared data model: the instrument-type table as sixteen parallel
// arrays, the groups window's working rows, the group names, the settings and
// flags, and the references through which every part reaches the windows.
// Everything here lives on the user-interface thread.
#include <QString>
#include <QTimer>
#include <QVector>
#include "platform/folderitem.h"
#include "platform/types.h"
#include "platform/windowref.h"

class QWidget;
class MainWnd;
class AddWnd;
class AssistWnd;
class GroupsWnd;
class PrefsWnd;
class ReportErrorWnd;
class SplashWnd;

namespace Globals {

// Class codes (InstrumentClass).
enum InstrumentClass : Integer { kEllipsoidal = 0, kFresnel = 1, kPAR = 2, kFollowSpot = 3, kOther = 4 };
// The caption of class code c; throws OutOfBoundsException outside 0..4.
QString className(Integer c);
inline bool isValidClass(Integer c) { return c >= 0 && c <= 4; }

// Bit 7 of the view filter: also show the types in no group.
constexpr Integer kNoGroupBit = 7;
// The group view filter: 0 shows every type; otherwise a type shows when it
// is in one of the groups asked for, or in none when the no-group bit is set.
bool passesViewFilter(Integer typeGroups, Integer viewGroups);
// Flags (VBFlag): -1 true, 0 false.
constexpr Integer kTrue = -1;
constexpr Integer kFalse = 0;

extern Integer kMaxTypes;   // capacity of the table, 600 after start-up
extern Integer gTypesTotal; // number of types, 0..kMaxTypes

// The instrument-type table: stored fields, in file order.
extern QSArray<QString> gTypeNameStr;
extern QSArray<QString> gTypeOtherStr;
extern QSArray<Integer> gTypeClass;
extern QSArray<Integer> gTypeBeam;
extern QSArray<Integer> gTypeField;
extern QSArray<Integer> gTypeFC;
extern QSArray<Integer> gTypeZoomFlag;
extern QSArray<Integer> gTypeBeamWide;
extern QSArray<Integer> gTypeFieldWide;
extern QSArray<Integer> gTypeFCWide;
extern QSArray<Integer> gTypeGroup;
// Search-only fields.
extern QSArray<Integer> gTypeSuitable;
extern QSArray<Single> gTypeHowClose;
extern QSArray<Integer> gTypeHowBright;
extern QSArray<Integer> gZoomBeam;
extern QSArray<Integer> gZoomField;

// The groups window's working rows (0..600).
extern QSArray<QString> gNameStr;
extern QSArray<QString> gOtherStr;
extern QSArray<Integer> gGroup;
extern QSArray<Integer> gClass;
extern QSArray<Integer> gGroupSource;

// One instrument type: the eleven stored fields in file order, then the
// five search-only fields.
struct TypeRecord {
    QString name;
    QString other;
    Integer cls = 0;
    Integer beam = 0;
    Integer field = 0;
    Integer fc = 0;
    Integer zoom = 0;
    Integer beamWide = 0;
    Integer fieldWide = 0;
    Integer fcWide = 0;
    Integer group = 0;
    Integer suitable = 0;
    Single howClose = 0;
    Integer howBright = 0;
    Integer zoomBeam = 0;
    Integer zoomField = 0;
    bool operator==(const TypeRecord&) const = default;
};
// The type at index i of the table. Throws OutOfBoundsException outside the
// arrays.
TypeRecord readType(Integer i);
// Puts t at index i of the table, all sixteen fields. Throws
// OutOfBoundsException, touching nothing, when any array has no entry i.
void storeType(Integer i, const TypeRecord& t);
// Exchanges the types at indices a and b, all sixteen fields. Throws
// OutOfBoundsException, moving nothing, when any array lacks either index.
void exchangeTypes(Integer a, Integer b);

// The first index 1..gTypesTotal whose type is named name, letter case not
// counting (with last, the last such index), else -1. The table is re-sorted
// often, so a type is found again by its name.
Integer findType(const QString& name, bool last = false);

// Other shared state.
extern Integer gCurrentInst;
extern qs::FolderItem gDataFile;
extern qs::FolderItem gLastFileUsed;
extern bool gDirty;
// Changes whenever a library read from another file replaces the open one
// (never for a merge, an edit or a re-read of the open library's own file): a
// window that works on a type of the library it was opened for can tell that
// the type it holds by name is gone with it.
extern Integer gLibraryIdentity;
extern QSArray<QString> gGroupNameStr; // 0..6
extern Integer gUseBeamAngles;
extern Integer gPicky;
extern Integer gUseMetric;
extern Integer gViewGroups;
extern QSArray<Integer> gCurrentClass; // 0..4
extern Integer gZoomAmt;
extern Integer gConvertFieldsTo;
extern bool gIgnoreAction;
extern bool gInited;
extern bool gDontDrawNow;
extern bool gEditingInfo;
extern Integer gAddClass;
extern Integer gWhichAssist;
extern bool gKissOfDeath;
extern bool DoNotSaveSettingsOnQuit;
extern QString gEmailStr;
extern QString gPhoneStr;
extern QString gErrorInfoStr;
extern QString gStackList;
extern QString gUserNameStr;
extern QSArray<Integer> gSpecialCmd;   // 0..10
extern QTimer* gTim;                   // owned by the application object
extern QSArray<Integer> gKeyMap;       // 0..23
extern bool gShiftDown;   // the modifier state as QS5::CheckModKeys last sampled it
extern bool gCtrlDown;
extern bool gAltDown;
extern bool gOptionDown;
extern bool gCmdDown;
extern QVector<QString> gHelpList;
extern QVector<qs::FolderItem> gHelpSpecs;
extern qs::FolderItem gPrefFS;
extern qs::FolderItem gQSAppDataFolder;
extern QString gVerStr;

// Sets gIgnoreAction for its lifetime, so that controls filled by code run
// no change handler, and puts the previous value back on every way out.
class IgnoreActions {
public:
    IgnoreActions();
    ~IgnoreActions();
    IgnoreActions(const IgnoreActions&) = delete;
    IgnoreActions& operator=(const IgnoreActions&) = delete;

private:
    bool previous_;
};

// Window references: they do not keep the window alive and read none once it
// has closed.
extern qs::WindowRef<MainWnd> gMainWnd;
extern qs::WindowRef<AddWnd> gAddWnd;
extern qs::WindowRef<AssistWnd> gAssistWnd;
extern qs::WindowRef<GroupsWnd> gGroupsWnd;
extern qs::WindowRef<PrefsWnd> gPrefsWnd;
extern qs::WindowRef<ReportErrorWnd> gReportErrorWnd;
extern qs::WindowRef<SplashWnd> gSplashWnd;

// Puts every property back to its value before start-up (tests use it to
// start each case from a clean model).
void resetToInitialValues();

} // namespace Globals

namespace QS2 {
// Sets the upper bound of each of the sixteen instrument-type arrays to n.
void ResizeArrays(Integer n);
} // namespace QS2

namespace QS5 {
// Sets the window's unsaved-changes mark. Throws NilObjectException for none.
void SetWindowModified(QWidget* w, bool modified);
} // namespace QS5
