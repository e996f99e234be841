// The main window's side of the menu bar: installing the shared bar, binding
// the window's handlers by entry name, and the menu update that brings
// Delete Instrument, the Groups menu and the help documents up to date.
#include "mainwindow/mainwnd.h"
#include "library/globals.h"
#include "messages/msgbox.h"
#include "platform/failures.h"
#include "platform/guard.h"
#include "shell/helpmenu.h"
#include "shell/menubar.h"
#include "shell/splashwnd.h"
#include <QAction>
#include <QMenu>

using namespace Globals;

void MainWnd::InstallMenus()
{
    ::mnuWorkspace* bar = QS5::mnuWorkspace();
    // menuWidget(), unlike menuBar(), does not make a bar of its own.
    if (menuWidget() != bar) setMenuBar(bar);
    bar->setNativeMenuBar(false);
    AddMenuHandlers();
    ::mnuWorkspace::setEnableMenuItemsHook(this, [this] { Event_EnableMenuItems(); });
}

void MainWnd::AddMenuHandlers()
{
    auto bind = [this](const char* name, std::function<bool(int)> h) {
        ::mnuWorkspace::bindWindowHandler(this, QString::fromLatin1(name), std::move(h));
    };
    bind("PrintItem", [this](int) { return _PrintItem_Action(); });
    bind("GroupsAllItem", [this](int) { return _GroupsAllItem_Action(); });
    bind("GroupsNoneItem", [this](int) { return _GroupsNoneItem_Action(); });
    bind("GroupItem", [this](int index) { return _GroupItem_Action(index); });
    bind("AboutQuellspanItem", [this](int) { return _AboutQuellspanItem_Action(); });
    bind("GroupsEditItem", [this](int) { return _GroupsEditItem_Action(); });
    AddLibraryMenuHandlers();
    AddWindowMenuHandlers();
}

QAction* MainWnd::menuEntry(const QString& name, Integer index) const
{
    auto* bar = qobject_cast<::mnuWorkspace*>(menuWidget());
    QAction* a = bar ? bar->item(name, int(index)) : nullptr;
    if (!a) throw NilObjectException(QStringLiteral("no menu entry ") + name);
    return a;
}

QAction* MainWnd::GroupItem(Integer index) const
{
    if (index < 0 || index > 5) throw OutOfBoundsException(QStringLiteral("GroupItem(%1)").arg(index));
    return menuEntry(QStringLiteral("GroupItem"), index);
}

void MainWnd::Event_EnableMenuItems()
{
    NewInstrumentItem()->setEnabled(true);
    // Delete acts on a real type only: index 0 names none.
    bool deletable = false;
    if (gCurrentInst >= 1 && gCurrentInst <= gTypesTotal && gCurrentInst <= gTypeNameStr.ubound())
        deletable = !gTypeNameStr(gCurrentInst).isEmpty();
    DeleteInstrumentItem()->setEnabled(deletable);

    SetGroupsMenu();

    QMenu* help = QSHelpItem()->menu();
    if (!help) throw NilObjectException(QStringLiteral("QSHelpItem holds no submenu"));
    while (!help->actions().isEmpty()) {
        QAction* first = help->actions().first();
        help->removeAction(first);
        // Not deleted at once: the entry may be the one whose signal is
        // being delivered.
        if (first->parent() == help) first->deleteLater();
    }
    QS5::GetHelpList();
    for (qsizetype i = 0; i < gHelpList.size() && i < gHelpSpecs.size(); ++i) {
        auto* doc = new HelpDocMenuItem(help);
        // The caption shows the document's name as it is: an "&" in it is
        // no access key.
        doc->setText(QString(gHelpList[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        doc->Fspec = gHelpSpecs[i];
        help->addAction(doc);
    }
}

void MainWnd::SetGroupsMenu()
{
    using vbSupportLib::BitTest;
    float marker = 0;
    qs::guarded("MainWnd.SetGroupsMenu", marker, [&] {
        marker = 4;
        GroupsAllItem()->setEnabled(true);
        marker = 6;
        GroupsNoneItem()->setEnabled(true);
        for (Integer g = 0; g <= 5; ++g) {
            QString caption = gGroupNameStr(g + 1);
            marker = 8;
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            marker = 10;
            GroupItem(g)->setText(caption);
            marker = 12;
            GroupItem(g)->setEnabled(true);
        }
        for (Integer g = 0; g <= 5; ++g) {
            marker = 14;
            if (BitTest(gViewGroups, g + 1)) {
                marker = 16;
                GroupItem(g)->setChecked(true);
            } else {
                marker = 18;
                GroupItem(g)->setChecked(false);
            }
        }
        marker = 20;
        if (BitTest(gViewGroups, kNoGroupBit)) {
            marker = 22;
            GroupsNoneItem()->setChecked(true);
        } else {
            marker = 24;
            GroupsNoneItem()->setChecked(false);
        }
        if (gViewGroups == 0) {
            marker = 26;
            GroupsAllItem()->setChecked(true);
        } else {
            marker = 28;
            GroupsAllItem()->setChecked(false);
        }
    });
}

bool MainWnd::_AboutQuellspanItem_Action()
{
    if (!gSplashWnd) gSplashWnd.set(new SplashWnd);
    SplashWnd* about = gSplashWnd.get();
    if (!about) return true;
    about->Splash = false;
    about->show();
    about->raise();
    about->activateWindow();
    return true;
}
