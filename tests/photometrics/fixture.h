#pragma once
// A main window for the geometry tests: a clean model, the source pictures,
// and the window reachable through gMainWnd.
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/folders.h"
#include "support/testsupport.h"

struct GeometryWindow {
    QPointer<MainWnd> w;

    GeometryWindow()
    {
        qs::test::resetModel();
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        w = new MainWnd;
        Globals::gMainWnd.set(w);
    }
    ~GeometryWindow()
    {
        delete w.data();
        Globals::gMainWnd.clear();
    }
    MainWnd* operator->() const { return w.data(); }

    // Shows the named type in the popup without running any handler.
    void showType(const QString& name)
    {
        w->InstrumentNameBtn->removeAllRows();
        w->InstrumentNameBtn->addRow(name);
        const auto saved = w->InstrumentNameBtn->onChange;
        w->InstrumentNameBtn->onChange = nullptr;
        w->InstrumentNameBtn->setListIndex(0);
        w->InstrumentNameBtn->onChange = saved;
    }

    // Puts the geometry into the fields as typed.
    void setFields(const QString& trim, const QString& floor, const QString& width, const QString& focus,
                   const QString& beam, const QString& field)
    {
        w->TrimHeightEF->setText(trim);
        w->FloorDistanceEF->setText(floor);
        w->DesiredWidthEF->setText(width);
        w->DesiredHeightEF->setText(focus);
        w->BeamAngleEF->setText(beam);
        w->FieldAngleEF->setText(field);
    }
};
