// The Edit menu's commands that open the instrument type editor and the
// Preferences dialog. Each creates its window when none is open, prepares
// it and shows it without waiting for it.
#include "mainwindow/mainwnd.h"
#include "editor/addwnd.h"
#include "editor/typestore.h"
#include "library/globals.h"
#include "platform/guard.h"
#include "shell/menubar.h"
#include "shell/prefswnd.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Globals;

void MainWnd::AddWindowMenuHandlers()
{
    auto bind = [this](const char* name, std::function<bool(int)> h) {
        ::mnuWorkspace::bindWindowHandler(this, QString::fromLatin1(name), std::move(h));
    };
    bind("NewInstrumentItem", [this](int) { return _NewInstrumentItem_Action(); });
    bind("InstrumentInfoItem", [this](int) { return _InstrumentInfoItem_Action(); });
    bind("PrefsItem", [this](int) { return _PrefsItem_Action(); });
}

bool MainWnd::_NewInstrumentItem_Action()
{
    AddWnd* e = AddWnd::editor();
    if (!e) return false;
    gEditingInfo = false;
    for (QLineEdit* f : {e->InstrumentNameEF, e->OtherInfoEF, e->CandleEF, e->CandleWideEF, e->AddFieldDegsEF,
                         e->AddBeamDegsEF, e->AddWFieldDegsEF, e->AddWBeamDegsEF})
        f->setText(QString());
    e->ZoomBtn->setChecked(false);
    e->setWideBlockEnabled(false);
    e->showModeless();
    return false;
}

bool MainWnd::_InstrumentInfoItem_Action()
{
    bool handled = false;
    float marker = 0;
    qs::guarded("MainWnd.InstrumentInfoItem", marker, [&] {
        if (!gMainWnd) {
            handled = true;
            return;
        }
        AddWnd* e = AddWnd::editor();
        gCurrentInst = findType(InstrumentNameBtn->text());
        if (gCurrentInst < 0 || !e) return;
        // Only with a type to load: an editor already open for a new type
        // must not be turned into one that overwrites the type it last
        // showed.
        gEditingInfo = true;
        e->Init();
        e->showModeless();
        handled = true;
    });
    return handled;
}

bool MainWnd::_PrefsItem_Action()
{
    bool handled = false;
    float marker = 0;
    qs::guarded("MainWnd.PrefsItem", marker, [&] {
        if (!gPrefsWnd) gPrefsWnd.set(new PrefsWnd);
        PrefsWnd* p = gPrefsWnd.get();
        if (!p) return;
        if (gUseBeamAngles == -1) {
            p->FieldBtn(0)->setChecked(false);
            p->FieldBtn(1)->setChecked(true);
        } else {
            p->FieldBtn(0)->setChecked(true);
            p->FieldBtn(1)->setChecked(false);
        }
        p->show();
        p->raise();
        p->activateWindow();
        handled = true;
    });
    return handled;
}
