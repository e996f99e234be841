// The Groups menu's view filter: All, None and the six groups narrow the
// instrument list to the members of the chosen groups (their union), or to
// the types in no group, and list the library again.
#include "mainwindow/mainwnd.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "messages/msgbox.h"
#include "platform/failures.h"
#include <QAction>

using namespace Globals;
using vbSupportLib::BitClear;
using vbSupportLib::BitSet;
using vbSupportLib::BitTest;

namespace {
// Setting a bit that is clear, clearing one that is set.
void toggleBit(Integer& mask, Integer bit)
{
    if (BitTest(mask, bit)) BitClear(mask, bit);
    else BitSet(mask, bit);
}
} // namespace

bool MainWnd::_GroupsAllItem_Action()
{
    for (Integer g = 0; g <= 5; ++g) GroupItem(g)->setChecked(false);
    gViewGroups = 0;
    QS1::FillTheList();
    showFirstListed();
    return false;
}

bool MainWnd::_GroupsNoneItem_Action()
{
    toggleBit(gViewGroups, kNoGroupBit);
    QS1::FillTheList();
    showFirstListed();
    return false;
}

bool MainWnd::_GroupItem_Action(Integer index)
{
    if (index < 0 || index > 5) throw OutOfBoundsException(QStringLiteral("GroupItem(%1)").arg(index));
    toggleBit(gViewGroups, index + 1);
    QS1::FillTheList();
    // The first listed type through the selection handler, so the
    // calculation is for that type with its own angles, never the new name
    // with the old type's angles.
    showFirstListed();
    update();
    return false;
}
