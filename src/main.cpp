#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/guardedapplication.h"
#include "messages/reporterrorwnd.h"
#include "platform/realseams.h"

int main(int argc, char** argv)
{
    qs::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellspan"));
    QApplication::setQuitOnLastWindowClosed(false);
    qs::installRealSeams();
    qs::installErrorWindow();

    QS2::ResizeArrays(600);
    auto* w = new MainWnd;
    Globals::gMainWnd.set(w);
    QObject::connect(w, &QObject::destroyed, &app, [] { QCoreApplication::exit(0); });
    w->show();
    return app.exec();
}
