#pragma once
// What the instrument type editor does without a widget: reading its entries
// as the numbers a type holds, the duplicate-name test, finding the edited
// type again, and storing one type into the table.
#include <QString>
#include "library/globals.h"
#include "platform/types.h"

namespace QS3 {

// The editor's entries as the user left them.
struct TypeEntries {
    QString name;
    QString other;
    Integer cls = 0; // the class chosen with the radio buttons
    QString candle;
    QString field;
    QString beam;
    bool zoom = false;
    QString candleWide;
    QString fieldWide;
    QString beamWide;
};

// The type the entries give: its stored fields (no group, no search marks).
struct NormalisedType {
    Globals::TypeRecord record;
    // The zoom box was ticked but the wide angles were of no use.
    bool zoomDropped = false;
};

// A missing angle takes the other one; what is still not positive becomes 1.
// A ticked zoom box keeps its wide values only when both wide angles come out
// positive; otherwise the type is a fixed one, wide values 0.
NormalisedType normaliseEntries(const TypeEntries& e);

// unique receives false when an index other than index, from 0 to the count,
// holds name (letters compared regardless of case).
void CheckExisting(const QString& name, Integer index, bool& unique);

// Stores the entries at index i (1..gTypesTotal): refused with a message for
// an empty name or one another type holds. A new type starts in no group and
// with no search marks; an edited one keeps its groups. True when stored.
bool UpdateInfo(Integer i, const TypeEntries& e, bool newType);

// The one type the editor's OK may store into, and the outcome of the store.
// Declined: the type was changed under the editor and the user kept it so.
enum class StoreOutcome { Stored, Refused, Full, Gone, Declined };

// The type an editor was loaded with: its name in the library that was open
// then (gLibraryIdentity), and the entries it was loaded with.
struct EditedType {
    QString name;
    Integer library = 0;
    Globals::TypeRecord loaded;
};

// Adds the entries as a new type to the open library, or, when editing,
// stores them over the edited type, found again by its name (the table may
// have been reordered, searched or shortened since the editor was loaded);
// once another library has replaced the one it was in, it is gone, whatever
// the new library holds under that name. When a merge or a re-read has
// changed the type's entries since the editor was loaded, the user is asked
// before they are replaced. Tells the user why nothing was stored.
StoreOutcome storeFromEditor(const TypeEntries& e, bool editing, const EditedType& edited);

} // namespace QS3
