#include "groups/groupsdata.h"
#include "library/globals.h"
#include "library/ordering.h"
#include "messages/msgbox.h"
#include "platform/text.h"

namespace qs::groups {

Integer maskOfTicks(const Ticks& ticks)
{
    Integer mask = 0;
    for (int k = 1; k <= kGroupCount; ++k)
        if (ticks[size_t(k - 1)]) vbSupportLib::BitSet(mask, k);
    return mask;
}

Ticks ticksOfMask(Integer mask)
{
    Ticks t{};
    for (int k = 1; k <= kGroupCount; ++k) t[size_t(k - 1)] = vbSupportLib::BitTest(mask, k);
    return t;
}

} // namespace qs::groups

namespace QS3 {

using namespace Globals;

void CopyToGroups()
{
    const Integer n = gTypesTotal;
    // Check the whole range first: a library the rows cannot hold is refused
    // before any row is overwritten.
    if (n > 0) {
        (void)gNameStr(n); (void)gOtherStr(n); (void)gGroup(n); (void)gClass(n); (void)gGroupSource(n);
        (void)gTypeNameStr(n); (void)gTypeOtherStr(n); (void)gTypeClass(n); (void)gTypeGroup(n);
    }
    for (Integer i = 1; i <= n; ++i) {
        gNameStr(i) = gTypeNameStr(i);
        gOtherStr(i) = gTypeOtherStr(i);
        gGroup(i) = gTypeGroup(i);
        gClass(i) = gTypeClass(i);
        gGroupSource(i) = i;
    }
    QS1::SortGroupsList();
}

void StoreGroupTicks(Integer source, const qs::groups::Ticks& ticks)
{
    if (source < 1 || source > gTypesTotal)
        throw OutOfBoundsException(QStringLiteral("no instrument type %1").arg(source));
    const Integer mask = qs::groups::maskOfTicks(ticks);
    if (gTypeGroup(source) != mask) {
        gTypeGroup(source) = mask;
        gDirty = true;
    }
}

void StoreGroupLabels(const std::array<QString, qs::groups::kGroupCount>& names)
{
    for (int k = 0; k < qs::groups::kGroupCount; ++k) {
        // The library file keeps each group name on a line of its own: a
        // pasted line break must not split it, nor may it outgrow the line.
        const QString name = qs::libraryText(names[size_t(k)]);
        QString& stored = gGroupNameStr(k + 1);
        // A change of letter case is a change of the name the user sees.
        if (name != stored) gDirty = true;
        stored = name;
    }
}

} // namespace QS3
