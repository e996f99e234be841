#include "library/instrumentlist.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include <QLabel>

using namespace Globals;

namespace {

MainWnd* mainWindowOrFail()
{
    MainWnd* w = gMainWnd.get();
    if (!w) throw NilObjectException(QStringLiteral("the main window is gone"));
    return w;
}

// A type is listed when its class is shown and it passes the group view
// filter. The class code indexes gCurrentClass, so a code outside 0..4 fails
// here (and is reported) rather than reading beyond the array.
bool isListed(Integer i)
{
    if (gCurrentClass(gTypeClass(i)) != -1) return false;
    return passesViewFilter(gTypeGroup(i), gViewGroups);
}

} // namespace

namespace QS1 {

void ClearTheList()
{
    float marker = 0;
    qs::guarded("QS1.ClearTheList", marker, [&] {
        marker = 1;
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            gTypeSuitable(i) = 0;
            gZoomBeam(i) = 0;
            gZoomField(i) = 0;
        }
        marker = 2;
        MainWnd* w = mainWindowOrFail();
        w->TypeOtherTxt->setText(QString());
        marker = 3;
        w->InstrumentNameBtn->removeAllRows();
    });
}

void FillTheList()
{
    float marker = 0;
    qs::guarded("QS1.FillTheList", marker, [&] {
        marker = 1;
        qs::WaitCursor wait;
        marker = 2;
        ClearTheList();
        marker = 3;
        MainWnd* w = mainWindowOrFail();
        qs::PopupMenu* popup = w->InstrumentNameBtn;
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            if (isListed(i)) {
                gTypeSuitable(i) = -1;
                popup->addRow(gTypeNameStr(i));
            } else {
                gTypeSuitable(i) = 0;
            }
        }
        marker = 4;
        w->MessagesEF->setText(popup->listCount() == 0 ? QString::fromLatin1(kNoMatchesFound) : QString());
        marker = 5;
        w->FoundTxt->setText(QString::number(popup->listCount()) + QStringLiteral(" found"));
        marker = 6;
    });
}

} // namespace QS1
