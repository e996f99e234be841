#include "library/globals.h"
#include <algorithm>
#include <utility>

namespace Globals {

Integer kMaxTypes = 600;
Integer gTypesTotal = 0;

QSArray<QString> gTypeNameStr;
QSArray<QString> gTypeOtherStr;
QSArray<Integer> gTypeClass;
QSArray<Integer> gTypeBeam;
QSArray<Integer> gTypeField;
QSArray<Integer> gTypeFC;
QSArray<Integer> gTypeZoomFlag;
QSArray<Integer> gTypeBeamWide;
QSArray<Integer> gTypeFieldWide;
QSArray<Integer> gTypeFCWide;
QSArray<Integer> gTypeGroup;
QSArray<Integer> gTypeSuitable;
QSArray<Single> gTypeHowClose;
QSArray<Integer> gTypeHowBright;
QSArray<Integer> gZoomBeam;
QSArray<Integer> gZoomField;

// The argument is an upper bound, not a size: 600 gives rows 0 to 600, 601 in all.
QSArray<QString> gNameStr(600);
QSArray<QString> gOtherStr(600);
QSArray<Integer> gGroup(600);
QSArray<Integer> gClass(600);
QSArray<Integer> gGroupSource(600);

Integer gCurrentInst = 0;
qs::FolderItem gDataFile;
qs::FolderItem gLastFileUsed;
bool gDirty = false;
Integer gLibraryIdentity = 0;
QSArray<QString> gGroupNameStr(6);
Integer gUseBeamAngles = 0;
Integer gPicky = 0;
Integer gUseMetric = 0;
Integer gViewGroups = 0;
QSArray<Integer> gCurrentClass(4);
Integer gZoomAmt = 0;
Integer gConvertFieldsTo = 0;
bool gIgnoreAction = false;
bool gInited = false;
bool gDontDrawNow = false;
bool gEditingInfo = false;
Integer gAddClass = 0;
Integer gWhichAssist = 0;
bool gKissOfDeath = false;
bool DoNotSaveSettingsOnQuit = false;
QString gEmailStr;
QString gPhoneStr;
QString gErrorInfoStr;
QString gStackList;
QString gUserNameStr;
QSArray<Integer> gSpecialCmd(10);
QTimer* gTim = nullptr;
QSArray<Integer> gKeyMap(23);
bool gShiftDown = false;
bool gCtrlDown = false;
bool gAltDown = false;
bool gOptionDown = false;
bool gCmdDown = false;
QVector<QString> gHelpList;
QVector<qs::FolderItem> gHelpSpecs;
qs::FolderItem gPrefFS;
qs::FolderItem gQSAppDataFolder;
QString gVerStr;

qs::WindowRef<MainWnd> gMainWnd;
qs::WindowRef<AddWnd> gAddWnd;
qs::WindowRef<AssistWnd> gAssistWnd;
qs::WindowRef<GroupsWnd> gGroupsWnd;
qs::WindowRef<PrefsWnd> gPrefsWnd;
qs::WindowRef<ReportErrorWnd> gReportErrorWnd;
qs::WindowRef<SplashWnd> gSplashWnd;

QString className(Integer c)
{
    static const char* const names[] = {"Ellipsoidal", "Fresnel", "PAR", "Follow Spot", "Other"};
    // The plain array below has no bounds test of its own. A further class needs a caption there
    // and a wider range in isValidClass.
    if (!isValidClass(c)) throw OutOfBoundsException(QStringLiteral("class code %1").arg(c));
    return QString::fromLatin1(names[c]);
}

bool passesViewFilter(Integer typeGroups, Integer viewGroups)
{
    // Bit 7 makes noGroup 128. A view of 130 (128 + 2) shows types that have bit 1 set and types
    // whose groups are 0; a view of 2 hides the latter.
    constexpr Integer noGroup = Integer(1) << kNoGroupBit;
    return viewGroups == 0 || (typeGroups & viewGroups) != 0
        || ((viewGroups & noGroup) != 0 && typeGroups == 0);
}

TypeRecord readType(Integer i)
{
    // The order must match the members of TypeRecord. Most are Integer, so two exchanged entries
    // would still compile and mix up the fields.
    return {gTypeNameStr(i), gTypeOtherStr(i), gTypeClass(i),    gTypeBeam(i),      gTypeField(i),
            gTypeFC(i),      gTypeZoomFlag(i), gTypeBeamWide(i), gTypeFieldWide(i), gTypeFCWide(i),
            gTypeGroup(i),   gTypeSuitable(i), gTypeHowClose(i), gTypeHowBright(i), gZoomBeam(i),
            gZoomField(i)};
}

namespace {

template <class... A> inline bool allHave(Integer i, const A&... arrays)
{
    return ((i <= arrays.ubound()) && ...);
}

// Out of line, so that the check below stays small enough to inline into
// every exchange of a sort.
[[noreturn, gnu::noinline, gnu::cold]] void noRoomFor(Integer i)
{
    throw OutOfBoundsException(QStringLiteral("no room for type %1").arg(i));
}

// Throws OutOfBoundsException unless every one of the sixteen arrays has the
// entries i and j: checked before anything is written, so a bad index never
// leaves a type half stored or half exchanged.
inline void checkTypeIndices(Integer i, Integer j)
{
    // Testing the lower index against 0 and the higher against each array covers both: for 9 and
    // 3, only 3 is compared with 0 and only 9 with the bounds.
    const Integer lo = std::min(i, j), hi = std::max(i, j);
    if (lo < 0) noRoomFor(lo);
    if (!allHave(hi, gTypeNameStr, gTypeOtherStr, gTypeClass, gTypeBeam, gTypeField, gTypeFC, gTypeZoomFlag,
                 gTypeBeamWide, gTypeFieldWide, gTypeFCWide, gTypeGroup, gTypeSuitable, gTypeHowClose,
                 gTypeHowBright, gZoomBeam, gZoomField))
        noRoomFor(hi);
}

template <class T> void swapAt(QSArray<T>& a, Integer i, Integer j)
{
    // The vector's [] does not check its index, so checkTypeIndices must have passed for both
    // before this runs.
    std::vector<T>& v = a.raw();
    std::swap(v[size_t(i)], v[size_t(j)]);
}

} // namespace

void storeType(Integer i, const TypeRecord& t)
{
    // One index is checked as a pair with itself. gTypesTotal is not raised here, and findType
    // does not see an entry beyond it until the caller does so.
    checkTypeIndices(i, i);
    gTypeNameStr(i) = t.name;
    gTypeOtherStr(i) = t.other;
    gTypeClass(i) = t.cls;
    gTypeBeam(i) = t.beam;
    gTypeField(i) = t.field;
    gTypeFC(i) = t.fc;
    gTypeZoomFlag(i) = t.zoom;
    gTypeBeamWide(i) = t.beamWide;
    gTypeFieldWide(i) = t.fieldWide;
    gTypeFCWide(i) = t.fcWide;
    gTypeGroup(i) = t.group;
    gTypeSuitable(i) = t.suitable;
    gTypeHowClose(i) = t.howClose;
    gTypeHowBright(i) = t.howBright;
    gZoomBeam(i) = t.zoomBeam;
    gZoomField(i) = t.zoomField;
}

void exchangeTypes(Integer a, Integer b)
{
    checkTypeIndices(a, b);
    // Swapped in place: the texts change places without a copy.
    swapAt(gTypeNameStr, a, b);   swapAt(gTypeOtherStr, a, b);  swapAt(gTypeClass, a, b);
    swapAt(gTypeBeam, a, b);      swapAt(gTypeField, a, b);     swapAt(gTypeFC, a, b);
    swapAt(gTypeZoomFlag, a, b);  swapAt(gTypeBeamWide, a, b);  swapAt(gTypeFieldWide, a, b);
    swapAt(gTypeFCWide, a, b);    swapAt(gTypeGroup, a, b);     swapAt(gTypeSuitable, a, b);
    swapAt(gTypeHowClose, a, b);  swapAt(gTypeHowBright, a, b); swapAt(gZoomBeam, a, b);
    swapAt(gZoomField, a, b);
}

Integer findType(const QString& name, bool last)
{
    // The scan starts at 1, so entry 0 is never reported. With matches at 3 and 7 the result is 3,
    // or 7 when last is set, because the loop then runs on to the end.
    Integer found = -1;
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        if (QString::compare(gTypeNameStr(i), name, Qt::CaseInsensitive) == 0) {
            found = i;
            if (!last) break;
        }
    }
    return found;
}

// Saving the old value lets guards nest: an inner one finds true and leaves true behind, and only
// the outermost brings back false.
IgnoreActions::IgnoreActions() : previous_(gIgnoreAction) { gIgnoreAction = true; }
IgnoreActions::~IgnoreActions() { gIgnoreAction = previous_; }

template <class T> static void resetArray(QSArray<T>& a, Integer ubound)
{
    // Emptying the array first makes every entry new; going straight to an unchanged bound would
    // leave the old values in place.
    a.redim(-1);
    a.redim(ubound);
}

void resetToInitialValues()
{
    // The values from here on repeat the initialisers at the top, so a change to one of those
    // belongs here too.
    kMaxTypes = 600;
    gTypesTotal = 0;
    // Bound 0 leaves the type arrays with entry 0 alone, so ResizeArrays has to run again before
    // types are stored from 1 upwards.
    resetArray(gTypeNameStr, 0); resetArray(gTypeOtherStr, 0); resetArray(gTypeClass, 0);
    resetArray(gTypeBeam, 0); resetArray(gTypeField, 0); resetArray(gTypeFC, 0);
    resetArray(gTypeZoomFlag, 0); resetArray(gTypeBeamWide, 0); resetArray(gTypeFieldWide, 0);
    resetArray(gTypeFCWide, 0); resetArray(gTypeGroup, 0); resetArray(gTypeSuitable, 0);
    resetArray(gTypeHowClose, 0); resetArray(gTypeHowBright, 0); resetArray(gZoomBeam, 0);
    resetArray(gZoomField, 0);
    resetArray(gNameStr, 600); resetArray(gOtherStr, 600); resetArray(gGroup, 600);
    resetArray(gClass, 600); resetArray(gGroupSource, 600);
    gCurrentInst = 0;
    gDataFile = {};
    gLastFileUsed = {};
    gDirty = false;
    resetArray(gGroupNameStr, 6);
    gUseBeamAngles = 0; gPicky = 0; gUseMetric = 0; gViewGroups = 0;
    resetArray(gCurrentClass, 4);
    gZoomAmt = 0; gConvertFieldsTo = 0;
    gIgnoreAction = gInited = gDontDrawNow = gEditingInfo = false;
    gAddClass = 0; gWhichAssist = 0;
    gKissOfDeath = DoNotSaveSettingsOnQuit = false;
    gEmailStr.clear(); gPhoneStr.clear(); gErrorInfoStr.clear(); gStackList.clear(); gUserNameStr.clear();
    resetArray(gSpecialCmd, 10);
    resetArray(gKeyMap, 23);
    gShiftDown = gCtrlDown = gAltDown = gOptionDown = gCmdDown = false;
    gHelpList.clear(); gHelpSpecs.clear();
    gPrefFS = {}; gQSAppDataFolder = {};
    gVerStr.clear();
    // gTim and the window references belong to their owners and stay.
}

} // namespace Globals

namespace QS2 {
// All sixteen get the same bound, since checkTypeIndices refuses an index that even one array
// lacks. Lower gTypesTotal before shrinking below it, because findType reads up to that count. A
// further type array would also have to join the read, store, exchange, check and reset code.
void ResizeArrays(Integer n)
{
    using namespace Globals;
    gTypeNameStr.redim(n); gTypeOtherStr.redim(n); gTypeClass.redim(n); gTypeBeam.redim(n);
    gTypeField.redim(n); gTypeFC.redim(n); gTypeZoomFlag.redim(n); gTypeBeamWide.redim(n);
    gTypeFieldWide.redim(n); gTypeFCWide.redim(n); gTypeGroup.redim(n); gTypeSuitable.redim(n);
    gTypeHowClose.redim(n); gTypeHowBright.redim(n); gZoomBeam.redim(n); gZoomField.redim(n);
}
} // namespace QS2
