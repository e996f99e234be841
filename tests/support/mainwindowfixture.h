#pragma once
// A main window over a small library, as the user sees it after start-up:
// Ellipsoidal and Fresnel listed, the first type shown and calculated; or
// over an empty library, with no type current. The editor, assistant and
// Preferences windows left open are closed with it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include "editor/addwnd.h"
#include "editor/assistwnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "shell/menubar.h"
#include "shell/prefswnd.h"
#include "support/testsupport.h"

struct MainWindowFixture {
    QPointer<MainWnd> w;

    explicit MainWindowFixture(bool withTypes = true)
    {
        using namespace Globals;
        qs::test::resetModel();
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        if (withTypes) {
            qs::test::addType("Alpha", 0, 10, 20, 100000, false, 0, 0, 0, 2);
            qs::test::addType("Beta", 0, 19, 26, 159000, false, 0, 0, 0, 4);
            qs::test::addType("Gamma", 1, 11, 16, 75000, true, 38, 52, 12000);
            qs::test::addType("Delta", 2, 7, 14, 330000);
        }
        gCurrentClass = QSArray<Integer>{-1, -1, 0, 0, 0};
        w = new MainWnd;
        gMainWnd.set(w);
        {
            IgnoreActions quiet;
            for (int k = 0; k < 5; ++k) w->TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
        }
        gInited = false;
        w->Init();
    }
    ~MainWindowFixture()
    {
        using namespace Globals;
        for (QWidget* x : {static_cast<QWidget*>(gAssistWnd.get()), static_cast<QWidget*>(gAddWnd.get()),
                           static_cast<QWidget*>(gPrefsWnd.get())})
            delete x;
        delete w.data();
        gMainWnd.clear();
        qs::folders::resetAll();
    }
    MainWnd* operator->() const { return w.data(); }
    mnuWorkspace* bar() const { return qobject_cast<mnuWorkspace*>(w->menuWidget()); }

    // Shows the named type in the main window as choosing its row does.
    bool select(const QString& name)
    {
        for (int r = 0; r < w->InstrumentNameBtn->listCount(); ++r) {
            if (w->InstrumentNameBtn->rowText(r) == name) {
                w->InstrumentNameBtn->setListIndex(r);
                return true;
            }
        }
        return false;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < w->InstrumentNameBtn->listCount(); ++i) out << w->InstrumentNameBtn->rowText(i);
        return out;
    }
    // The table's index of a name, -1 when none.
    static Integer indexOf(const QString& name)
    {
        for (Integer i = 1; i <= Globals::gTypesTotal; ++i)
            if (Globals::gTypeNameStr(i) == name) return i;
        return -1;
    }
    // Every stored field of every type, in table order of names.
    static QMap<QString, Globals::TypeRecord> library()
    {
        QMap<QString, Globals::TypeRecord> out;
        for (Integer i = 1; i <= Globals::gTypesTotal; ++i) {
            Globals::TypeRecord t = Globals::readType(i);
            t.suitable = 0;
            t.howClose = 0;
            t.howBright = 0;
            t.zoomBeam = 0;
            t.zoomField = 0;
            out.insert(t.name, t);
        }
        return out;
    }
    static AddWnd* editor() { return Globals::gAddWnd.get(); }
};
