#include "editor/typestore.h"
#include "platform/text.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/msgbox.h"
#include "platform/guard.h"
#include "platform/numbers.h"

namespace QS3 {

using namespace Globals;

namespace {

// Both angles of a pair made usable: a missing one takes the other, and one
// that is still not positive becomes 1.
void fillAngles(Integer& beam, Integer& field)
{
    if (beam == 0) beam = field;
    if (field == 0) field = beam;
    if (field <= 0) field = 1;
    if (beam <= 0) beam = 1;
}

// An edited type keeps its groups. The slot a new type takes may still hold
// a type of a larger library read earlier: it starts in no group. Search
// marks start afresh either way (the list rebuild after a store clears them).
void writeType(Integer i, TypeRecord t, bool newType)
{
    if (!newType) t.group = readType(i).group;
    storeType(i, t);
}


QString sorry(const QString& text) { return QStringLiteral("Sorry!\r\n\r\n") + text; }

// The index of the edited type in the open library, -1 when it is gone.
Integer editedIndex(const EditedType& edited)
{
    return edited.library == gLibraryIdentity ? findType(edited.name) : -1;
}

// What the editor shows of a type and stores over it: not its groups, not
// its search marks.
bool sameEntries(const TypeRecord& a, const TypeRecord& b)
{
    return a.name == b.name && a.other == b.other && a.cls == b.cls && a.beam == b.beam && a.field == b.field &&
           a.fc == b.fc && a.zoom == b.zoom && a.beamWide == b.beamWide && a.fieldWide == b.fieldWide &&
           a.fcWide == b.fcWide;
}

} // namespace

NormalisedType normaliseEntries(const TypeEntries& e)
{
    NormalisedType n;
    TypeRecord& t = n.record;
    t.name = qs::libraryText(QS5::MakeUTF8(e.name));
    t.other = qs::libraryText(QS5::MakeUTF8(e.other));
    t.cls = e.cls;
    t.beam = qs::leadingInteger(e.beam);
    t.field = qs::leadingInteger(e.field);
    fillAngles(t.beam, t.field);
    // Candlepower is often written with thousands separators; angles never.
    t.fc = qs::leadingGroupedInteger(e.candle);
    if (!e.zoom) return n;

    Integer beamWide = qs::leadingInteger(e.beamWide);
    Integer fieldWide = qs::leadingInteger(e.fieldWide);
    if (beamWide == 0) beamWide = fieldWide;
    if (fieldWide == 0) fieldWide = beamWide;
    if (beamWide <= 0 || fieldWide <= 0) {
        // A fixed type, as an unticked box stores it: no wide values at all.
        n.zoomDropped = true;
        return n;
    }
    t.zoom = kTrue;
    t.beamWide = beamWide;
    t.fieldWide = fieldWide;
    t.fcWide = qs::leadingGroupedInteger(e.candleWide);
    return n;
}

void CheckExisting(const QString& name, Integer index, bool& unique)
{
    float marker = 0;
    qs::guarded("QS3.CheckExisting", marker, [&] {
        unique = true;
        for (Integer i = 0; i <= gTypesTotal; ++i) {
            marker = 1;
            if (i != index && QString::compare(gTypeNameStr(i), name, Qt::CaseInsensitive) == 0) {
                unique = false;
                return;
            }
        }
    });
}

bool UpdateInfo(Integer i, const TypeEntries& e, bool newType)
{
    bool stored = false;
    float marker = 0;
    qs::guarded("QS3.UpdateInfo", marker, [&] {
        // Only a type of the table is ever written: never index 0, never
        // past the count.
        if (i < 1 || i > gTypesTotal) throw OutOfBoundsException(QStringLiteral("UpdateInfo(%1)").arg(i));
        marker = 1;
        const NormalisedType n = normaliseEntries(e);
        const QString& name = n.record.name;
        if (name.isEmpty()) {
            VBMsgBoxNew::vbMsgBox(sorry(QStringLiteral("Instrument Types must have a name.")),
                                  VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbCritical);
            return;
        }
        marker = 2;
        bool unique = true;
        CheckExisting(name, i, unique);
        if (!unique) {
            VBMsgBoxNew::vbMsgBox(sorry(QStringLiteral("That unit is already on the list")),
                                  VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbExclamation);
            return;
        }
        marker = 3;
        gDirty = true;
        writeType(i, n.record, newType);
        if (n.zoomDropped) {
            marker = 4;
            VBMsgBoxNew::vbMsgBox(name + QStringLiteral("\rHas no wide beam or field angles,\rso it can't be a zoom unit"),
                                  VBMsgBoxNew::vbOKOnly);
        }
        stored = true;
    });
    return stored;
}

StoreOutcome storeFromEditor(const TypeEntries& e, bool editing, const EditedType& edited)
{
    if (editing) {
        Integer i = editedIndex(edited);
        if (i > 0 && !sameEntries(readType(i), edited.loaded)) {
            const Integer answer = VBMsgBoxNew::vbMsgBox(
                QStringLiteral("The instrument type \"%1\" has been changed since its editor was opened. "
                               "Replace it with the entries in the editor?")
                    .arg(edited.name),
                VBMsgBoxNew::vbYesNo + VBMsgBoxNew::vbQuestion + VBMsgBoxNew::vbDefaultButton2);
            if (answer != VBMsgBoxNew::vbYes) return StoreOutcome::Declined;
            // While the question was up another library may have been
            // opened, or the type deleted.
            i = editedIndex(edited);
        }
        if (i < 1) {
            VBMsgBoxNew::vbMsgBox(sorry(QStringLiteral("The instrument type \"%1\" is no longer in the library, "
                                                       "so the changes cannot be stored.").arg(edited.name)),
                                  VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbExclamation);
            return StoreOutcome::Gone;
        }
        return UpdateInfo(i, e, false) ? StoreOutcome::Stored : StoreOutcome::Refused;
    }
    // The editor leaves the last entry of the table free.
    if (gTypesTotal + 1 >= kMaxTypes) {
        VBMsgBoxNew::vbMsgBox(sorry(QStringLiteral("Storage space is full")),
                              VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbCritical);
        return StoreOutcome::Full;
    }
    gTypesTotal = gTypesTotal + 1;
    if (UpdateInfo(gTypesTotal, e, true)) return StoreOutcome::Stored;
    gTypesTotal = gTypesTotal - 1;
    return StoreOutcome::Refused;
}

} // namespace QS3
